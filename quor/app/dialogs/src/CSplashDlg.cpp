/*
 * Shows a frameless start-up picture that closes by itself after a set time, or earlier on a left
 * click or Esc. The constructor places the window and loads the bitmap, and the first paint starts
 * the timer. If no bitmap loads, the empty window still runs its time and closes.
 */
#include "quor/app/dialogs/CSplashDlg.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "quor/app/dialogs/smallDialogs.h"
#include "quor/app/forms/splashBitmap.h"

namespace quor {

CSplashDlg::CSplashDlg(const std::string& bitmapPath, QWidget* parent, int shownMs)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
  setModal(true);
  setFixedSize(806, 606);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen the position is worked out for an 800 by 600 one.
  const QSize size = screen ? screen->size() : QSize(800, 600);
  const auto [x, y] = splashPosition(size.width(), size.height());
  move(x, y);
  if (const auto bitmap = loadSplashBitmap(bitmapPath, dialogOwner(this))) {
    picture_ = QImage(bitmap->width, bitmap->height, QImage::Format_RGB32);
    // The source pixels are packed row after row: in a bitmap 800 wide, row 2 starts at pixel
    // 1600. Going through scanLine leaves the image's own line layout to Qt.
    for (int row = 0; row < bitmap->height; ++row)
      std::copy_n(&bitmap->pixels[static_cast<std::size_t>(row) * bitmap->width], bitmap->width,
                  reinterpret_cast<std::uint32_t*>(picture_.scanLine(row)));
  }
  timer_.setSingleShot(true);
  timer_.setInterval(shownMs);
  connect(&timer_, &QTimer::timeout, this, &QDialog::accept);
}

void CSplashDlg::paintEvent(QPaintEvent*) {
  // Timing from the first paint keeps loading time out of the display time; later repaints do not
  // restart it.
  if (!painted_) {
    painted_ = true;
    timer_.start();
  }
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

void CSplashDlg::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // The window is 806 by 606, but only the 800 by 600 area counts: a click at x = 799 closes it,
  // one at x = 800 does not.
  if (event->button() == Qt::LeftButton && p.x() >= 0 && p.y() >= 0 && p.x() < 800 && p.y() < 600) {
    accept();
    return;
  }
  QDialog::mousePressEvent(event);
}

void CSplashDlg::keyPressEvent(QKeyEvent* event) {
  // Enter does nothing; Esc closes as Cancel.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

}  // namespace quor
