// Delete mode: a click switches an I/O cell element, or deletes the probe, generator, IPmodule or
// wire under the pointer. Picking at a point and deleting an object are apart, so that undo can
// delete the very object an entry names.

#include <algorithm>

#include "quor/chip/QXCA217.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/sim/oProbe.h"
#include "quor/sim/sProbe.h"

namespace quor {

void QXCA217::LBUDeleteMode(int x, int y) {
  if (canvas_ == nullptr) return;
  if (toggleIOCellElement(x, y, 0, 0) != nullptr) {
    toggleIOCellElement(x, y, 1, 1);
    return;
  }
  switch (pickObjectAt(x, y)) {
    case 1: {
      // It leaves as a drag ends: its glyph erased, its channel off. The node it sat on shows
      // no probe any more.
      oProbe& probe = *draggedProbe_;
      std::erase(probes_, &probe);
      unhighlightNode(probe.getContact());
      probeDrag_ = 1;
      probeDragOffset_ = {};
      endProbeDrag();
      return;
    }
    case 3: {
      auto it = std::find_if(generators_.begin(), generators_.end(),
                             [&](const auto& g) { return g.get() == currentGenerator_; });
      currentGenerator_ = nullptr;
      if (it == generators_.end()) return;
      // The same for a generator: the drag's end erases its glyph and deletes it.
      draggedGenerator_ = std::move(*it);
      generators_.erase(it);
      unhighlightNode(draggedGenerator_->getContact());
      generatorDrag_ = 1;
      generatorDragOffset_ = {};
      endGeneratorDrag();
      return;
    }
    case 2:
      deleteCircuit(*temporary_);
      return;
    default:
      if (deleteWireAt(x, y) != 0) drawGlobalWires();
      return;
  }
}

void QXCA217::deleteCircuit(Circuit& circuit) {
  if (std::find(circuits_.begin(), circuits_.end(), &circuit) == circuits_.end()) return;
  ++groupCounter_;
  groupFlag_ = 1;
  const int wiresDeleted = deleteCircuitWires(circuit);
  if (canvas_ != nullptr) {
    layoutAndDrawCircuit(circuit, 1);
    const DevicePoint p = canvas_->worldToDevice(circuit.getX(), circuit.getY());
    markZones(p.x, p.y, circuit, false);
  }
  if (wiresDeleted == 0) {
    groupFlag_ = 0;
    --groupCounter_;
  }
  circuit.clearFlagA();
  circuit.deselect();
  if (removeCircuit(circuit) != 0) ui_->setModified(true);
  if (temporary_ == &circuit) temporary_ = nullptr;
  groupFlag_ = 0;
  drawGlobalWires();
}

}  // namespace quor
