/*
 * Places a square contact and keeps the world rectangle it covers, computed from the canvas's
 * aspect ratio at the time of the call.
 */
#include "quor/model/placed/Contact.h"

#include "quor/model/canvas/CCanvas.h"

namespace quor {

WorldRect aspectSquare(float x, float y, float size, float aspect) {
  float w = 0.0f;
  float h = 0.0f;
  // The longer side stays at size: size 2 gives half extents 0.5 by 1 at aspect 0.5, and 1 by 0.5
  // at aspect 2.
  if (aspect < 1.0f) {
    w = aspect * size / 2.0f;
    h = size / 2.0f;
  } else {
    w = size / 2.0f;
    h = (1.0f / aspect) * size / 2.0f;
  }
  return {x - w, y - h, x + w, y + h};
}

Contact::Contact(CCanvas& canvas) : canvas_(&canvas) {}

void Contact::setPosition(float x, float y, float size) {
  setX(x);
  setY(y);
  size_ = size;
  rect_ = aspectSquare(x, y, size, canvas_->aspectRatio());
}

}  // namespace quor
