#pragma once
// A connection the user drew between two nodes: IPmodule ports, I/O cell pins and Global Wires.
// It keeps the two node records it was made with.

#include <cstdint>

#include "quor/model/canvas/worldGeometry.h"
#include "quor/model/placed/PickedNode.h"
#include "quor/model/placed/PlacedObject.h"

namespace quor {

class CCanvas;

class Wire : public PlacedObject {
 public:
  Wire(CCanvas& canvas, float startX, float startY, float endX, float endY, const PickedNode& endA,
       const PickedNode& endB);

  // The line in red and cyan, or black while erasing. An end on an I/O cell pin starts at the
  // pin's centre; an end on Global Wires gets a dot, and a wire with both ends there has no line.
  void draw();

  const PickedNode& getEndA() const { return endA_; }
  const PickedNode& getEndB() const { return endB_; }
  // Flags everything the two ends touch (Global Wires, the IPmodule port, the I/O cell pin) so
  // that the chip model can find and highlight the net.
  void markEnds();
  void unmarkEnds();

  // While selected the wire draws in black, which erases it.
  void select() { erase_ = 1; }
  void deselect() { erase_ = 0; }
  std::int32_t isErasing() const { return erase_; }

  WorldPoint getStart() const { return {startX_, startY_}; }
  WorldPoint getEnd() const { return {endX_, endY_}; }
  WorldPoint getMidpoint() const;

  // 1 when the device point lies within one zoomed pixel-unit of the segment's line and not far
  // beyond its ends, else 0.
  int hitTest(int x, int y) const;

 private:
  void markEnd(PickedNode& end, bool on);

  CCanvas* canvas_;
  std::int32_t erase_ = 0;
  float startX_;
  float startY_;
  float endX_;
  float endY_;
  PickedNode endB_;
  PickedNode endA_;
};

}  // namespace quor
