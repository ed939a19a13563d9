/*
 * Paints and runs an on/off button whose four pictures are drawn once from its caption, in the
 * constructor, and afterwards only copied to the screen. Clicks, pointer events, enabling and
 * setState change two flags, isOn_ and isHover_. updateVisual turns the flags into an index into
 * pictures_ and repaints at once when that index differs from drawnState_. A mouse press is the
 * exception: it sets the index directly, ahead of the click that will change isOn_.
 */
#include "quor/sim/widgets/CToggleBitmapButton.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace quor {

namespace {

// The order must match the numbers updateVisual computes: 0 is on under the pointer, 1 on, 2 off
// under the pointer, 3 off.
constexpr char Looks[4] = {'D', 'F', 'U', 'X'};  // by visual state

// Any other caption gives an invalid colour, which picture() takes as the sign to draw a waveform
// instead of text.
QColor channelColour(const QString& caption) {
  if (caption == QLatin1String("CH1")) return QColor(255, 0, 255);
  if (caption == QLatin1String("CH2")) return QColor(51, 255, 51);
  if (caption == QLatin1String("CH3")) return QColor(102, 255, 255);
  if (caption == QLatin1String("CH4")) return QColor(255, 255, 51);
  return {};
}

// One period or event of the waveform across the box, y from -1 to 1.
QPainterPath wave(const QString& caption, const QRectF& box) {
  QPainterPath path;
  const auto at = [&](double x, double y) {
    // Qt's y grows downwards, so the height is subtracted: y = 1 lands on the top edge of the box
    // and y = -1 on the bottom.
    return QPointF(box.left() + x * box.width(), box.center().y() - y * box.height() / 2);
  };
  if (caption == QLatin1String("SQUARE")) {
    path.moveTo(at(0, -1));
    for (const auto& [x, y] :
         {std::pair{0.0, 1.0}, {0.5, 1.0}, {0.5, -1.0}, {1.0, -1.0}, {1.0, 1.0}})
      path.lineTo(at(x, y));
  } else if (caption == QLatin1String("SINEWAVE")) {
    path.moveTo(at(0, 0));
    // Forty chords pass for a curve at this size; i = 10 gives x = 0.25 and sin(pi/2) = 1, the
    // crest.
    for (int i = 1; i <= 40; ++i) path.lineTo(at(i / 40.0, std::sin(i / 40.0 * 2 * M_PI)));
  } else if (caption == QLatin1String("SAWTOOTH")) {
    path.moveTo(at(0, -1));
    path.lineTo(at(0.5, 1));
    path.lineTo(at(0.5, -1));
    path.lineTo(at(1, 1));
  } else if (caption == QLatin1String("TRIANGLE")) {
    path.moveTo(at(0, -1));
    path.lineTo(at(0.25, 1));
    path.lineTo(at(0.75, -1));
    path.lineTo(at(1, 1));
  } else if (caption == QLatin1String("IMPULSE")) {
    path.moveTo(at(0, -1));
    path.lineTo(at(0.5, -1));
    path.lineTo(at(0.5, 1));
    path.lineTo(at(0.5, -1));
    path.lineTo(at(1, -1));
  } else if (caption == QLatin1String("ARBITRARY")) {
    // Nine heights at steps of an eighth; the loop bound 9 and the divisor 8 must change with the
    // length of this list.
    const double ys[] = {0, 0.8, 0.2, -0.6, 0.5, -1, -0.2, 0.9, 0};
    path.moveTo(at(0, ys[0]));
    for (int i = 1; i < 9; ++i) path.lineTo(at(i / 8.0, ys[i]));
  }
  // A caption that matches no waveform leaves the path empty, so its picture is just the
  // background and frame.
  return path;
}

}  // namespace

QPixmap CToggleBitmapButton::picture(const QString& caption, char look, QSize size) {
  QPixmap pixmap(size);
  // Pressed and on looks are sunk and dark, off looks raised and light; X is greyed.
  const bool on = look == 'D' || look == 'F';
  pixmap.fill(on ? QColor(40, 40, 40) : QColor(212, 208, 200));
  QPainter p(&pixmap);
  // The half-pixel inset puts the lines on pixel centres: a width of 30 runs from 0.5 to 29.5, the
  // first column to the last.
  const QRectF frame(0.5, 0.5, size.width() - 1, size.height() - 1);
  p.setPen(on ? QColor(10, 10, 10) : Qt::white);
  p.drawLine(frame.topLeft(), frame.topRight());
  p.drawLine(frame.topLeft(), frame.bottomLeft());
  p.setPen(on ? QColor(120, 120, 120) : QColor(64, 64, 64));
  p.drawLine(frame.bottomLeft(), frame.bottomRight());
  p.drawLine(frame.topRight(), frame.bottomRight());
  // D and U are the two looks under the pointer, and the red box marks them.
  if (look == 'D' || look == 'U') {
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.drawRect(frame.adjusted(2, 2, -2, -2));
  }
  const QColor channel = channelColour(caption);
  // The order matters: X is grey even for a channel, and a channel keeps its own colour in the
  // other three looks.
  const QColor ink = look == 'X'         ? QColor(128, 128, 128)
                     : channel.isValid() ? channel
                     : on                ? QColor(51, 255, 51)
                                         : Qt::black;
  p.setRenderHint(QPainter::Antialiasing, true);
  if (channel.isValid()) {
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(size.height() / 2);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRectF(0, 0, size.width(), size.height()), Qt::AlignCenter, caption);
  } else {
    p.setPen(QPen(ink, 2));
    p.drawPath(wave(caption, QRectF(6, 7, size.width() - 12, size.height() - 14)));
  }
  return pixmap;
}

CToggleBitmapButton::CToggleBitmapButton(const QString& caption, QWidget* parent)
    : QAbstractButton(parent) {
  setText(caption);
  setObjectName(caption);
  for (int state = 0; state < 4; ++state) pictures_[state] = picture(caption, Looks[state]);
  // Connected before any owner's slot, so the owner sees the new state.
  connect(this, &QAbstractButton::clicked, this, &CToggleBitmapButton::toggled);
  updateVisual();
}

// At this size paintEvent draws the pictures unscaled; at another size it stretches them.
QSize CToggleBitmapButton::sizeHint() const { return pictures_[0].size(); }

// Emits no clicked signal, so an owner may call it from its own clicked slot without starting
// another round.
void CToggleBitmapButton::setState(bool on) {
  isOn_ = on;
  updateVisual();
}

void CToggleBitmapButton::updateVisual() {
  visualState_ = isOn_ ? (isHover_ ? 0 : 1) : (isHover_ ? 2 : 3);
  if (visualState_ != drawnState_) redrawNow();
  // Only this line records the drawn index. A press leaves it alone, so the click after it still
  // finds a difference: off under the pointer is 2, the press shows 0, and the click compares 0
  // with 2 and redraws.
  drawnState_ = visualState_;
}

// Counts even while the button is hidden. repaint() paints before it returns, so visualState_ must
// be set before this is called.
void CToggleBitmapButton::redrawNow() {
  ++redraws_;
  if (isVisible()) repaint();
}

void CToggleBitmapButton::toggled() {
  isOn_ = !isOn_;
  updateVisual();
}

void CToggleBitmapButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(rect(), pictures_[visualState_]);
}

void CToggleBitmapButton::enterEvent(QEnterEvent* event) {
  isHover_ = true;
  updateVisual();
  QAbstractButton::enterEvent(event);
}

void CToggleBitmapButton::leaveEvent(QEvent* event) {
  isHover_ = false;
  updateVisual();
  QAbstractButton::leaveEvent(event);
}

void CToggleBitmapButton::mousePressEvent(QMouseEvent* event) {
  if (rect().contains(event->position().toPoint())) {
    // The pressed look is the hover picture of the state a click will give.
    visualState_ = isOn_ ? 2 : 0;
    // Called directly because updateVisual would work the index out again from isOn_, which has
    // not changed yet, and lose the pressed look.
    redrawNow();
  }
  QAbstractButton::mousePressEvent(event);
}

void CToggleBitmapButton::changeEvent(QEvent* event) {
  QAbstractButton::changeEvent(event);
  // This event comes on enabling as well as on disabling, so both turn the button off. To have a
  // button enabled and on, enable it first and then call setState(true).
  if (event->type() == QEvent::EnabledChange) {
    isOn_ = false;
    isHover_ = false;
    updateVisual();
  }
}

}  // namespace quor
