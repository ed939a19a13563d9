/*
 * Draws a wire as a line between two world points, keeps a list of the elements tapped onto it
 * and, when showLabel_ is set, prints its voltage. attachElement finds where the element's line
 * meets the wire, records that point as a tap and redraws; detachElement removes the tap and
 * paints over its mark. Taps and links feed back into draw, which shows an attached wire red and a
 * selected one blue. draw also stores the label's device rectangle, which labelArea reads
 * afterwards.
 */
#include "quor/model/placed/GWire.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/numbers.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/placed/lineIntersection.h"

namespace quor {
namespace {

constexpr int HitMargin = 3;
constexpr WorldRect LabelBox{0.5f, 82.0f, 11.5f, 88.0f};
constexpr WorldPoint LabelPoint{1.0f, 83.0f};

}  // namespace

int TapArray::add(const tap& t) {
  taps_.push_back(t);
  return getSize() - 1;
}

// An index outside the list gives a default tap instead of failing.
tap TapArray::getAt(int i) const { return i >= 0 && i < getSize() ? taps_[i] : tap{}; }

void TapArray::removeAt(int i, int count) {
  if (i < 0 || i >= getSize() || count <= 0) return;
  // The end is clamped to the list: with 5 taps, removing 4 from index 3 erases just indices 3 and
  // 4.
  const int last = std::min(getSize(), i + count);
  taps_.erase(taps_.begin() + i, taps_.begin() + last);
}

double levelVolts(std::int32_t code) { return code * 0.02877 - 3.6826; }

std::string levelLabel(double volts) {
  // Keeps a tiny negative value from printing as "-0.000". Code 128 needs this: 128 * 0.02877 -
  // 3.6826 = -0.00004.
  if (std::fabs(volts) < 0.0001) volts = 0.0;
  return platform::formatNumber("%6.3f V.", volts);
}

GWire::GWire(CCanvas& canvas) : canvas_(&canvas) {}

void GWire::draw() {
  CCanvas& c = *canvas_;
  const int rop = c.setROP(rop2::CopyPen);
  const bool attached = taps_.getSize() > 0 || getLinkCount(0) > 0;
  Colour colour = attached ? Colour{255, 0, 0} : getColour();
  // Selection is tested last so that blue wins over the attached red.
  if (isSelected() != 0) colour = {0, 0, 255};
  c.setBrushColor(colour.r, colour.g, colour.b);
  c.setPenColor(colour.r, colour.g, colour.b);

  c.moveTo(getValue1(), getValue2());
  c.lineTo(getValue3(), getValue4());
  hitRect_ = currentHitRect();

  // A label clipped away is left as it stands: its text costs more than all the lines.
  if (showLabel_ != 0 && c.withinNarrowedClip(labelArea())) {
    labelBox_ = LabelBox;
    labelRect_ = c.worldRectToDevice(LabelBox.left, LabelBox.top, LabelBox.right, LabelBox.bottom);
    // The font height follows the zoom: a zoomed width of 900 gives 24.
    const int height = static_cast<int>(c.getZoomedWidth() * 12 / 450.0);
    const bool red = isSelected() != 0 || attached;
    c.setFont(0, 16, "Roman", height, bkMode::Opaque, red ? 255 : 0, 0, 0, 255, 255, 0);
    c.setPenColor(0, 0, 0);
    // The nominal box stored above is replaced by the rectangle drawText returns for the text
    // itself.
    labelRect_ = c.drawText(LabelPoint.x, LabelPoint.y, levelLabel(getLevelVolts()));
  }
  c.setROP(rop);
}

WorldPoint GWire::attachElement(PlacedObject& element, std::int32_t value) {
  for (int i = 0; i < taps_.getSize(); ++i) {
    const tap t = taps_.getAt(i);
    // Elements are matched by serial, not by pointer. One already attached gets its stored point
    // back, with no second tap or link, and its new value is ignored.
    if (t.serial == element.getSerial()) {
      draw();
      return {t.x, t.y};
    }
  }
  const WorldPoint p =
      lineIntersection(getValue1(), getValue2(), getValue3(), getValue4(), element.getValue1(),
                       element.getValue2(), element.getValue3(), element.getValue4());
  taps_.add({&element, element.getSerial(), p.x, p.y, value});
  addLink(0);
  draw();
  return p;
}

void GWire::detachElement(const PlacedObject& element) {
  for (int i = 0; i < taps_.getSize(); ++i) {
    const tap t = taps_.getAt(i);
    if (t.serial != element.getSerial()) continue;
    taps_.removeAt(i);
    deselect();
    canvas_->setPenColor(0, 0, 0);
    canvas_->setBrushColor(0, 0, 0);
    // Uses the copy of the tap taken before removeAt, since the list no longer holds the point.
    drawTapMark(t.x, t.y);
    return;
  }
}

DeviceRect GWire::currentHitRect() const {
  // Normalised first, because a wire may run right to left or upwards and the margin must widen
  // the rectangle, not shrink it.
  const DeviceRect line =
      canvas_->worldRectToDevice(getValue1(), getValue2(), getValue3(), getValue4()).normalized();
  return {line.left - HitMargin, line.top - HitMargin, line.right + HitMargin,
          line.bottom + HitMargin};
}

void GWire::drawTapMark(float x, float y) {
  const DeviceRect r = canvas_->worldRectToDevice(x - 0.5f, y - 0.75f, x + 0.5f, y + 0.75f);
  canvas_->ellipseDevice(r.left, r.top, r.right, r.bottom);
}

std::array<DeviceRect, 2> GWire::drawnAreas() const {
  // The second area stays an empty rectangle while the label is hidden.
  std::array<DeviceRect, 2> areas{currentHitRect(), DeviceRect{}};
  if (showLabel_ != 0) areas[1] = labelArea();
  return areas;
}

DeviceRect GWire::labelArea() const {
  const WorldRect& b = LabelBox;
  // Joins the last drawn text with the label's nominal box, so text reaching beyond the box is
  // covered as well.
  return labelRect_.normalized().inflated(1).united(
      canvas_->worldRectToDevice(b.left, b.top, b.right, b.bottom).normalized());
}

WorldPoint GWire::crossingPoint(const GWire& other) const {
  return lineIntersection(getValue1(), getValue2(), getValue3(), getValue4(), other.getValue1(),
                          other.getValue2(), other.getValue3(), other.getValue4());
}

DevicePoint GWire::getDeviceStart() const {
  return canvas_->worldToDevice(getValue1(), getValue2());
}

DevicePoint GWire::getDeviceEnd() const { return canvas_->worldToDevice(getValue3(), getValue4()); }

}  // namespace quor
