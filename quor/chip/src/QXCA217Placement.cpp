// Starting and ending the placement of an IPmodule, the cells it would take and the zone markers
// that show them.

#include <algorithm>
#include <memory>

#include "platform/messages.h"
#include "quor/chip/QXCA217.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/fabric/cell.h"
#include "quor/model/placed/ZoneMarker.h"

namespace quor {

// Returns an empty string on success and the message to show otherwise. The module is only held in
// temporary_ here; it joins circuits_ when LBUPlaceMode drops it.
std::string QXCA217::beginPlaceIPmodule(const std::string& libraryName,
                                        const std::string& libraryEntry,
                                        const std::string& version) {
  cancelMode();
  temporary_ = nullptr;
  placeMode_ = 0;
  moveMode_ = 0;
  // A new module follows the pointer itself, whatever offset an earlier move grabbed with.
  grabOffset_ = {};
  if (canvas_ == nullptr) return "The chip is not shown yet.\r\n";

  auto circuit = std::make_unique<Circuit>(*canvas_);
  // The serial stays 0 until the load has succeeded, so a failed load uses up no instance number.
  // On that path the unique_ptr also frees the module.
  circuit->setSerial(0);
  const std::string message =
      circuit->loadIPmodule(settings_.startDirectory, libraryName, libraryEntry, version);
  if (!message.empty()) return message;

  circuit->setClockFrequencies(settings_.clocks[0], settings_.clocks[1], settings_.clocks[2],
                               settings_.clocks[3]);
  circuit->setPosition(50.0f, 50.0f, 0.0f);
  circuit->select();
  circuit->setNames(libraryName, libraryEntry);
  circuit->setSerial(nextInstanceNumber());
  // The store takes ownership; temporary_ only borrows the module.
  temporary_ = &store_.adopt(std::move(circuit));
  placeMode_ = 1;
  layoutAndDrawCircuit(*temporary_, 0);
  // Flag B: its exclusive-or image is on the screen.
  temporary_->setFlagB();
  return {};
}

void QXCA217::cancelMode() {
  // Must come before the drags are ended, because pickNode returns at once when no mode is on.
  // Toggle 2 makes sure that no I/O element is switched while the highlight is cleared.
  pickNodeUnhighlight(lastPress_.x, lastPress_.y, 2, 1);
  endPlaceOrMove();
  resetPrompt();
  deleteMode_ = 0;
  setCursor(CursorShape::Arrow);
  // A design being read holds no probe or generator in hand and is drawn whole once read:
  // drawing everything again after each of its records would make a record cost more the more
  // the file has placed before it.
  if (loading_ != 0 && probeDrag_ == 0 && generatorDrag_ == 0) return;
  endProbeDrag();
  endGeneratorDrag();
}

// Ends either mode without a drop: a moved module goes back to its start, while a module held for
// placing is deleted if nothing refers to it.
int QXCA217::endPlaceOrMove() {
  if (temporary_ != nullptr && temporary_->getFlagB() != 0) {
    // Drawing the exclusive-or image a second time at the same place removes it, so this must
    // happen before the position is changed below.
    layoutAndDrawCircuit(*temporary_, 0);
    temporary_->clearFlagB();
  }
  // Read before moveMode_ is cleared, since it decides below between putting back and deleting.
  const bool moving = moveMode_ != 0;
  placeMode_ = 0;
  moveMode_ = 0;
  buttonDown_ = 0;
  if (temporary_ == nullptr) return 0;

  Circuit* circuit = temporary_;
  temporary_ = nullptr;
  if (moving) {
    // A move that ends without a drop puts the module back where it was, wires and all.
    circuit->setPosition(moveStartPosition_.x, moveStartPosition_.y, 0.0f);
    circuit->setOrigin(moveStartColumn_, moveStartRow_);
    circuit->deselect();
    circuit->clearFlagA();
    // Position and origin are restored even without a canvas; only the zone marks and the drawing
    // need one.
    if (canvas_ != nullptr) {
      const DevicePoint p = canvas_->worldToDevice(moveStartPosition_.x, moveStartPosition_.y);
      markZones(p.x, p.y, *circuit, true);
      layoutAndDrawCircuit(*circuit, 3);
    }
  } else {
    deleteCircuitIfUnreferenced(circuit);
  }
  return 0;
}

// --- finders ---

cell* QXCA217::findCellAt(int column, int row) const {
  for (const auto& c : cells_) {
    if (c->getCellX() == column && c->getCellY() == row) return c.get();
  }
  return nullptr;
}

// Compares origins alone. A module at origin (3, 4) that also uses offset (1, 0) is not found here
// for cell (4, 4), but findCircuitUsingCell does find it.
Circuit* QXCA217::findCircuitByOrigin(int column, int row) const {
  for (Circuit* c : circuits_) {
    if (c->getOriginX() == column && c->getOriginY() == row) return c;
  }
  return nullptr;
}

Circuit* QXCA217::findCircuitUsingCell(int column, int row) const {
  for (Circuit* c : circuits_) {
    for (int i = 0; i < c->getUsedCellCount(); ++i) {
      if (c->getOriginX() + c->getUsedCellX(i) == column &&
          c->getOriginY() + c->getUsedCellY(i) == row) {
        return c;
      }
    }
  }
  return nullptr;
}

// Compares squared distances in device pixels and has no upper limit, so a point far off the chip
// still gets a marker. On a tie the earlier marker wins. Null means no canvas or no markers.
ZoneMarker* QXCA217::nearestZoneMarker(int x, int y) const {
  if (canvas_ == nullptr) return nullptr;
  ZoneMarker* nearest = nullptr;
  long long best = 0;
  for (const auto& marker : zoneMarkers_) {
    const DevicePoint p = canvas_->worldToDevice(marker->getX(), marker->getY());
    // Widened before subtracting: a distance of 50000 pixels squares to 2500000000, which no
    // longer fits a 32-bit int.
    const long long dx = static_cast<long long>(p.x) - x;
    const long long dy = static_cast<long long>(p.y) - y;
    const long long d = dx * dx + dy * dy;
    if (nearest == nullptr || d < best) {
      nearest = marker.get();
      best = d;
    }
  }
  return nearest;
}

ZoneMarker* QXCA217::zoneMarkerAt(int column, int row) const {
  for (const auto& marker : zoneMarkers_) {
    if (marker->getOriginX() == column && marker->getOriginY() == row) return marker.get();
  }
  return nullptr;
}

// Turns a device point into the cell of its nearest marker. On false, column and row are left as
// they were.
bool QXCA217::referenceCell(int x, int y, int& column, int& row) const {
  const ZoneMarker* marker = nearestZoneMarker(x, y);
  if (marker == nullptr) return false;
  column = marker->getOriginX();
  row = marker->getOriginY();
  return true;
}

// --- placement checks ---

int QXCA217::fitsOnChip(int x, int y, const Circuit& circuit) const {
  int column = 0;
  int row = 0;
  if (!referenceCell(x, y, column, row)) return 0;
  for (int i = 0; i < circuit.getUsedCellCount(); ++i) {
    const int c = column + circuit.getUsedCellX(i);
    const int r = row + circuit.getUsedCellY(i);
    // Cells count from 1. On a chip of 8 columns, a module at column 8 with cell offsets 0 and 1
    // needs columns 8 and 9 and is refused.
    if (c < 1 || c > variant_->columns || r < 1 || r > variant_->rows) return 0;
  }
  return 1;
}

int QXCA217::overlapsOtherCircuit(int x, int y, const Circuit& circuit) const {
  int column = 0;
  int row = 0;
  // Without a marker the answer is 0, which does not mean that the place is free. placementAllowed
  // asks fitsOnChip first, and that refuses the same case.
  if (!referenceCell(x, y, column, row)) return 0;
  for (const Circuit* other : circuits_) {
    // A module being moved is still in circuits_, so without this it would collide with its own
    // old place.
    if (moveMode_ != 0 && other->getSerial() == circuit.getSerial()) continue;
    // Needs no canvas check, because referenceCell has already failed above if there is none.
    const DevicePoint p = canvas_->worldToDevice(other->getX(), other->getY());
    int otherColumn = 0;
    int otherRow = 0;
    if (!referenceCell(p.x, p.y, otherColumn, otherRow)) continue;
    for (int i = 0; i < circuit.getUsedCellCount(); ++i) {
      for (int j = 0; j < other->getUsedCellCount(); ++j) {
        if (column + circuit.getUsedCellX(i) == otherColumn + other->getUsedCellX(j) &&
            row + circuit.getUsedCellY(i) == otherRow + other->getUsedCellY(j)) {
          return 1;
        }
      }
    }
  }
  return 0;
}

void QXCA217::highlightZones(int x, int y, const Circuit& circuit) {
  markZones(x, y, circuit, true);
}

void QXCA217::unhighlightZones(int x, int y, const Circuit& circuit) {
  markZones(x, y, circuit, false);
}

// Takes device coordinates, not cells. Cells without a marker are skipped, so a module hanging
// over the edge marks the part that is on the chip.
void QXCA217::markZones(int x, int y, const Circuit& circuit, bool used) {
  int column = 0;
  int row = 0;
  if (!referenceCell(x, y, column, row)) return;
  for (int i = 0; i < circuit.getUsedCellCount(); ++i) {
    const int c = column + circuit.getUsedCellX(i);
    const int r = row + circuit.getUsedCellY(i);
    ZoneMarker* marker = zoneMarkerAt(c, r);
    if (marker == nullptr) continue;
    if (used) {
      marker->select();
    } else {
      // A cell another module covers stays marked.
      const Circuit* owner = findCircuitUsingCell(c, r);
      // An owner with the same serial is the module itself, so its own cells are released while
      // those of other modules keep their mark.
      if (owner == nullptr || owner->getSerial() == circuit.getSerial()) marker->deselect();
    }
    marker->draw();
  }
}

}  // namespace quor
