#pragma once
// A push button that stays on or off and shows when the pointer is over it: the signal
// generator's waveform buttons and the oscilloscope's channel buttons. Its four pictures
// (U normal, D selected, F focused, X disabled) are drawn for its caption: a wave glyph for
// "SQUARE", "SINEWAVE", "SAWTOOTH", "TRIANGLE", "IMPULSE" and "ARBITRARY", the name in its
// channel's colour for "CH1" to "CH4".

#include <QAbstractButton>
#include <QPixmap>
#include <array>

namespace quor {

class CToggleBitmapButton : public QAbstractButton {
  Q_OBJECT

 public:
  // The looks: 0 on under the pointer (D), 1 on (F), 2 off under the pointer (U), 3 off (X).
  explicit CToggleBitmapButton(const QString& caption, QWidget* parent = nullptr);

  void setState(bool on);
  bool isOn() const { return isOn_; }
  bool isHover() const { return isHover_; }
  int visualState() const { return visualState_; }
  int drawnState() const { return drawnState_; }
  // How often the button has been redrawn at once for a change of look.
  int redraws() const { return redraws_; }

  // The picture of one look ("U", "D", "F", "X"), drawn for a caption.
  static QPixmap picture(const QString& caption, char look, QSize size = QSize(48, 32));

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void updateVisual();
  void redrawNow();
  void toggled();

  int visualState_ = 3;
  int drawnState_ = 3;
  bool isOn_ = false;
  bool isHover_ = false;
  int redraws_ = 0;
  std::array<QPixmap, 4> pictures_;
};

}  // namespace quor
