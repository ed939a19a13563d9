#pragma once
// No mode: a press picks up what lies under the pointer (a probe, a generator or a placed
// IPmodule), or with Ctrl starts placing a copy of a placed module.

#include "quor/chip/EditMode.h"

namespace quor {

class NoMode : public EditMode {
 public:
  using EditMode::EditMode;
  bool press(int x, int y) override;
  void LBDNoMode(int x, int y);

 private:
  // A Ctrl press on a placed module starts placing a copy of it; whether one was made.
  bool beginCtrlCopy(int x, int y);
};

}  // namespace quor
