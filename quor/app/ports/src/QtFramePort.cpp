/*
 * Writes the status text and blanks the pointer with one application-wide override cursor, however
 * far below zero the counter goes.
 */
#include "quor/app/ports/QtFramePort.h"

#include <QApplication>
#include <QLabel>

namespace quor {

QtFramePort::~QtFramePort() {
  // Without this, a port destroyed while the pointer is hidden would leave it blank.
  if (counter_ < 0) QApplication::restoreOverrideCursor();
}

void QtFramePort::setStatusText(const std::string& text) {
  if (!pane_) return;
  pane_->setText(QString::fromStdString(text));
  pane_->repaint();
}

void QtFramePort::showCursor() {
  if (++counter_ == 0) QApplication::restoreOverrideCursor();
}

void QtFramePort::hideCursor() {
  if (--counter_ == -1) QApplication::setOverrideCursor(Qt::BlankCursor);
}

}  // namespace quor
