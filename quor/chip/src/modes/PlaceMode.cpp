/*
 * Loads a module from a library, lets its exclusive-or image hang on the pointer, and fixes it to
 * the nearest zone marker when the button is released. The circuit is adopted by the design's
 * store before the design keeps a plain pointer to it as the temporary circuit. A permitted drop
 * snaps that circuit to its marker; while placing, it also joins the circuit list and the history,
 * and a copy takes its place on the pointer.
 */
#include "quor/chip/modes/PlaceMode.h"

#include <memory>

#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEdits.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipLayout.h"
#include "quor/chip/EditDispatcher.h"
#include "quor/chip/HistoryEntry.h"
#include "quor/chip/modes/MoveMode.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/ZoneMarker.h"

namespace quor {

bool PlaceMode::release(int x, int y) {
  LBUPlaceMode(x, y);
  if (parts_.modes.buttonDown()) parts_.modes.cancel();
  return true;
}

// Returns an empty string on success, otherwise the message to show. Whatever was held is dropped
// first, so after a failed load the temporary circuit is null and the half-built one is freed on
// return.
std::string PlaceMode::beginPlaceIPmodule(const std::string& libraryName,
                                          const std::string& libraryEntry,
                                          const std::string& version) {
  EditDispatcher& modes = parts_.modes;
  ChipDesign& design = parts_.design;
  modes.cancel();
  design.setTemporaryCircuit(nullptr);
  modes.leave();
  // A new module follows the pointer itself, whatever offset an earlier move grabbed with.
  modes.setGrabOffset({});
  CCanvas* canvas = parts_.env.canvas();
  if (canvas == nullptr) return "The chip is not shown yet.\r\n";

  const ChipSettingsRecord& settings = parts_.env.settings();
  auto circuit = std::make_unique<Circuit>(*canvas);
  circuit->setSerial(0);
  const std::string message = circuit->loadIPmodule(settings.startDirectory, libraryName,
                                                    libraryEntry, libraryVersion(version));
  if (!message.empty()) return message;

  circuit->setClockFrequencies(settings.clocks[0], settings.clocks[1], settings.clocks[2],
                               settings.clocks[3]);
  circuit->setPosition(50.0f, 50.0f, 0.0f);
  circuit->select();
  circuit->setNames(libraryName, libraryEntry);
  // The instance number is taken only after the load succeeded, so a failed load uses none up.
  circuit->setSerial(design.nextInstanceNumber());
  Circuit& held = design.store().adopt(std::move(circuit));
  design.setTemporaryCircuit(&held);
  modes.switchTo(*this);
  design.layoutAndDrawCircuit(held, 0);
  // Flag B: its exclusive-or image is on the screen.
  held.setFlagB();
  return {};
}

Circuit* PlaceMode::drop(int x, int y) { return LBUPlaceMode(x, y); }

void PlaceMode::snapToMarker(Circuit& circuit, const ZoneMarker& marker, int x, int y) {
  // Flag B means an exclusive-or image is on the screen. It goes only when drawn again at the same
  // place, so this must come before setPosition.
  if (circuit.getFlagB() != 0) parts_.design.layoutAndDrawCircuit(circuit, 0);
  parts_.layout.markZones(x, y, circuit, true);
  circuit.setPosition(marker.getX(), marker.getY(), 0.0f);
  circuit.setOrigin(marker.getOriginX(), marker.getOriginY());
  circuit.deselect();
  parts_.design.layoutAndDrawCircuit(circuit, 3);
  parts_.env.ui().setModified(true);
}

void PlaceMode::holdCopyOf(const Circuit& circuit) {
  ChipDesign& design = parts_.design;
  auto copy = std::make_unique<Circuit>(circuit);
  copy->select();
  copy->setSerial(design.nextInstanceNumber());
  // The store owns the copy; the temporary circuit is only a pointer to it.
  Circuit& next = design.store().adopt(std::move(copy));
  design.setTemporaryCircuit(&next);
  design.layoutAndDrawCircuit(next, 0);
  next.setFlagB();
}

Circuit* PlaceMode::LBUPlaceMode(int x, int y) {
  EditDispatcher& modes = parts_.modes;
  if (!modes.buttonDown() || parts_.env.canvas() == nullptr) return nullptr;
  Circuit* held = parts_.design.temporaryCircuit();
  if (held == nullptr) {
    // Nothing to place: the message, and nothing lands at the origin.
    parts_.env.showError("Error", "LBUPlaceMode circuitTemp does not exist...");
    modes.setGrabOffset({});
    return nullptr;
  }
  Circuit& c = *held;
  // Read before snapToMarker overwrites them. A module from column 2, row 3 that lands there again
  // keeps its wires; landing at column 4, row 3 deletes them.
  const int oldColumn = c.getOriginX();
  const int oldRow = c.getOriginY();
  // The grab offset turns the pointer into the module's own point: x 120 with an offset of -8
  // looks for a marker near 112.
  const int px = x + modes.grabOffset().x;
  const int py = y + modes.grabOffset().y;
  const ZoneMarker* marker = parts_.layout.nearestZoneMarker(px, py);
  Circuit* placed = nullptr;
  if (marker != nullptr && parts_.layout.placementAllowed(px, py, c, modes.isMoving())) {
    snapToMarker(c, *marker, px, py);
    if (c.getOriginX() != oldColumn || c.getOriginY() != oldRow) {
      parts_.edits.deleteCircuitWires(c);
    }
    c.clearFlagB();
    placed = &c;
    if (modes.isPlacing()) {
      parts_.design.circuits().push_back(&c);
      HistoryEntry entry;
      entry.kind = HistoryEntry::IPmodule;
      entry.circuit = &c;
      parts_.edits.record(entry);
      // The next one of the same kind follows the pointer.
      holdCopyOf(c);
    }
  }
  // Cleared after a refused drop too, though the circuit then stays the temporary one.
  modes.setGrabOffset({});
  return placed;
}

}  // namespace quor
