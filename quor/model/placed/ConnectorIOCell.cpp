#include "quor/model/placed/ConnectorIOCell.h"

#include "quor/model/canvas/CCanvas.h"

namespace quor {
namespace {

// Where the items sit, as offsets from the cell's position in the units boxes are given in
// (before aspect correction): x = xWidth * width, y = yWidth * width + yHeight * height. An item
// is a square of half the width. On a left or right side three items stacked would reach into the
// next cell, so they stand in a row into the chip, the click area next to the body; above or below
// the body the connectors flank the click area. The gap below a top cell (above a bottom one) is
// kept small: its items end just above (below) the items of the corner's left and right cells.
// Right mirrors left, bottom mirrors top.
struct ItemPlace {
  float xWidth;
  float yWidth;
  float yHeight;
};
constexpr float ItemHalf = 0.25f;
constexpr float Step = 0.5f + 0.1f;                    // item side and the gap between items
constexpr float Beside = 0.5f + 1.0f / 15 + ItemHalf;  // body half, gap, item half
constexpr float Below = 1.0f / 30 + ItemHalf;          // gap and item half, below the body's half
constexpr ItemPlace ItemPlaces[4][3] = {
    // left
    {{Beside + Step, 0.0f, 0.0f}, {Beside + 2 * Step, 0.0f, 0.0f}, {Beside, 0.0f, 0.0f}},
    // bottom
    {{-Step, -Below, -0.5f}, {Step, -Below, -0.5f}, {0.0f, -Below, -0.5f}},
    // right
    {{-(Beside + Step), 0.0f, 0.0f}, {-(Beside + 2 * Step), 0.0f, 0.0f}, {-Beside, 0.0f, 0.0f}},
    // top
    {{-Step, Below, 0.5f}, {Step, Below, 0.5f}, {0.0f, Below, 0.5f}},
};

// The third model's cells ring a 5 x 4 core whose outer cells start about one cell pitch from the
// chip's edge: items of half the width beside the body would lie over the core. There the three
// items are a quarter of the width and stand in a row on the body's side towards the core (above a
// bottom cell, below every other one), inside the margin: input pin, element, output pin.
constexpr float RowItemSide = 0.25f;
constexpr float RowGap = 0.2f * RowItemSide;
constexpr float RowStep = RowItemSide + RowGap;
constexpr float RowX[3] = {-RowStep, RowStep, 0.0f};

// A cell on the left or right side keeps this far from the drawing's edge (world units).
constexpr float EdgeMargin = 0.5f;

constexpr std::int32_t ConnectorTag = 1;
constexpr std::int32_t ElementTag = 0;

}  // namespace

ConnectorIOCell::ConnectorIOCell(CCanvas& canvas, int orientation)
    : IOCellBase(canvas),
      items_{DrawItem(canvas), DrawItem(canvas), DrawItem(canvas)},
      orientation_(orientation) {
  setPosition(50.0f, 50.0f);
  items_[0].setTag(ConnectorTag);
  items_[1].setTag(ConnectorTag);
  items_[ElementItem].setTag(ElementTag);
}

float ConnectorIOCell::fitScale() const {
  if (orientation_ != IOCellLeft && orientation_ != IOCellRight) return 1.0f;
  // The body reaches furthest towards the edge; the items stand within its width or inside.
  const float reach = canvas().aspectCorrect(0.5f * width_, 0.0f).width;
  const float room = (orientation_ == IOCellLeft ? getX() : 100.0f - getX()) - EdgeMargin;
  if (reach <= room || reach <= 0.0f || room <= 0.0f) return 1.0f;
  return room / reach;
}

void ConnectorIOCell::draw() {
  CCanvas& c = canvas();
  const int rop = c.setROP(rop2::CopyPen);
  c.setPenColor(outline_.r, outline_.g, outline_.b);
  c.setBrushColor(fill_.r, fill_.g, fill_.b);
  const float scale = fitScale();
  const float width = width_ * scale;
  const float height = height_ * scale;
  if (height_ == 0.0f) {
    bodyRect_ = c.drawSquare(2, getX(), getY(), width);
  } else {
    bodyRect_ = c.drawCenteredBox(2, getX(), getY(), width, height);
    const int side = orientation_ >= 0 && orientation_ <= 3 ? orientation_ : IOCellLeft;
    for (int i = 0; i < 3; ++i) {
      WorldSize d;
      if (itemsInRow_) {
        const float below = 0.5f * height + (RowGap + 0.5f * RowItemSide) * width;
        d = c.aspectCorrect(RowX[i] * width, side == IOCellBottom ? -below : below);
        items_[i].setSize(width * RowItemSide);
      } else {
        const ItemPlace& place = ItemPlaces[side][i];
        d = c.aspectCorrect(place.xWidth * width, place.yWidth * width + place.yHeight * height);
        items_[i].setSize(width * 0.5f);
      }
      items_[i].setPosition(getX() + d.width, getY() + d.height);
    }
    drawPins(0);
    rectA_ = items_[ElementItem].draw();
  }
  drawName(width);
  c.setROP(rop);
}

void ConnectorIOCell::drawPins(int mode) {
  if (height_ == 0.0f) return;
  for (int pin = 0; pin < 2; ++pin) {
    const Colour colour = pinColour(pin, mode);
    items_[pin].setFillColour(colour.r, colour.g, colour.b);
    pinRects_[pin] = items_[pin].draw();
  }
}

WorldSize ConnectorIOCell::pinOffset(int pin, bool earlierLayout) const {
  const int side = orientation_ >= 0 && orientation_ <= 3 ? orientation_ : IOCellLeft;
  const int i = pin != 0 ? 1 : 0;
  if (itemsInRow_ && !earlierLayout) {
    const float below = 0.5f * height_ + (RowGap + 0.5f * RowItemSide) * width_;
    return {RowX[i] * width_, side == IOCellBottom ? -below : below};
  }
  const ItemPlace& place = ItemPlaces[side][i];
  return {place.xWidth * width_, place.yWidth * width_ + place.yHeight * height_};
}

WorldSize ConnectorIOCell::laidOutPinOffset(int pin) const {
  const float scale = fitScale();
  const WorldSize p = pinOffset(pin);
  return {p.width * scale, p.height * scale};
}

WorldSize ConnectorIOCell::currentPinOffset(WorldSize stored) const {
  // Each pin as it is laid out now, at its full size (files written before side cells shrank to
  // fit the drawing) and as it was before the third model's items moved.
  int best = 0;
  float bestDistance = 0.0f;
  for (int k = 0; k < 6; ++k) {
    const int pin = k % 2;
    const WorldSize p = k < 2 ? laidOutPinOffset(pin) : pinOffset(pin, k >= 4);
    const float dx = p.width - stored.width;
    const float dy = p.height - stored.height;
    const float distance = dx * dx + dy * dy;
    if (k == 0 || distance < bestDistance) {
      best = pin;
      bestDistance = distance;
    }
  }
  return laidOutPinOffset(best);
}

DrawItem* ConnectorIOCell::hitTestItem(int x, int y) {
  DrawItem& item = items_[ElementItem];
  if (item.hitTest(x, y) == nullptr) return nullptr;
  item.setFillColour(0, 0, 255);
  item.draw();
  return &item;
}

void ConnectorIOCell::drawName(float width) {
  if (name_.empty()) return;
  CCanvas& c = canvas();
  c.setPenColor(text_.r, text_.g, text_.b);
  // The glyphs' proportions are the font's; one measurement at size 1 scales them.
  const WorldRect unit = c.measureStrokeText(1.0f, name_);
  if (unit.bottom <= 0.0f || unit.right <= 0.0f) return;
  float size = width * 0.5f / static_cast<float>(name_.size()) / unit.bottom;
  float extent = unit.right * size;
  const float limit = c.aspectCorrect(width, 0.0f).width;
  if (extent > limit) {
    size *= limit / extent;
    extent = limit;
  }
  c.drawStrokeTextAspect(getX() - extent / 2.0f, getY(), size, name_);
}

}  // namespace quor
