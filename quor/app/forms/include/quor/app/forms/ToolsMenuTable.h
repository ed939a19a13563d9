#pragma once
// The Tools menu: up to ten outside programs that [DynamicToolsMenu] ToolsMenuItem0-9 of the start
// directory's quordata/quor.ini lists as "menu text,program". A program not found on PATH gets no
// item; a chosen item starts its program detached.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/messages.h"

namespace quor {

struct ToolsMenuItem {
  int slot = 0;
  int command = 0;  // 32808 + slot
  std::string text;
  bool operator==(const ToolsMenuItem&) const = default;
};

// Starts a program: (path, working directory or none for ours) -> started.
using ToolStarter =
    std::function<bool(const std::string& path, const std::optional<std::string>& directory)>;

class ToolsMenuTable {
 public:
  static constexpr int Slots = 10;
  static constexpr int FirstCommand = 32808;

  // Reads the ten keys; `findProgram` looks a program name up (PATH by default).
  void read(const std::string& startDirectory, platform::MessageOwner owner,
            const std::function<std::optional<std::string>(const std::string&)>& findProgram = {});

  const std::vector<ToolsMenuItem>& items() const { return items_; }
  // The full path of slot i's program, "" for a slot without one.
  const std::string& program(int slot) const { return programs_.at(slot); }

  // Starts slot i's program (index 0-9), with its boxes for an empty slot or a failed start.
  void runTool(int index, const std::string& startDirectory, platform::MessageOwner owner,
               const ToolStarter& start = {}) const;

 private:
  std::array<std::string, Slots> programs_;
  std::vector<ToolsMenuItem> items_;
};

}  // namespace quor
