#pragma once
// Delete mode: a click switches an I/O cell element, or deletes the probe, generator, IPmodule or
// wire under the pointer. The twins' machine is TwinDeleteMode.

#include "quor/chip/EditMode.h"

namespace quor {

class DeleteMode : public EditMode {
 public:
  using EditMode::EditMode;
  void enter() override;
  bool release(int x, int y) override;
  const char* prompt() const override;

  void LBUDeleteMode(int x, int y);
};

}  // namespace quor
