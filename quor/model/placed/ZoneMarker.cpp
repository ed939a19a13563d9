/*
 * Draws a zone marker as a rectangle fitted to the canvas's aspect ratio, its outline black while
 * highlighted.
 */
#include "quor/model/placed/ZoneMarker.h"

#include "quor/model/canvas/CCanvas.h"
#include "quor/model/placed/Contact.h"

namespace quor {

ZoneMarker::ZoneMarker(CCanvas& canvas) : canvas_(&canvas) {}

void ZoneMarker::setPosition(float x, float y, float size) {
  // Must come first: the base keeps the size as its extra value, which updateRect reads back.
  PlacedObject::setPosition(x, y, size);
  updateRect();
}

void ZoneMarker::updateRect() {
  rect_ = aspectSquare(getX(), getY(), getExtra(), canvas_->aspectRatio());
}

void ZoneMarker::draw() {
  const int rop = canvas_->setROP(rop2::CopyPen);
  if (highlight_ != 0) {
    canvas_->setPenColor(0, 0, 0);
  } else {
    canvas_->setPenColor(225, 205, 225);
  }
  canvas_->setBrushColor(0, 0, 0);
  // Worked out again because the aspect ratio can differ from when the position was set.
  updateRect();
  canvas_->drawRectWorld(rect_.left, rect_.top, rect_.right, rect_.bottom);
  canvas_->setROP(rop);
}

}  // namespace quor
