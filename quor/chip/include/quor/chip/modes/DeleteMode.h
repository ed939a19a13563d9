#pragma once
// Delete mode: a click switches an I/O cell element, or deletes the probe, generator, IPmodule or
// wire under the pointer (the twins: the wire, the element and the module under it at once).

#include "quor/chip/EditMode.h"

namespace quor {

class DeleteMode : public EditMode {
 public:
  using EditMode::EditMode;
  void enter() override;
  bool release(int x, int y) override;
  const char* prompt() const override;

  // The first model's click.
  void LBUDeleteMode(int x, int y);
  // The twins' click: the wire under the point, an I/O cell's click area, the module.
  void deleteAtPoint(int x, int y);
};

}  // namespace quor
