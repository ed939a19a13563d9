/*
 * Sets up a plain main window with a starting title and size.
 */
#include "sievra/app/SievraMainWindow.h"

namespace sievra {

SievraMainWindow::SievraMainWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Untitled - Sievra"));
  resize(900, 700);
}

}  // namespace sievra
