#pragma once
// The twins' place mode: placement goes on after a drop with the next one of the same kind, a
// refused drop keeps the module in hand, a right click leaves it there, and their library is
// always asked for version "1". Its drop also ends the twins' moves.

#include "quor/chip/modes/PlaceMode.h"

namespace quor {

class TwinPlaceMode : public PlaceMode {
 public:
  using PlaceMode::PlaceMode;
  bool release(int x, int y) override;
  bool rightClick(int x, int y) override;
  Circuit* drop(int x, int y) override;
  // The drop of the held module, placed or moved: snapped to the nearest zone marker when it fits
  // and overlaps nothing. In place mode a copy with the next number stays in hand. Null when
  // refused (the module stays in hand).
  Circuit* dropHeldCircuit(int x, int y);

 protected:
  std::string libraryVersion(const std::string&) const override { return "1"; }

 private:
  // A moved module is erased at the cell it left, and the markers of both cells drawn.
  void eraseAtMoveStart(Circuit& circuit);
};

}  // namespace quor
