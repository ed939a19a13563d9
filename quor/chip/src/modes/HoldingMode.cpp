/*
 * Makes the held circuit follow the pointer, erasing its image at the old place and drawing it at
 * the new one.
 */
#include "quor/chip/modes/HoldingMode.h"

#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/EditDispatcher.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"

namespace quor {

bool HoldingMode::move(int x, int y) {
  Circuit* held = parts_.design.temporaryCircuit();
  if (held == nullptr) return false;
  Circuit& c = *held;
  // Must run before setPosition: a repeated exclusive-or draw erases only where the image was
  // drawn.
  if (c.getFlagB() != 0) {
    parts_.design.layoutAndDrawCircuit(c, 0);
    c.clearFlagA();
  }
  const DevicePoint offset = parts_.modes.grabOffset();
  const WorldPoint p = parts_.env.canvas()->deviceToWorld(x + offset.x, y + offset.y);
  c.setPosition(p.x, p.y, 0.0f);
  parts_.design.layoutAndDrawCircuit(c, 0);
  c.setFlagB();
  return true;
}

}  // namespace quor
