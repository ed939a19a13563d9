#pragma once
// The work of the designer's dialogs and the Tools menu, which the shell calls through these
// hooks. An empty hook acts as Cancel; its command stays enabled.

#include <functional>
#include <optional>
#include <string>

class QMenu;

namespace quor {

class CCanvas;

struct SelectIPmoduleRequest {
  std::string startDirectory;  // the dialog finds [Libraries] LibraryPath below it
  std::string preselectLibrary;
  CCanvas* canvas = nullptr;
  bool operator==(const SelectIPmoduleRequest&) const = default;
};

struct SelectIPmoduleResult {
  std::string library;
  std::string entry;  // "(" + .amm base name + ") " + IPmodule name
};

struct ShellHooks {
  // The splash window, shown while the document is made.
  std::function<void()> splash;
  std::function<std::optional<SelectIPmoduleResult>(const SelectIPmoduleRequest&)> selectIPmodule;
  // New Device: the chip type chosen, from the current one.
  std::function<std::optional<int>(int chipType)> newDevice;
  std::function<void()> helpTopics;
  // Fills the Tools menu at the view's first activation, from the start directory's quor.ini.
  std::function<void(QMenu& tools, const std::string& startDirectory)> buildToolsMenu;
  std::function<void(int index)> runTool;
};

}  // namespace quor
