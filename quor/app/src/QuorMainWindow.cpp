/*
 * Builds a plain main window with a File menu whose Exit closes it, empty View and Help menus, a
 * black central area and a status bar. Qt's parent links own the widgets.
 */
#include "quor/app/QuorMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPalette>
#include <QStatusBar>
#include <QWidget>

namespace quor {

QuorMainWindow::QuorMainWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Untitled - Quor"));
  resize(1024, 768);

  QMenu* file = menuBar()->addMenu(tr("&File"));
  QAction* exit = file->addAction(tr("E&xit"));
  connect(exit, &QAction::triggered, this, &QWidget::close);
  menuBar()->addMenu(tr("&View"));
  menuBar()->addMenu(tr("&Help"));

  // The chip is drawn on black.
  auto* area = new QWidget(this);
  area->setObjectName(QStringLiteral("chipArea"));
  // A plain child widget does not paint its palette's Window colour without this.
  area->setAutoFillBackground(true);
  QPalette palette = area->palette();
  palette.setColor(QPalette::Window, Qt::black);
  area->setPalette(palette);
  setCentralWidget(area);

  statusBar()->showMessage(tr("Ready"));
}

}  // namespace quor
