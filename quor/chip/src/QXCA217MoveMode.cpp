// Move mode: a press with no mode picks up what lies under the pointer (a probe, a generator or a
// placed IPmodule, or with Ctrl a copy of a module); the release drops a moved module.

#include <algorithm>
#include <memory>

#include "quor/chip/QXCA217.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/ZoneMarker.h"
#include "quor/sim/oProbe.h"
#include "quor/sim/sProbe.h"

namespace quor {

void QXCA217::LBDNoMode(int x, int y) {
  if (canvas_ == nullptr) return;
  if (ctrlDown_ != 0) {
    beginCtrlCopy(x, y);
    return;
  }
  const WorldPoint world = canvas_->deviceToWorld(x, y);
  switch (pickObjectAt(x, y)) {
    case 1: {
      oProbe& probe = *draggedProbe_;
      // The glyph drawn on the chip goes; its drag image follows the pointer from here.
      probe.drawOffset(0.0f, 0.0f, rop3::SrcInvert);
      probes_.erase(std::remove(probes_.begin(), probes_.end(), &probe), probes_.end());
      probeDrag_ = 1;
      probeDragOffset_ = {probe.getX() - world.x, probe.getY() - world.y};
      probe.setPosition(world.x, world.y, 0.0f);
      probe.drawOffset(probeDragOffset_.width, probeDragOffset_.height, rop3::SrcInvert);
      break;
    }
    case 3: {
      auto it = std::find_if(generators_.begin(), generators_.end(),
                             [&](const auto& g) { return g.get() == currentGenerator_; });
      if (it == generators_.end()) break;
      draggedGenerator_ = std::move(*it);
      generators_.erase(it);
      sProbe& generator = *draggedGenerator_;
      generator.drawOffset(0.0f, 0.0f, rop3::SrcInvert);
      generatorDrag_ = 1;
      generatorDragOffset_ = {generator.getX() - world.x, generator.getY() - world.y};
      generator.setPosition(world.x, world.y, 0.0f);
      generator.drawOffset(generatorDragOffset_.width, generatorDragOffset_.height,
                           rop3::SrcInvert);
      break;
    }
    case 2: {
      Circuit& c = *temporary_;
      moveStartPosition_ = {c.getX(), c.getY()};
      moveStartColumn_ = c.getOriginX();
      moveStartRow_ = c.getOriginY();
      const DevicePoint p = canvas_->worldToDevice(c.getX(), c.getY());
      grabOffset_ = {p.x - x, p.y - y};
      moveMode_ = 1;
      // From here on the module is an exclusive-or image over the chip.
      c.setFlagB();
      layoutAndDrawCircuit(c, 0);
      markZones(p.x, p.y, c, false);
      layoutAndDrawCircuit(c, 0);
      break;
    }
    default:
      break;
  }
}

void QXCA217::LBUMoveMode(int x, int y) {
  if (temporary_ == nullptr || canvas_ == nullptr) {
    endPlaceOrMove();
    return;
  }
  Circuit& moved = *temporary_;
  const int px = x + grabOffset_.x;
  const int py = y + grabOffset_.y;
  const ZoneMarker* marker = nearestZoneMarker(px, py);
  if (marker == nullptr || !placementAllowed(px, py, moved)) {
    // Refused: back where it came from, wires kept, nothing recorded.
    endPlaceOrMove();
    return;
  }
  if (moved.getFlagB() != 0) layoutAndDrawCircuit(moved, 0);
  moved.clearFlagB();
  moved.clearFlagA();
  moved.deselect();
  const int column = marker->getOriginX();
  const int row = marker->getOriginY();
  if (column == moveStartColumn_ && row == moveStartRow_) {
    // Onto its own cell: exactly where it was, wires and all.
    moved.setPosition(moveStartPosition_.x, moveStartPosition_.y, 0.0f);
    const DevicePoint p = canvas_->worldToDevice(moveStartPosition_.x, moveStartPosition_.y);
    markZones(p.x, p.y, moved, true);
    layoutAndDrawCircuit(moved, 3);
  } else {
    // The original leaves the design at its old place (so that undo puts it back there), and a
    // copy without wires takes the new cell, all as one group of the history.
    moved.setPosition(moveStartPosition_.x, moveStartPosition_.y, 0.0f);
    moved.setOrigin(moveStartColumn_, moveStartRow_);
    auto copy = std::make_unique<Circuit>(moved);
    copy->setSerial(nextInstanceNumber());
    ++groupCounter_;
    groupFlag_ = 1;
    deleteCircuitWires(moved);
    // The pick-up drew the module at its old cell, and so did taking its wires off; it no longer
    // stands there: it is erased as a deletion erases it, and what it covered is drawn again.
    layoutAndDrawCircuit(moved, 1);
    const DevicePoint old = canvas_->worldToDevice(moveStartPosition_.x, moveStartPosition_.y);
    markZones(old.x, old.y, moved, false);
    drawGlobalWires();
    removeCircuit(moved);
    Circuit& placed = store_.adopt(std::move(copy));
    circuits_.push_back(&placed);
    HistoryEntry entry;
    entry.kind = HistoryEntry::IPmodule;
    entry.circuit = &placed;
    recordHistory(entry);
    placed.setPosition(marker->getX(), marker->getY(), 0.0f);
    placed.setOrigin(column, row);
    markZones(px, py, placed, true);
    placed.deselect();
    layoutAndDrawCircuit(placed, 3);
    temporary_ = nullptr;
    deleteCircuitIfUnreferenced(&moved);
    groupFlag_ = 0;
    ui_->setModified(true);
  }
  placeMode_ = 0;
  moveMode_ = 0;
  buttonDown_ = 0;
  temporary_ = nullptr;
  drawOscilloscopeProbes();
  drawSignalGenerators();
}

}  // namespace quor
