#pragma once
// The designer's commands: id, menu text, keys, prompt (status text, then after "\n" the tool
// tip), and the menus and toolbar that show them.

#include <span>
#include <string_view>

namespace quor {

struct CommandSpec {
  int id;
  std::string_view text;    // the menu text; a tab and the key name may follow
  std::string_view keys;    // QKeySequence text, several separated by "; "
  std::string_view prompt;  // status text, then "\n" and the tool tip
};

struct MenuSpec {
  std::string_view title;
  std::span<const int> items;  // command ids; 0 is a separator
};

std::span<const CommandSpec> commandTable();
const CommandSpec* findCommand(int id);
std::span<const MenuSpec> menuTable();
// The toolbar's buttons; 0 is a separator.
std::span<const int> toolbarButtons();

// Command ids the shell itself handles.
namespace cmd {
inline constexpr int NewDevice = 32806;
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int PrintSetup = 57606;
inline constexpr int Print = 57607;
inline constexpr int PrintDirect = 57608;
inline constexpr int PrintPreview = 57609;
inline constexpr int RecentFile = 57616;
inline constexpr int Exit = 57665;
inline constexpr int About = 57664;
inline constexpr int HelpTopics = 57667;
inline constexpr int ContextHelp = 57669;
inline constexpr int Help = 57670;
inline constexpr int ViewToolbar = 59392;
inline constexpr int ViewStatusBar = 59393;
inline constexpr int ZoomIn = 32773;
inline constexpr int ZoomOut = 32774;
inline constexpr int ZoomFit = 32776;
inline constexpr int Refresh = 32787;
inline constexpr int SelectIPmodule = 32780;
inline constexpr int ToolItem0 = 32808;
inline constexpr int ToolItem9 = 32817;
inline constexpr int DownloadButton = 32818;
inline constexpr int CellUsage = 32819;
inline constexpr int ShowCapValues = 32848;
}  // namespace cmd

}  // namespace quor
