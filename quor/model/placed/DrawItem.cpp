/*
 * Draws a small labelled square and answers hit tests against the device rectangle its last draw
 * left in hitRect_, not against its current position.
 */
#include "quor/model/placed/DrawItem.h"

#include "quor/model/canvas/CCanvas.h"
#include "quor/model/placed/rectContains.h"

namespace quor {

DrawItem::DrawItem(CCanvas& canvas) : canvas_(&canvas) {}

void DrawItem::setLabel(const std::string& text) {
  label_ = text.substr(0, MaxLabel);
  // Compared after the cut to MaxLabel. Any text other than exactly "IN", even an empty one, makes
  // the item an output.
  const bool in = label_ == "IN";
  input_ = in ? 1 : 0;
  output_ = in ? 0 : 1;
}

DeviceRect DrawItem::draw() {
  canvas_->setPenColor(outline_.r, outline_.g, outline_.b);
  canvas_->setBrushColor(fill_.r, fill_.g, fill_.b);
  hitRect_ = canvas_->drawSquare(2, x_, y_, size_);
  // The caller's pen colour is not restored; the pen is left at afterDrawing_.
  canvas_->setPenColor(afterDrawing_.r, afterDrawing_.g, afterDrawing_.b);
  return hitRect_;
}

DrawItem* DrawItem::hitTest(int x, int y) { return rectContains(hitRect_, x, y) ? this : nullptr; }

DevicePoint DrawItem::getDevicePosition() const { return canvas_->worldToDevice(x_, y_); }

}  // namespace quor
