// Undo and redo: each entry names the object an edit added or removed, and applying it replays
// the ordinary editing operation on that very object, so the placement and connection rules hold
// for the replay too.

#include <algorithm>

#include "quor/chip/QXCA217.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/IOCellBase.h"
#include "quor/model/placed/Wire.h"

namespace quor {
namespace {

DevicePoint rectCentre(const DeviceRect& r) {
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace

void QXCA217::undo() { replayHistory(history_, redo_); }

void QXCA217::redo() { replayHistory(redo_, history_); }

void QXCA217::replayHistory(std::vector<HistoryEntry>& from, std::vector<HistoryEntry>& to) {
  const int wasWire = wireMode_;
  const int wasDelete = deleteMode_;
  busy_ = 1;
  if (!from.empty() && from.back().loaded == 0) {
    const int group = from.back().group;
    while (!from.empty() && from.back().group == group) {
      // The entry joins the other list first, so that the object it names counts as referenced
      // while the replay runs.
      to.push_back(from.back());
      from.pop_back();
      applyHistoryEntry(to.back());
      if (group == 0) break;
    }
  }
  busy_ = 0;
  redrawWireLayers();
  if (wasDelete != 0) enterDeleteMode();
  if (wasWire != 0) enterWireMode();
}

void QXCA217::applyHistoryEntry(HistoryEntry& entry) {
  const bool inDesign = entry.removed == 0;
  switch (entry.kind) {
    case HistoryEntry::WireEdit:
      if (entry.wire == nullptr) break;
      if (inDesign) {
        cancelMode();
        deleteWire(*entry.wire);
        drawGlobalWires();
      } else {
        replaceWire(*entry.wire);
      }
      break;
    case HistoryEntry::IPmodule:
      if (entry.circuit == nullptr) break;
      if (inDesign) {
        cancelMode();
        deleteCircuit(*entry.circuit);
      } else {
        replaceCircuit(*entry.circuit);
      }
      break;
    case HistoryEntry::Toggle:
      retoggle(entry);
      break;
    default:
      break;
  }
  entry.removed = inDesign ? 1 : 0;
}

void QXCA217::replaceCircuit(Circuit& circuit) {
  if (std::find(circuits_.begin(), circuits_.end(), &circuit) != circuits_.end()) return;
  if (canvas_ == nullptr) return;
  cancelMode();
  if (temporary_ != nullptr) {
    showError("ERROR", "We should never get here!  Send test case to SW group.");
    Circuit* leftover = temporary_;
    temporary_ = nullptr;
    deleteCircuitIfUnreferenced(leftover);
  }
  // Back through the place path, at the cell it left.
  const DevicePoint p = canvas_->worldToDevice(circuit.getX(), circuit.getY());
  temporary_ = &circuit;
  placeMode_ = 1;
  replay_ = 1;
  circuit.select();
  circuit.clearFlagA();
  layoutAndDrawCircuit(circuit, 0);
  circuit.setFlagB();
  onLButtonDown(0, p.x, p.y);
  onLButtonUp(0, p.x, p.y);
  cancelMode();
  replay_ = 0;
}

DevicePoint QXCA217::endPoint(const PickedNode& end) const {
  if (end.kind == NodePort && end.circuit != nullptr) return end.circuit->getPortCentre(end.port);
  if (end.kind == NodeIOCell && end.ioCell != nullptr) return end.ioCell->getPinPoint(end.port);
  if (end.kind == NodeGlobalWire && end.junction != 0 && end.wireA != nullptr &&
      end.wireB != nullptr) {
    const WorldPoint p = end.wireA->crossingPoint(*end.wireB);
    return canvas_->worldToDevice(p.x, p.y);
  }
  return canvas_->worldToDevice(end.worldPoint.x, end.worldPoint.y);
}

void QXCA217::replaceWire(Wire& wire) {
  if (std::find(wires_.begin(), wires_.end(), &wire) != wires_.end()) return;
  if (canvas_ == nullptr) return;
  // Each end is picked again on the object its record names, wherever that is drawn now.
  const DevicePoint a = endPoint(wire.getEndA());
  const DevicePoint b = endPoint(wire.getEndB());
  cancelMode();
  replayWire_ = &wire;
  wireMode_ = 1;
  replay_ = 1;
  LBDWireMode(a.x, a.y);
  LBUWireMode(b.x, b.y);
  cancelMode();
  replay_ = 0;
  replayWire_ = nullptr;
}

void QXCA217::retoggle(const HistoryEntry& entry) {
  IOCellBase* io = entry.ioCell;
  if (io == nullptr || canvas_ == nullptr) {
    toggleIOCellElement(entry.x, entry.y, entry.toggleArg, entry.redrawArg);
    return;
  }
  // The element is found by identity: zoom and scroll may have moved its click area.
  if ((entry.elements & HistoryEntry::ElementA) != 0) {
    const DevicePoint p = rectCentre(io->getRectA());
    toggleIOCellElement(p.x, p.y, 1, 1);
  }
  if ((entry.elements & HistoryEntry::ElementB) != 0) {
    const DevicePoint p = rectCentre(io->getRectB());
    toggleIOCellElement(p.x, p.y, 1, 1);
  }
}

}  // namespace quor
