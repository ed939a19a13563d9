#pragma once
// The designer's real window over fake chip models, in a start directory of its own: a temporary
// folder with quordata/quor.ini (when given) and a Circuits folder beside it. The current
// directory is restored when the fixture ends; recent files start empty.

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

#include "FakeChipModel.h"
#include "platform/paths.h"
#include "quor/app/CMainFrame.h"
#include "quor/app/CQuorDoc.h"
#include "quor/app/CQuorView.h"
#include "quor/app/ShellHooks.h"
#include "quor/app/ports/QtChipUi.h"
#include "quor/model/testing/FakeInterpreterClient.h"

namespace quor::testing {

// A file's bytes, "<missing>" when it cannot be read; and a file written whole.
std::string readAll(const std::string& path);
void writeFile(const std::string& path, const std::string& text);

struct ShellOptions {
  std::optional<std::string> quorIni = std::string("[Device]\nChipType=RT73B15\n");
  // The factory makes nothing for this chip type.
  int failingType = -1;
  // The chip models this build has, in a copy of the run layout's start directory with its
  // libraries beside it (quorIni is then ignored).
  bool realChipModels = false;
  // The view runs IPmodule calculations and simulations in the process's interpreter worker
  // (the build's own) instead of a fake client.
  bool realWorker = false;
};

class Shell {
 public:
  explicit Shell(ShellOptions options = {});
  ~Shell();

  // The document (with its chip model) and the window, then a New and a first render, shown.
  void start();
  // Runs the event loop until no render is waiting.
  void settle();
  // Gives the view's viewport exactly this size.
  void setViewportSize(int width, int height);
  // The exit: the window (chip model, canvas), then the document (chip type).
  void finish();

  FakeChipModel* chip() const;
  // The chip models' calls so far, for comparing.
  QStringList calls() const;
  CQuorView& view() { return frame->view(); }
  std::string path(const std::string& relative) const;

  QTemporaryDir root;
  std::string startDir;
  std::unique_ptr<platform::CurrentDirectoryGuard> cwd;
  ShellOptions options;
  ChipLog log;
  int made = 0;
  QtChipUi ui;
  ShellHooks hooks;
  FakeInterpreterClient interpreter{"fake answer"};
  std::unique_ptr<CQuorDoc> doc;
  std::unique_ptr<CMainFrame> frame;
};

}  // namespace quor::testing
