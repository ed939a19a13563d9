// Place mode: dropping a new IPmodule, or a Ctrl copy of a placed one, onto the core.

#include <memory>

#include "quor/chip/QXCA217.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/ZoneMarker.h"

namespace quor {

bool QXCA217::placementAllowed(int x, int y, const Circuit& circuit) const {
  return fitsOnChip(x, y, circuit) != 0 && overlapsOtherCircuit(x, y, circuit) == 0;
}

bool QXCA217::beginCtrlCopy(int x, int y) {
  if (wireMode_ != 0 || canvas_ == nullptr) return false;
  for (Circuit* c : circuits_) {
    if (c->hitTestSymbol(x, y) == 0 || c->getFlagA() != 0) continue;
    // The copy starts unconnected: a Circuit copy has no links, marks or route codes.
    auto copy = std::make_unique<Circuit>(*c);
    copy->setSerial(nextInstanceNumber());
    copy->select();
    Circuit& held = store_.adopt(std::move(copy));
    temporary_ = &held;
    layoutAndDrawCircuit(held, 0);
    held.setFlagB();
    held.setFlagA();
    const DevicePoint p = canvas_->worldToDevice(held.getX(), held.getY());
    grabOffset_ = {p.x - x, p.y - y};
    placeMode_ = 1;
    return true;
  }
  return false;
}

void QXCA217::snapToMarker(Circuit& circuit, const ZoneMarker& marker, int x, int y) {
  if (circuit.getFlagB() != 0) layoutAndDrawCircuit(circuit, 0);
  markZones(x, y, circuit, true);
  circuit.setPosition(marker.getX(), marker.getY(), 0.0f);
  circuit.setOrigin(marker.getOriginX(), marker.getOriginY());
  circuit.deselect();
  layoutAndDrawCircuit(circuit, 3);
  ui_->setModified(true);
}

void QXCA217::holdCopyOf(const Circuit& circuit) {
  auto copy = std::make_unique<Circuit>(circuit);
  copy->select();
  copy->setSerial(nextInstanceNumber());
  Circuit& next = store_.adopt(std::move(copy));
  temporary_ = &next;
  layoutAndDrawCircuit(next, 0);
  next.setFlagB();
}

Circuit* QXCA217::LBUPlaceMode(int x, int y) {
  if (buttonDown_ == 0 || canvas_ == nullptr) return nullptr;
  if (temporary_ == nullptr) {
    // Nothing to place: the message, and nothing lands at the origin.
    showError("Error", "LBUPlaceMode circuitTemp does not exist...");
    grabOffset_ = {};
    return nullptr;
  }
  Circuit& c = *temporary_;
  const int oldColumn = c.getOriginX();
  const int oldRow = c.getOriginY();
  const int px = x + grabOffset_.x;
  const int py = y + grabOffset_.y;
  const ZoneMarker* marker = nearestZoneMarker(px, py);
  Circuit* placed = nullptr;
  if (marker != nullptr && placementAllowed(px, py, c)) {
    snapToMarker(c, *marker, px, py);
    if (c.getOriginX() != oldColumn || c.getOriginY() != oldRow) deleteCircuitWires(c);
    c.clearFlagB();
    placed = &c;
    if (placeMode_ != 0) {
      circuits_.push_back(&c);
      HistoryEntry entry;
      entry.kind = HistoryEntry::IPmodule;
      entry.circuit = &c;
      recordHistory(entry);
      // The next one of the same kind follows the pointer.
      holdCopyOf(c);
    }
  }
  grabOffset_ = {};
  return placed;
}

}  // namespace quor
