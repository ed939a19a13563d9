#pragma once
// What placing and moving share: the held module's exclusive-or image follows the pointer at the
// offset at which it was grabbed.

#include "quor/chip/EditMode.h"

namespace quor {

class HoldingMode : public EditMode {
 public:
  using EditMode::EditMode;
  bool move(int x, int y) override;
};

}  // namespace quor
