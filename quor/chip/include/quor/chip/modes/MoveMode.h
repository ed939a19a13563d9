#pragma once
// Move mode: a placed module picked up by a press follows the pointer; the release drops it on
// another cell (the first model records the move as a removal and a placement of a copy), or puts
// it back where it came from.

#include "quor/chip/modes/HoldingMode.h"
#include "quor/model/canvas/worldGeometry.h"

namespace quor {

class Circuit;

class MoveMode : public HoldingMode {
 public:
  using HoldingMode::HoldingMode;
  bool release(int x, int y) override;

  // Picks up the placed module pressed at the point: from here on it is an exclusive-or image.
  void pickUp(Circuit& circuit, int x, int y);
  // Drops a module being moved (the first model).
  void LBUMoveMode(int x, int y);
  // A move that ends without a drop: the module goes back where it was, wires and all.
  void putBack(Circuit& circuit);
  WorldPoint startPosition() const { return startPosition_; }

 private:
  WorldPoint startPosition_;
  int startColumn_ = 0;
  int startRow_ = 0;
};

}  // namespace quor
