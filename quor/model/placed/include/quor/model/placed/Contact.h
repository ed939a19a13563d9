#pragma once
// A contact point on the chip picture, with a rectangle that looks square on the device.

#include "quor/model/canvas/worldGeometry.h"
#include "quor/model/placed/PlacedObject.h"

namespace quor {

class CCanvas;

// The rectangle of a square of the given size centred on (x, y) for a canvas of height-to-width
// ratio `aspect`: the shorter side of the device gets the full size. Single precision.
WorldRect aspectSquare(float x, float y, float size, float aspect);

class Contact : public PlacedObject {
 public:
  explicit Contact(CCanvas& canvas);

  void setPosition(float x, float y, float size);
  const WorldRect& getRect() const { return rect_; }
  float getSize() const { return size_; }

 private:
  WorldRect rect_;
  CCanvas* canvas_;
  float size_ = 0.0f;
};

}  // namespace quor
