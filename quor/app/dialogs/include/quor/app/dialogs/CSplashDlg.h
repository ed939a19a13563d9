#pragma once
// The start-up picture: a frameless modal window centred on the screen that closes itself five
// seconds after it is first painted, or at once when the picture is clicked.

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <string>

namespace quor {

class CSplashDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int ShownMs = 5000;

  // Reads the bitmap now, so that its boxes never come from inside a paint.
  explicit CSplashDlg(const std::string& bitmapPath = "splsh16.bmp", QWidget* parent = nullptr,
                      int shownMs = ShownMs);

  const QImage& picture() const { return picture_; }
  bool timerStarted() const { return timer_.isActive(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QImage picture_;
  QTimer timer_;
  bool painted_ = false;
};

}  // namespace quor
