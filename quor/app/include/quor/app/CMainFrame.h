#pragma once
// The designer's main window: the menus and toolbar built from the command table, the status bar
// with its message pane, the view, and the file commands with their save prompt and the list of
// recent files.

#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "quor/app/ShellHooks.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace quor {

class CQuorDoc;
class CQuorView;
class InterpreterClient;
class QtFramePort;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame(CQuorDoc& document, const ShellHooks& hooks, QWidget* parent = nullptr,
             InterpreterClient* interpreter = nullptr);
  // The chip model goes first, then the view with its canvas.
  ~CMainFrame() override;

  CQuorView& view() { return *view_; }
  CQuorDoc& document() { return document_; }
  QtFramePort& framePort() { return *framePort_; }
  QAction* action(int id) const;
  QLabel* statusPane() const { return pane_; }
  QToolBar* toolBar() const { return toolBar_; }
  QMenu* toolsMenu() const { return toolsMenu_; }

  // The file commands. Each returns whether it went through.
  bool newDocument(bool prompt = true);
  bool openFile();
  bool openDocument(const std::string& path);
  bool save();
  bool saveAs();
  bool openRecent(int index);
  // "Save changes to <title>?": false when the user cancelled or the save failed.
  bool saveModified();

  QStringList recentFiles() const;
  static constexpr int RecentFileCount = 4;

  static constexpr const char* IdleText = "For Help, press F1";

 protected:
  bool event(QEvent* event) override;
  // Notes a zoom command that comes from its key rather than from the menu or the toolbar.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildActions();
  void buildMenus();
  void buildToolBar();
  void buildStatusBar();
  void onCommand(int id);
  void runPostedNew(int chipType, bool prompt);
  bool doSave(const std::string& path);
  void addRecent(const std::string& path);
  void removeRecent(const std::string& path);
  void updateRecentMenu();
  void about();

  CQuorDoc& document_;
  const ShellHooks& hooks_;
  CQuorView* view_ = nullptr;
  QLabel* pane_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu* toolsMenu_ = nullptr;
  std::unique_ptr<QtFramePort> framePort_;
  std::vector<QAction*> recentActions_;
  // The zoom command being triggered came from its key.
  bool zoomByKey_ = false;
};

}  // namespace quor
