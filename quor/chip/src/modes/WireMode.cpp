/*
 * Draws wires between two nodes, either by dragging or by two clicks, with an exclusive-or rubber
 * band in between. A press picks the start node, moves redraw the band and highlight nodes that
 * would accept the wire, and the final release checks the connection and creates the wire. click_
 * tells whether a release ends the wire, pending_ whether a start node is waiting for its end, and
 * bandVisible_ whether a band must be erased. The band has to be off the screen before anything
 * beneath it is redrawn.
 */
#include "quor/chip/modes/WireMode.h"

#include <cstdlib>
#include <memory>

#include "../chipPrompts.h"
#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEdits.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipHistory.h"
#include "quor/chip/ChipLayout.h"
#include "quor/chip/ChipNets.h"
#include "quor/chip/ChipPicking.h"
#include "quor/chip/EditDispatcher.h"
#include "quor/chip/HistoryEntry.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/canvas/FramePort.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/IOCellBase.h"
#include "quor/model/placed/Wire.h"
#include "quor/model/placed/rectContains.h"

namespace quor {
namespace {

// A press and release count as a drag only beyond this many pixels in x and in y.
constexpr int DragSlop = 3;

// Which of an I/O cell's two elements a toggle record's point lies on: 1 A, 2 B, 0 neither.
int elementAt(const PickedNode& node) {
  if (node.result != 3 || node.ioCell == nullptr) return 0;
  const DevicePoint p = node.devicePoint;
  // Element A is tested first, so a point inside both rectangles counts as A.
  if (rectContains(node.ioCell->getRectA(), p.x, p.y)) return 1;
  if (rectContains(node.ioCell->getRectB(), p.x, p.y)) return 2;
  return 0;
}

}  // namespace

void WireMode::enter() {
  setStatusText(WirePrompt);
  parts_.env.setCursor(CursorShape::Wire);
}

const char* WireMode::prompt() const { return WirePrompt; }

void BufferSwitchMode::enter() {
  setStatusText(BufferSwitchPrompt);
  parts_.env.setCursor(CursorShape::Wire);
}

const char* BufferSwitchMode::prompt() const { return BufferSwitchPrompt; }

// After a first click click_ stays 1 and the release is ignored, leaving the band on the pointer.
// LBDWireMode sets it back to 0 when there is no start node to wire from or the node is a
// junction, so that release is handled at once.
bool WireMode::press(int x, int y) {
  if (click_ == 0) {
    click_ = 1;
    LBDWireMode(x, y);
  } else {
    // The second click of a wire drawn by clicks: its release ends the wire.
    click_ = 0;
  }
  return true;
}

bool WireMode::move(int x, int y) {
  updateRubberBand(x, y);
  // Both distances must exceed the slop: from (100, 100), a move to (104, 104) is a drag, but
  // (140, 103) is not and still counts as a click.
  if (parts_.modes.buttonDown() && std::abs(x - start_.x) > DragSlop &&
      std::abs(y - start_.y) > DragSlop) {
    click_ = 0;
  }
  updateRubberBand(x, y);
  return true;
}

bool WireMode::release(int x, int y) {
  if (click_ == 0) LBUWireMode(x, y);
  return true;
}

void WireMode::LBDWireMode(int x, int y) {
  // This pick also switches an I/O cell element under the press; LBUWireMode counts on that when
  // the release is on the same element.
  startNode_ = parts_.picking.pickNodeHighlight(x, y, 1, 1);
  if (startNode_.result != 1) {
    pending_ = 0;
    click_ = 0;
  } else {
    if (startNode_.junction != 0) {
      // Shows whether the junction takes a wire; nothing is linked yet.
      PickedNode self = startNode_;
      parts_.nets.checkConnection(startNode_, self, 0);
      click_ = 0;
    }
    drawRubberBand({x, y}, {x, y});
    pending_ = 1;
  }
  start_ = {x, y};
  parts_.modes.setLastPoint({x, y});
}

// Returns 1 when a wire was made or an I/O cell element was switched, 0 when the release came to
// nothing.
int WireMode::LBUWireMode(int x, int y) {
  ChipPicking& picking = parts_.picking;
  ChipNets& nets = parts_.nets;
  ChipEnv& env = parts_.env;
  const DevicePoint last = parts_.modes.lastPoint();
  // The band goes first: what the picks below draw would cover parts of it.
  eraseRubberBand(start_, last);
  endNode_ = picking.pickNodeHighlight(x, y, 0, 1);
  picking.unhighlightNode(startNode_);
  picking.unhighlightNode(endNode_);
  const int allowed = nets.checkConnection(startNode_, endNode_, 1);
  const bool exists = nets.wireExists(startNode_, endNode_);
  if (allowed != 0 && !exists) {
    for (const PickedNode* node : {&startNode_, &endNode_}) {
      if (node->kind == NodePort && node->circuit != nullptr)
        parts_.design.layoutAndDrawCircuit(*node->circuit, 3);
    }
    // The wire's ends do not depend on the zoom and scroll it was drawn at.
    startNode_.worldPoint = picking.filePoint(startNode_);
    endNode_.worldPoint = picking.filePoint(endNode_);
    // A wire handed back by the history is used again as the same object; only a new wire is
    // adopted by the store.
    Wire* wire = parts_.history != nullptr ? parts_.history->replayWire() : nullptr;
    if (wire != nullptr) {
      wire->deselect();
    } else {
      wire = &parts_.design.store().adopt(std::make_unique<Wire>(
          *env.canvas(), startNode_.worldPoint.x, startNode_.worldPoint.y, endNode_.worldPoint.x,
          endNode_.worldPoint.y, startNode_, endNode_));
    }
    parts_.design.wires().push_back(wire);
    HistoryEntry entry;
    entry.kind = HistoryEntry::WireEdit;
    entry.wire = wire;
    parts_.edits.record(entry);
    if (allowed == 2) nets.setNetMarked(startNode_, 1);
    picking.redrawNode(startNode_);
    picking.redrawNode(endNode_);
    wire->draw();
    // The pins are drawn after the wire, so they lie on top of its ends.
    for (const PickedNode* node : {&startNode_, &endNode_}) {
      if (node->kind != NodeIOCell) continue;
      if (node->ioCell != nullptr) ChipLayout::drawIOCellPins(*node->ioCell, 2);
    }
    pending_ = 0;
    env.ui().setModified(true);
    if (env.variant().editCues) env.playSound("quordata/Place.wav");
    return 1;
  }
  // Getting here with an allowed connection means the wire exists already, so the links for this
  // second one are taken off again.
  if (allowed != 0) {
    nets.nodeRemoveLink(startNode_);
    nets.nodeRemoveLink(endNode_);
  }
  pending_ = 0;
  picking.unhighlightNode(startNode_);
  picking.unhighlightNode(endNode_);
  picking.redrawNode(startNode_);
  picking.redrawNode(endNode_);
  if (startNode_.result != 3 && endNode_.result != 3) {
    picking.pickNodeUnhighlight(start_.x, start_.y, 0, 1);
    picking.pickNodeUnhighlight(last.x, last.y, 0, 1);
    if (env.variant().editCues) env.playSound("quordata/Error.wav");
    return 0;
  }
  const int element = elementAt(startNode_);
  // Press and release must be on the same element of the same cell. Pressing on A and releasing on
  // B ends below with the error cue and 0.
  if (element != 0 && startNode_.ioCell == endNode_.ioCell && element == elementAt(endNode_)) {
    // The press already switched the element the release is on.
    picking.pickNodeHighlight(start_.x, start_.y, 0, 1);
    env.ui().setModified(true);
    if (env.variant().editCues) env.playSound("quordata/Place.wav");
    return 1;
  }
  picking.pickNodeUnhighlight(last.x, last.y, 0, 1);
  picking.pickNodeUnhighlight(start_.x, start_.y, 0, 1);
  if (env.variant().editCues) env.playSound("quordata/Error.wav");
  return 0;
}

void WireMode::updateRubberBand(int x, int y) {
  ChipPicking& picking = parts_.picking;
  const DevicePoint last = parts_.modes.lastPoint();
  // With no start node waiting there is no band to draw, and the highlight just follows the
  // pointer.
  if (pending_ == 0) {
    picking.pickNodeUnhighlight(last.x, last.y, 0, 1);
    picking.pickNodeHighlight(x, y, 0, 1);
    return;
  }
  eraseRubberBand(start_, last);
  const PickedNode atLast = picking.pickNodeQuery(last.x, last.y);
  PickedNode here = picking.pickNodeQuery(x, y);
  // The old highlight is removed only when the pointer has reached a different node.
  if (!(atLast == here)) picking.pickNodeUnhighlight(last.x, last.y, 0, 1);
  if (here.result == 0) {
    setStatusText("Cannot connect here");
  } else if (!parts_.nets.wireExists(startNode_, here)) {
    // The trial check works on a copy, so startNode_ keeps what the press picked.
    PickedNode start = startNode_;
    if (parts_.nets.checkConnection(start, here, 0) != 0) picking.pickNodeHighlight(x, y, 0, 1);
  }
  drawRubberBand(start_, {x, y});
}

void WireMode::reset() {
  // The band goes before the nodes under it are drawn again.
  eraseRubberBand(start_, parts_.modes.lastPoint());
  if (pending_ != 0) {
    parts_.picking.unhighlightNode(startNode_);
    parts_.picking.redrawNode(startNode_);
  }
  click_ = 0;
  pending_ = 0;
  parts_.env.setCursor(CursorShape::Arrow);
  // The node the band or the pointer was over loses its highlight too.
  if (parts_.picking.clearHighlights()) parts_.edits.drawPlacedObjects();
  setStatusText(HelpPrompt);
}

// The repaint has already removed the band. Were the flag left set, the next erase would draw a
// line instead of removing one.
void WireMode::paintWiped() { bandVisible_ = 0; }

void WireMode::drawRubberBand(DevicePoint start, DevicePoint last) {
  if (parts_.env.canvas() == nullptr || bandVisible_ != 0) return;
  drawBandLine(start, last);
  bandStart_ = start;
  bandEnd_ = last;
  bandVisible_ = 1;
}

// The arguments are ignored: the ends saved by drawRubberBand are used, since the caller's last
// point may have moved on.
void WireMode::eraseRubberBand(DevicePoint, DevicePoint) {
  if (parts_.env.canvas() == nullptr || bandVisible_ == 0) return;
  // The exclusive-or line goes only by drawing the very line that is on the screen.
  drawBandLine(bandStart_, bandEnd_);
  bandVisible_ = 0;
}

// Both callers have checked the canvas for null. Drawing the same line twice restores the pixels.
void WireMode::drawBandLine(DevicePoint start, DevicePoint last) {
  CCanvas& c = *parts_.env.canvas();
  const int rop = c.setROP(rop2::XorPen);
  c.setPenColor(255, 0, 0);
  const WorldPoint a = c.deviceToWorld(start.x, start.y);
  const WorldPoint b = c.deviceToWorld(last.x, last.y);
  c.moveTo(a.x, a.y);
  c.lineTo(b.x, b.y);
  c.setROP(rop);
}

}  // namespace quor
