#pragma once
// The filter designer's main window: menus, toolbar, status bar and the form as its one view.

#include <QMainWindow>

#include "sievra/app/CKW20Doc.h"

class QAction;
class QLabel;

namespace sievra {

class CKW20View;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(CKW20Doc& document, QWidget* parent = nullptr);

  CKW20View& view() { return *view_; }
  QAction* action(const QString& name) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  void buildStatusBar();
  void updateCommands();
  void about();

  CKW20Doc& document_;
  CKW20View* view_ = nullptr;
};

}  // namespace sievra
