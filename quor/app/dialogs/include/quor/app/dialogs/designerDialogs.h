#pragma once
// Puts the designer's dialogs behind the shell's hooks and the chip models' dialog calls, and
// fills the Tools menu.

#include <memory>
#include <string>

#include "quor/app/forms/ToolsMenuTable.h"

class QMenu;
class QWidget;

namespace quor {

struct ShellHooks;
struct ChipDialogHooks;
class DesktopViewer;

// Fills the Tools menu from the table: clears it, then one item a program in slot order, its
// data the command id 32808 + slot.
void populateToolsMenu(QMenu& menu, const ToolsMenuTable& table);

// Owns what the hooks use (the Tools table, the viewer) for the program's lifetime.
class DesignerDialogs {
 public:
  explicit DesignerDialogs(std::unique_ptr<DesktopViewer> viewer);
  ~DesignerDialogs();

  // `parent` owns the dialogs' windows (the main window); it may be set later.
  void install(ShellHooks& shell, ChipDialogHooks& chip);
  void setParent(QWidget* parent) { parent_ = parent; }
  const ToolsMenuTable& toolsTable() const { return tools_; }

 private:
  std::unique_ptr<DesktopViewer> viewer_;
  ToolsMenuTable tools_;
  std::string startDirectory_;
  QWidget* parent_ = nullptr;
};

}  // namespace quor
