#pragma once
// The outline that marks a cell of the chip as a place for IPmodules; drawn black while the cell
// is occupied (highlighted). Its size is kept in the position's extra value.

#include <cstdint>

#include "quor/model/canvas/worldGeometry.h"
#include "quor/model/placed/PlacedObject.h"

namespace quor {

class CCanvas;

class ZoneMarker : public PlacedObject {
 public:
  explicit ZoneMarker(CCanvas& canvas);

  // Position, size and the rectangle, square on the device.
  void setPosition(float x, float y, float size);
  // The rectangle again from position, size and the canvas's current proportions.
  void updateRect();
  const WorldRect& getRect() const { return rect_; }

  // An outline only: a fill would wipe the exclusive-or image of an IPmodule held over it.
  void draw();

  void select() { highlight_ = 1; }
  void deselect() { highlight_ = 0; }
  std::int32_t isHighlighted() const { return highlight_; }

 private:
  WorldRect rect_;
  CCanvas* canvas_;
  std::int32_t highlight_ = 0;
};

}  // namespace quor
