/*
 * Keeps two stacks of edits and replays them for undo and redo. An edit enters through
 * recordHistory, which drops the redo stack; a replay moves entries from one stack to the other
 * and flips each one between in the design and removed. Replays go through the ordinary delete,
 * place, wire and toggle paths, with busy_ set so that those paths record nothing new. Entries
 * point at circuits and wires that may have left the design, and the names() queries tell whether
 * a stack still refers to such an object.
 */
#include "quor/chip/ChipHistory.h"

#include <algorithm>

#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEdits.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipParts.h"
#include "quor/chip/ChipPicking.h"
#include "quor/chip/EditDispatcher.h"
#include "quor/chip/modes/PlaceMode.h"
#include "quor/chip/modes/WireMode.h"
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

ChipHistory::ChipHistory(ChipParts& parts) : parts_(parts) {}

ChipHistory::~ChipHistory() = default;

void ChipHistory::recordHistory(HistoryEntry entry) {
  // Edits made by a replay arrive here as well. Recording them would add duplicates and clear the
  // redo stack in the middle of a redo.
  if (busy_ != 0) return;
  entry.loaded = parts_.design.loading() ? 1 : 0;
  if (groupFlag_ != 0) {
    entry.grouped = 1;
    entry.group = groupCounter_;
  }
  history_.push_back(entry);
  clearRedo();
}

void ChipHistory::clearRedo() {
  // The entries leave redo_ before the delete calls, so names() no longer counts them as
  // references to the objects being tested.
  const std::vector<HistoryEntry> dropped = std::move(redo_);
  redo_.clear();
  for (const HistoryEntry& entry : dropped) {
    parts_.design.deleteCircuitIfUnreferenced(entry.circuit);
    parts_.design.deleteWireIfUnreferenced(entry.wire);
  }
}

// Entries recorded until closeGroup share this number and are replayed as one step.
void ChipHistory::openGroup() {
  ++groupCounter_;
  groupFlag_ = 1;
}

// Gives the number back for the next openGroup. This suits a group without recorded entries, since
// entries holding the number would merge with the next group when replayed.
void ChipHistory::dropGroup() {
  groupFlag_ = 0;
  --groupCounter_;
}

void ChipHistory::closeGroup() { groupFlag_ = 0; }

bool ChipHistory::names(const Circuit* circuit) const {
  auto named = [circuit](const HistoryEntry& e) { return e.circuit == circuit; };
  return std::any_of(history_.begin(), history_.end(), named) ||
         std::any_of(redo_.begin(), redo_.end(), named);
}

bool ChipHistory::names(const Wire* wire) const {
  // A wire being put back counts as named for the whole replay, whatever the two stacks hold.
  if (wire == replayWire_) return true;
  auto named = [wire](const HistoryEntry& e) { return e.wire == wire; };
  return std::any_of(history_.begin(), history_.end(), named) ||
         std::any_of(redo_.begin(), redo_.end(), named);
}

void ChipHistory::undo() { replayHistory(history_, redo_); }

void ChipHistory::redo() { replayHistory(redo_, history_); }

void ChipHistory::moveNewestToRedo() {
  if (history_.empty()) return;
  redo_.push_back(history_.back());
  history_.pop_back();
}

void ChipHistory::replayHistory(std::vector<HistoryEntry>& from, std::vector<HistoryEntry>& to) {
  EditDispatcher& modes = parts_.modes;
  // The modes are noted first because replaying an entry can cancel the current mode; they are
  // entered again at the end.
  const bool wasWire = modes.isWiring();
  const bool wasDelete = modes.isDeleting();
  busy_ = 1;
  // An entry recorded while a design was loading stops the replay, so undo does not go back past
  // the load.
  if (!from.empty() && from.back().loaded == 0) {
    const int group = from.back().group;
    // Neighbouring entries with the same number go together: with groups 4, 7, 7 on the stack, one
    // undo takes both 7s and leaves the 4. Group 0 marks single edits, so that case ends after one
    // entry even if more zeros follow.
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
  parts_.edits.redrawWireLayers();
  if (wasDelete) modes.enterDeleteMode();
  if (wasWire) modes.enterWireMode();
}

void ChipHistory::applyHistoryEntry(HistoryEntry& entry) {
  // The flag tells which way to go, so undo and redo share this code. A placed circuit has removed
  // at 0: undo deletes it and sets 1, then redo puts it back and sets 0.
  const bool inDesign = entry.removed == 0;
  switch (entry.kind) {
    case HistoryEntry::WireEdit:
      if (entry.wire == nullptr) break;
      if (inDesign) {
        parts_.modes.cancel();
        parts_.edits.deleteWire(*entry.wire);
      } else {
        replaceWire(*entry.wire);
      }
      break;
    case HistoryEntry::IPmodule:
      if (entry.circuit == nullptr) break;
      if (inDesign) {
        parts_.modes.cancel();
        parts_.edits.deleteCircuit(*entry.circuit);
      } else {
        replaceCircuit(*entry.circuit);
      }
      break;
    case HistoryEntry::Toggle:
      // A toggle is its own inverse, so the same call serves both directions.
      retoggle(entry);
      break;
    default:
      break;
  }
  entry.removed = inDesign ? 1 : 0;
}

void ChipHistory::replaceCircuit(Circuit& circuit) {
  ChipDesign& design = parts_.design;
  EditDispatcher& modes = parts_.modes;
  const auto& circuits = design.circuits();
  // A circuit that is already in the design is left alone; placing it again would list it twice.
  if (std::find(circuits.begin(), circuits.end(), &circuit) != circuits.end()) return;
  CCanvas* canvas = parts_.env.canvas();
  if (canvas == nullptr) return;
  modes.cancel();
  // The place path works on the temporary circuit, so one still held there has to be let go before
  // this circuit takes the slot.
  if (Circuit* leftover = design.temporaryCircuit()) {
    parts_.env.showError("ERROR", "We should never get here!  Send test case to SW group.");
    design.setTemporaryCircuit(nullptr);
    design.deleteCircuitIfUnreferenced(leftover);
  }
  // Back through the place path, at the cell it left: dropped where it stands, whatever offset
  // the last move grabbed a module at.
  const DevicePoint p = canvas->worldToDevice(circuit.getX(), circuit.getY());
  design.setTemporaryCircuit(&circuit);
  modes.setGrabOffset({});
  modes.switchTo(modes.place());
  circuit.select();
  circuit.clearFlagA();
  design.layoutAndDrawCircuit(circuit, 0);
  circuit.setFlagB();
  // Press and release use the same point, so the circuit is dropped without being moved.
  modes.press(false, p.x, p.y);
  modes.release(p.x, p.y);
  modes.cancel();
}

DevicePoint ChipHistory::endPoint(const PickedNode& end) const {
  // The canvas is used without a test here; replaceWire checks it before asking for an end point.
  const CCanvas& canvas = *parts_.env.canvas();
  if (end.kind == NodePort && end.circuit != nullptr) return end.circuit->getPortCentre(end.port);
  if (end.kind == NodeIOCell && end.ioCell != nullptr) return end.ioCell->getPinPoint(end.port);
  if (end.kind == NodeGlobalWire && end.junction != 0 && end.wireA != nullptr &&
      end.wireB != nullptr) {
    // A junction has no position of its own and is found where its two wires cross.
    const WorldPoint p = end.wireA->crossingPoint(*end.wireB);
    return canvas.worldToDevice(p.x, p.y);
  }
  return canvas.worldToDevice(end.worldPoint.x, end.worldPoint.y);
}

void ChipHistory::replaceWire(Wire& wire) {
  const auto& wires = parts_.design.wires();
  if (std::find(wires.begin(), wires.end(), &wire) != wires.end()) return;
  if (parts_.env.canvas() == nullptr) return;
  EditDispatcher& modes = parts_.modes;
  // Each end is picked again on the object its record names, wherever that is drawn now.
  const DevicePoint a = endPoint(wire.getEndA());
  const DevicePoint b = endPoint(wire.getEndB());
  modes.cancel();
  // Set before wire mode starts and cleared after the cancel, so names() protects the wire through
  // the whole gesture.
  replayWire_ = &wire;
  modes.switchTo(modes.wire());
  modes.wire().LBDWireMode(a.x, a.y);
  modes.wire().LBUWireMode(b.x, b.y);
  modes.cancel();
  replayWire_ = nullptr;
}

void ChipHistory::retoggle(const HistoryEntry& entry) {
  IOCellBase* io = entry.ioCell;
  ChipPicking& picking = parts_.picking;
  // Without a cell or a canvas there is no rectangle to aim at, so the recorded click position and
  // arguments are used again.
  if (io == nullptr || parts_.env.canvas() == nullptr) {
    picking.toggleIOCellElement(entry.x, entry.y, entry.toggleArg, entry.redrawArg);
    return;
  }
  // The element is found by identity: zoom and scroll may have moved its click area.
  if ((entry.elements & HistoryEntry::ElementA) != 0) {
    const DevicePoint p = rectCentre(io->getRectA());
    picking.toggleIOCellElement(p.x, p.y, 1, 1);
  }
  if ((entry.elements & HistoryEntry::ElementB) != 0) {
    const DevicePoint p = rectCentre(io->getRectB());
    picking.toggleIOCellElement(p.x, p.y, 1, 1);
  }
}

}  // namespace quor
