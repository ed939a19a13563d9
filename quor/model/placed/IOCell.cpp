/*
 * Draws an I/O cell as a small schematic around its position: a body with three terminals, two
 * pins with legs, a switch and an amplifier. Shapes are offsets for the unrotated cell, and the
 * box, line, dot and label helpers turn them through rotateOffset before they reach the canvas.
 * drawFull paints the whole cell and calls draw for the pins; draw alone repaints just the pins
 * and their legs. Both store the device rectangles of the pins, and drawFull also those of the
 * switch and amplifier. The four-value sample history is separate from the drawing.
 */
#include "quor/model/placed/IOCell.h"

#include "quor/model/canvas/CCanvas.h"

namespace quor {
namespace {

constexpr WorldRect Body{-6.75f, -2.25f, 6.75f, 2.25f};
constexpr WorldRect Terminals[3] = {
    {-5.85f, 2.25f, -4.05f, 4.05f},
    {-1.35f, 2.25f, 0.45f, 4.05f},
    {4.05f, 2.25f, 5.85f, 4.05f},
};
constexpr const char* TerminalNames[3] = {"X", "Y", "Z"};
constexpr WorldRect SwitchArea{-3.6f, -1.8f, -0.9f, 1.35f};
constexpr WorldRect AmplifierArea{0.45f, -1.8f, 4.05f, 1.8f};

constexpr float DotRadius = 0.5f;
constexpr float TerminalTextSize = 0.6f;
constexpr float NameTextSize = 0.8f;

const Colour White{255, 255, 255};
const Colour Red{255, 0, 0};

}  // namespace

// Handles quarter turns exactly, without trigonometry: offset (2, 1) becomes (1, -2) at -90 and
// (-1, 2) at 90. Any other nonzero angle collapses every offset to the cell's centre.
WorldSize rotateOffset(float rotation, float dx, float dy) {
  if (rotation == 0.0f) return {dx, dy};
  if (rotation == -90.0f) return {dy, -dx};
  if (rotation == 90.0f) return {-dy, dx};
  return {0.0f, 0.0f};
}

// Turns two opposite corners without sorting them, so left may exceed right. Body at 90 comes out
// as left 2.25, top -6.75, right -2.25, bottom 6.75.
WorldRect rotateBox(float rotation, const WorldRect& box) {
  const WorldSize a = rotateOffset(rotation, box.left, box.top);
  const WorldSize b = rotateOffset(rotation, box.right, box.bottom);
  return {a.width, a.height, b.width, b.height};
}

IOCell::IOCell(CCanvas& canvas) : IOCellBase(canvas) {}

DeviceRect IOCell::box(int mode, const WorldRect& offsets) {
  const WorldRect r = rotateBox(rotation_, offsets);
  return canvas().drawBox(mode, getX(), getY(), r.left, r.top, r.right, r.bottom);
}

void IOCell::moveTo(float dx, float dy) {
  const WorldSize d = rotateOffset(rotation_, dx, dy);
  canvas().moveToOffset(getX(), getY(), d.width, d.height);
}

void IOCell::lineTo(float dx, float dy) {
  const WorldSize d = rotateOffset(rotation_, dx, dy);
  canvas().lineToOffset(getX(), getY(), d.width, d.height);
}

void IOCell::dot(float dx, float dy) {
  const WorldSize r = rotateOffset(rotation_, dx, dy);
  // drawCircle takes a plain world position, so the offset is aspect corrected here before it is
  // added. The radius is the same in every rotation.
  const WorldSize d = canvas().aspectCorrect(r.width, r.height);
  canvas().drawCircle(getX() + d.width, getY() + d.height, DotRadius);
}

void IOCell::label(float dx, float dy, float size, const std::string& text) {
  if (text.empty()) return;
  CCanvas& c = canvas();
  const WorldSize r = rotateOffset(rotation_, dx, dy);
  const WorldSize d = c.aspectCorrect(r.width, r.height);
  const WorldRect extent = c.measureStrokeText(size, text);
  // Only the anchor point turns with the cell; the text itself is not rotated. Half the measured
  // width is subtracted to centre it horizontally, while dy is used as given.
  c.drawStrokeTextAspect(getX() + d.width - extent.right / 2.0f, getY() + d.height, size, text);
}

void IOCell::draw(int mode) {
  CCanvas& c = canvas();
  const int rop = c.setROP(rop2::CopyPen);
  for (int pin = 0; pin < 2; ++pin) {
    const Colour brush = pinColour(pin, mode);
    c.setPenColor(255, 255, 255);
    c.setBrushColor(brush.r, brush.g, brush.b);
    // The returned rectangles replace the ones from the previous draw, so they follow the cell's
    // current position and rotation.
    pinRects_[pin] = box(2, pin == 0 ? InputPinBox : OutputPinBox);
  }
  drawPinLegs();
  c.setROP(rop);
}

void IOCell::drawPinLegs() {
  CCanvas& c = canvas();
  for (int pin = 0; pin < 2; ++pin) {
    // The output's leg carries the amplifier's signal too.
    const bool active =
        getPortFlag(pin) != 0 || getLinkCount(pin) > 0 || (pin == 1 && stateB_ != 0);
    const Colour& colour = active ? Red : White;
    c.setPenColor(colour.r, colour.g, colour.b);
    c.setBrushColor(colour.r, colour.g, colour.b);
    // Both legs sit at the x where drawFull's inner wiring starts and ends, -4.95 and 4.95, so the
    // lines join up.
    const float x = pin == 0 ? -4.95f : 4.95f;
    moveTo(x, -3.6f);
    lineTo(x, 2.25f);
    dot(x, 0.0f);
  }
}

void IOCell::drawFull() {
  CCanvas& c = canvas();
  const int rop = c.setROP(rop2::CopyPen);
  const bool inputUsed = getPortFlag(0) != 0 || getLinkCount(0) > 0;
  const bool outputUsed = getPortFlag(1) != 0 || getLinkCount(1) > 0;

  c.setPenColor(255, 255, 255);
  c.setBrushColor(0, 0, 0);
  box(2, Body);
  for (int t = 0; t < 3; ++t) {
    c.setPenColor(255, 255, 255);
    c.setBrushColor(0, 0, 0);
    box(2, Terminals[t]);
    const WorldRect& r = Terminals[t];
    label((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f, TerminalTextSize, TerminalNames[t]);
  }

  // Comes after the body because the legs run across it, between y -2.25 and 2.25. The pen is set
  // again afterwards, since draw leaves it red or white depending on the output leg.
  draw(0);
  c.setPenColor(255, 255, 255);
  label(0.0f, (InputPinBox.top + InputPinBox.bottom) / 2.0f - 1.0f, NameTextSize, name_);

  // Sets pen and brush together, so that lines and the dots that follow share one colour until the
  // next call.
  auto use = [&](bool active) {
    const Colour& colour = active ? Red : White;
    c.setPenColor(colour.r, colour.g, colour.b);
    c.setBrushColor(colour.r, colour.g, colour.b);
  };
  const bool switchOn = stateA_ != 0;
  const bool amplifierOn = stateB_ != 0;

  // From the input pin's leg (drawn with the pins) on to the switch.
  use(inputUsed);
  moveTo(-4.95f, 0.0f);
  lineTo(-3.15f, 0.0f);
  dot(-4.95f, 0.0f);

  // The switch lever, closed or lifted.
  use(switchOn);
  moveTo(-3.15f, 0.0f);
  if (switchOn) {
    lineTo(-1.35f, 0.0f);
  } else {
    lineTo(-1.35f, -1.2f);
  }

  // From the switch to the amplifier, with terminal Y in between.
  moveTo(-1.35f, 0.0f);
  // No new colour is chosen here: this stretch keeps the switch's, red only while the switch is
  // closed.
  lineTo(0.9f, 0.0f);
  moveTo(-0.45f, 0.0f);
  lineTo(-0.45f, 2.25f);
  dot(-0.45f, 0.0f);

  use(amplifierOn);
  moveTo(0.9f, 1.35f);
  lineTo(0.9f, -1.35f);
  lineTo(3.6f, 0.0f);
  lineTo(0.9f, 1.35f);

  // The amplifier's output on to the output pin's leg (drawn with the pins).
  use(amplifierOn || outputUsed);
  moveTo(3.6f, 0.0f);
  lineTo(4.95f, 0.0f);
  dot(4.95f, 0.0f);

  rectA_ = box(0, SwitchArea);
  rectB_ = box(0, AmplifierArea);
  c.setROP(rop);
}

void IOCell::pushSample(double value) {
  // Shifts from the oldest end so that no value is overwritten before it is copied: pushing 9 onto
  // 1, 2, 3, 4 gives 9, 1, 2, 3.
  for (int k = 3; k > 0; --k) samples_[k] = samples_[k - 1];
  samples_[0] = value;
}

// Index 0 is the newest sample and 3 the oldest; outside that range the result is 0.0, which looks
// the same as a stored zero.
double IOCell::getSample(int k) const { return k >= 0 && k < 4 ? samples_[k] : 0.0; }

void IOCell::fillSamples(double value) { samples_.fill(value); }

}  // namespace quor
