#pragma once
// The twins' delete mode: one click takes the wire under the point, switches an I/O cell element
// there and deletes the module there, each with its cue.

#include "quor/chip/modes/DeleteMode.h"

namespace quor {

class TwinDeleteMode : public DeleteMode {
 public:
  using DeleteMode::DeleteMode;
  bool release(int x, int y) override;
  void deleteAtPoint(int x, int y);
};

}  // namespace quor
