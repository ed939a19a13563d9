#pragma once
// The filter designer's main window: menus, toolbar, status bar and the form as its one view.

#include <QMainWindow>
#include <memory>

#include "sievra/app/CKW20Doc.h"

class QAction;
class QLabel;

namespace sievra {

class CKW20View;
class HelpWindow;
class PrintCommands;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(CKW20Doc& document, QWidget* parent = nullptr);
  ~CMainFrame() override;

  CKW20View& view() { return *view_; }
  PrintCommands& printing() { return *printing_; }
  QAction* action(const QString& name) const;
  // The help page, made when first asked for; null before.
  HelpWindow* helpWindow() const { return help_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  void buildStatusBar();
  void installHooks();
  void updateCommands();
  void about();
  void helpTopics();

  CKW20Doc& document_;
  CKW20View* view_ = nullptr;
  std::unique_ptr<PrintCommands> printing_;
  HelpWindow* help_ = nullptr;
};

}  // namespace sievra
