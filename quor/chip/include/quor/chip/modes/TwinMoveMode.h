#pragma once
// The twins' move mode: the release drops the module through their place mode's drop (a refused
// drop keeps it in hand), and a right click leaves it in hand.

#include "quor/chip/modes/MoveMode.h"

namespace quor {

class TwinMoveMode : public MoveMode {
 public:
  using MoveMode::MoveMode;
  bool release(int x, int y) override;
  bool rightClick(int x, int y) override;
};

}  // namespace quor
