// Wire mode: the press picks the start node and shows the rubber band, the release (or the second
// click) picks the end node and makes the wire when the connection rules allow it.

#include <memory>

#include "quor/chip/QXCA217.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/IOCell.h"
#include "quor/model/placed/Wire.h"
#include "quor/model/placed/rectContains.h"

namespace quor {
namespace {

// Which of an I/O cell's two elements a toggle record's point lies on: 1 A, 2 B, 0 neither.
int elementAt(const PickedNode& node) {
  if (node.result != 3 || node.ioCell == nullptr) return 0;
  const DevicePoint p = node.devicePoint;
  if (rectContains(node.ioCell->getRectA(), p.x, p.y)) return 1;
  if (rectContains(node.ioCell->getRectB(), p.x, p.y)) return 2;
  return 0;
}

}  // namespace

void QXCA217::LBDWireMode(int x, int y) {
  startNode_ = pickNodeHighlight(x, y, 1, 1);
  if (startNode_.result != 1) {
    wirePending_ = 0;
    wireClick_ = 0;
  } else {
    if (startNode_.junction != 0) {
      // Shows whether the junction takes a wire; nothing is linked yet.
      PickedNode self = startNode_;
      checkConnection(startNode_, self, 0);
      wireClick_ = 0;
    }
    drawRubberBand({x, y}, {x, y});
    wirePending_ = 1;
  }
  wireStart_ = {x, y};
  lastPoint_ = {x, y};
}

int QXCA217::LBUWireMode(int x, int y) {
  endNode_ = pickNodeHighlight(x, y, 0, 1);
  unhighlightNode(startNode_);
  unhighlightNode(endNode_);
  const int allowed = checkConnection(startNode_, endNode_, 1);
  const bool exists = wireExists(startNode_, endNode_);
  if (allowed != 0 && !exists) {
    eraseRubberBand(wireStart_, lastPoint_);
    for (const PickedNode* node : {&startNode_, &endNode_}) {
      if (node->kind == NodePort && node->circuit != nullptr)
        layoutAndDrawCircuit(*node->circuit, 3);
    }
    Wire* wire = nullptr;
    if (replay_ != 0 && replayWire_ != nullptr) {
      wire = replayWire_;
      wire->deselect();
    } else {
      wire = &store_.adopt(std::make_unique<Wire>(*canvas_, startNode_.worldPoint.x,
                                                  startNode_.worldPoint.y, endNode_.worldPoint.x,
                                                  endNode_.worldPoint.y, startNode_, endNode_));
    }
    wires_.push_back(wire);
    HistoryEntry entry;
    entry.kind = HistoryEntry::WireEdit;
    entry.wire = wire;
    recordHistory(entry);
    if (allowed == 2) setNetMarked(startNode_, 1);
    redrawNode(startNode_);
    redrawNode(endNode_);
    wire->draw();
    for (const PickedNode* node : {&startNode_, &endNode_}) {
      if (node->kind != NodeIOCell) continue;
      if (node->ioCell != nullptr) drawIOCellPins(*node->ioCell, 2);
    }
    wirePending_ = 0;
    ui_->setModified(true);
    if (variant_->editCues) playSound("quordata/Place.wav");
    return 1;
  }
  if (allowed != 0) {
    nodeRemoveLink(startNode_);
    nodeRemoveLink(endNode_);
  }
  eraseRubberBand(wireStart_, lastPoint_);
  wirePending_ = 0;
  unhighlightNode(startNode_);
  unhighlightNode(endNode_);
  redrawNode(startNode_);
  redrawNode(endNode_);
  if (startNode_.result != 3 && endNode_.result != 3) {
    pickNodeUnhighlight(wireStart_.x, wireStart_.y, 0, 1);
    pickNodeUnhighlight(lastPoint_.x, lastPoint_.y, 0, 1);
    if (variant_->editCues) playSound("quordata/Error.wav");
    return 0;
  }
  const int element = elementAt(startNode_);
  if (element != 0 && startNode_.ioCell == endNode_.ioCell && element == elementAt(endNode_)) {
    // The press already switched the element the release is on.
    pickNodeHighlight(wireStart_.x, wireStart_.y, 0, 1);
    ui_->setModified(true);
    if (variant_->editCues) playSound("quordata/Place.wav");
    return 1;
  }
  pickNodeUnhighlight(lastPoint_.x, lastPoint_.y, 0, 1);
  pickNodeUnhighlight(wireStart_.x, wireStart_.y, 0, 1);
  if (variant_->editCues) playSound("quordata/Error.wav");
  return 0;
}

}  // namespace quor
