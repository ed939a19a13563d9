#include "quor/chip/modes/TwinPlaceMode.h"

#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEdits.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipLayout.h"
#include "quor/chip/EditDispatcher.h"
#include "quor/chip/modes/MoveMode.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/ZoneMarker.h"

namespace quor {

bool TwinPlaceMode::release(int x, int y) {
  dropHeldCircuit(x, y);
  return true;
}

bool TwinPlaceMode::rightClick(int, int) { return true; }

Circuit* TwinPlaceMode::drop(int x, int y) { return dropHeldCircuit(x, y); }

Circuit* TwinPlaceMode::dropHeldCircuit(int x, int y) {
  EditDispatcher& modes = parts_.modes;
  ChipDesign& design = parts_.design;
  Circuit* held = design.temporaryCircuit();
  if (!modes.buttonDown() || held == nullptr || parts_.env.canvas() == nullptr) return nullptr;
  Circuit& c = *held;
  const int oldColumn = c.getOriginX();
  const int oldRow = c.getOriginY();
  const int px = x + modes.grabOffset().x;
  const int py = y + modes.grabOffset().y;
  const bool moving = modes.isMoving();
  const ZoneMarker* marker = parts_.layout.nearestZoneMarker(px, py);
  if (marker == nullptr || !parts_.layout.placementAllowed(px, py, c, moving)) {
    parts_.env.playSound("quordata/Error.wav");
    return nullptr;
  }
  const bool placing = modes.isPlacing();
  if (placing) design.circuits().push_back(&c);
  snapToMarker(c, *marker, px, py);
  c.clearFlagB();
  parts_.env.playSound("quordata/Place.wav");
  const bool leftItsCell = moving && (c.getOriginX() != oldColumn || c.getOriginY() != oldRow);
  if (leftItsCell) {
    parts_.edits.deleteCircuitWires(c);
    eraseAtMoveStart(c);
  }
  c.clearFlagA();
  if (placing) {
    // Continued placement: the next one of the same kind follows the pointer.
    holdCopyOf(c);
  }
  if (moving) {
    modes.leave();
    modes.setButtonDown(false);
    design.setTemporaryCircuit(nullptr);
    // The offset was the moved module's; nothing is held any more.
    modes.setGrabOffset({});
    // What the erase at the cell it left went through is drawn again, in the order a paint
    // draws it, the module where it landed among the rest.
    if (leftItsCell) parts_.edits.drawPlacedObjects();
  }
  return &c;
}

void TwinPlaceMode::eraseAtMoveStart(Circuit& c) {
  // It is erased at the cell it left and its markers there freed; then its markers where it
  // landed (some may be the same cells) are marked again.
  CCanvas& canvas = *parts_.env.canvas();
  const WorldPoint start = parts_.modes.moving().startPosition();
  const WorldPoint landed{c.getX(), c.getY()};
  c.setPosition(start.x, start.y, 0.0f);
  parts_.design.layoutAndDrawCircuit(c, 1);
  const DevicePoint old = canvas.worldToDevice(start.x, start.y);
  parts_.layout.markZones(old.x, old.y, c, false);
  c.setPosition(landed.x, landed.y, 0.0f);
  const DevicePoint now = canvas.worldToDevice(landed.x, landed.y);
  parts_.layout.markZones(now.x, now.y, c, true);
}

}  // namespace quor
