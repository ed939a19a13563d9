/*
 * Hands a moved module's release to the place mode's drop, and swallows right clicks.
 */
#include "quor/chip/modes/TwinMoveMode.h"

#include "quor/chip/EditDispatcher.h"
#include "quor/chip/modes/PlaceMode.h"

namespace quor {

bool TwinMoveMode::release(int x, int y) {
  parts_.modes.place().drop(x, y);
  return true;
}

bool TwinMoveMode::rightClick(int, int) { return true; }

}  // namespace quor
