#include "quor/chip/modes/MoveMode.h"

#include <memory>

#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEdits.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipLayout.h"
#include "quor/chip/EditDispatcher.h"
#include "quor/chip/HistoryEntry.h"
#include "quor/chip/modes/PlaceMode.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/ZoneMarker.h"

namespace quor {

bool MoveMode::release(int x, int y) {
  LBUMoveMode(x, y);
  return true;
}

void MoveMode::pickUp(Circuit& c, int x, int y) {
  CCanvas& canvas = *parts_.env.canvas();
  startPosition_ = {c.getX(), c.getY()};
  startColumn_ = c.getOriginX();
  startRow_ = c.getOriginY();
  const DevicePoint p = canvas.worldToDevice(c.getX(), c.getY());
  parts_.modes.setGrabOffset({p.x - x, p.y - y});
  parts_.modes.switchTo(*this);
  // It leaves its cell: erased there as a deletion erases it (an exclusive-or erase would leave
  // the pixels its outline covers twice), its markers freed, and what it covered drawn again
  // without it. From here on it is an exclusive-or image over the chip.
  parts_.design.layoutAndDrawCircuit(c, 1);
  parts_.layout.markZones(p.x, p.y, c, false);
  parts_.edits.drawPlacedObjects();
  parts_.design.layoutAndDrawCircuit(c, 0);
  c.setFlagB();
}

void MoveMode::putBack(Circuit& circuit) {
  circuit.setPosition(startPosition_.x, startPosition_.y, 0.0f);
  circuit.setOrigin(startColumn_, startRow_);
  circuit.deselect();
  circuit.clearFlagA();
  if (CCanvas* canvas = parts_.env.canvas()) {
    const DevicePoint p = canvas->worldToDevice(startPosition_.x, startPosition_.y);
    parts_.layout.markZones(p.x, p.y, circuit, true);
    parts_.design.layoutAndDrawCircuit(circuit, 3);
  }
}

void MoveMode::LBUMoveMode(int x, int y) {
  EditDispatcher& modes = parts_.modes;
  ChipDesign& design = parts_.design;
  ChipEdits& edits = parts_.edits;
  Circuit* held = design.temporaryCircuit();
  if (held == nullptr || parts_.env.canvas() == nullptr) {
    modes.endPlaceOrMove();
    return;
  }
  CCanvas& canvas = *parts_.env.canvas();
  Circuit& moved = *held;
  const int px = x + modes.grabOffset().x;
  const int py = y + modes.grabOffset().y;
  const ZoneMarker* marker = parts_.layout.nearestZoneMarker(px, py);
  if (marker == nullptr || !parts_.layout.placementAllowed(px, py, moved, true)) {
    // Refused: back where it came from, wires kept, nothing recorded.
    modes.endPlaceOrMove();
    return;
  }
  if (moved.getFlagB() != 0) design.layoutAndDrawCircuit(moved, 0);
  moved.clearFlagB();
  moved.clearFlagA();
  moved.deselect();
  const int column = marker->getOriginX();
  const int row = marker->getOriginY();
  if (column == startColumn_ && row == startRow_) {
    // Onto its own cell: exactly where it was, wires and all.
    moved.setPosition(startPosition_.x, startPosition_.y, 0.0f);
    const DevicePoint p = canvas.worldToDevice(startPosition_.x, startPosition_.y);
    parts_.layout.markZones(p.x, p.y, moved, true);
    design.layoutAndDrawCircuit(moved, 3);
  } else {
    // The original leaves the design at its old place (so that undo puts it back there), and a
    // copy without wires takes the new cell, all as one group of the history.
    moved.setPosition(startPosition_.x, startPosition_.y, 0.0f);
    moved.setOrigin(startColumn_, startRow_);
    auto copy = std::make_unique<Circuit>(moved);
    copy->setSerial(design.nextInstanceNumber());
    edits.openGroup();
    edits.deleteCircuitWires(moved);
    // It no longer stands at its old cell: it is erased there as a deletion erases it, and what
    // it covered is drawn again in the order a paint draws it (the module in hand left out).
    design.layoutAndDrawCircuit(moved, 1);
    const DevicePoint old = canvas.worldToDevice(startPosition_.x, startPosition_.y);
    parts_.layout.markZones(old.x, old.y, moved, false);
    edits.drawPlacedObjects();
    edits.removeCircuit(moved);
    Circuit& placed = design.store().adopt(std::move(copy));
    design.circuits().push_back(&placed);
    HistoryEntry entry;
    entry.kind = HistoryEntry::IPmodule;
    entry.circuit = &placed;
    edits.record(entry);
    placed.setPosition(marker->getX(), marker->getY(), 0.0f);
    placed.setOrigin(column, row);
    parts_.layout.markZones(px, py, placed, true);
    placed.deselect();
    design.layoutAndDrawCircuit(placed, 3);
    design.setTemporaryCircuit(nullptr);
    design.deleteCircuitIfUnreferenced(&moved);
    edits.closeGroup();
    parts_.env.ui().setModified(true);
  }
  modes.leave();
  modes.setButtonDown(false);
  design.setTemporaryCircuit(nullptr);
  edits.drawProbesAndGenerators();
}

}  // namespace quor
