#include "quor/chip/modes/ProbeDragMode.h"

#include "dragImage.h"
#include "quor/chip/ChipEdits.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipPicking.h"
#include "quor/chip/ChipSimulation.h"
#include "quor/chip/EditDispatcher.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/sim/oProbe.h"

namespace quor {

void ProbeDragMode::beginProbePlacement(oProbe& probe) {
  parts_.modes.cancel();
  // Only a probe that its channel slot owns can be dropped or freed.
  ChipSimulation& simulation = *parts_.simulation;
  if (simulation.channelProbe(probe.getSerial()) != &probe || parts_.env.canvas() == nullptr) {
    return;
  }
  simulation.removeProbe(probe);
  dragged_ = &probe;
  active_ = 1;
  offset_ = {};
  parts_.modes.switchTo(*this);
  probe.drawOffset(0.0f, 0.0f, rop3::SrcInvert);
}

void ProbeDragMode::pickUp(oProbe& probe, WorldPoint world) {
  // The glyph drawn on the chip goes; its drag image follows the pointer from here.
  parts_.simulation->removeProbe(probe);
  dragged_ = &probe;
  active_ = 1;
  parts_.modes.switchTo(*this);
  offset_ = pickUpImage(probe, world);
}

void ProbeDragMode::deleteProbe(oProbe& probe) {
  // It leaves as a drag ends: its glyph erased, its channel off. The node it sat on shows no
  // probe any more.
  parts_.simulation->removeProbe(probe);
  parts_.picking.unhighlightNode(probe.getContact());
  dragged_ = &probe;
  active_ = 1;
  offset_ = {};
  endProbeDrag();
}

bool ProbeDragMode::move(int x, int y) {
  if (active_ == 0 || dragged_ == nullptr) return false;
  dragImageTo(parts_, *dragged_, offset_, x, y);
  return true;
}

bool ProbeDragMode::release(int x, int y) {
  dropProbe(x, y);
  return true;
}

void ProbeDragMode::dropProbe(int x, int y) {
  CCanvas* canvas = parts_.env.canvas();
  if (dragged_ == nullptr || canvas == nullptr) {
    endProbeDrag();
    return;
  }
  oProbe& probe = *dragged_;
  const PickedNode node = liftImage(parts_, probe, offset_, x, y);
  if (node.result == 1) {
    putDown(*canvas, probe, node, offset_, x, y);
    parts_.simulation->addProbe(probe);
    offset_ = {};
    dragged_ = nullptr;
  } else {
    parts_.simulation->removeProbe(probe);
    // Its image is gone already: the drag ends without erasing it again.
    offset_ = {};
    dragged_ = nullptr;
    parts_.simulation->releaseChannelProbe(probe);
  }
  endProbeDrag();
}

void ProbeDragMode::endProbeDrag() {
  if (active_ != 0 && dragged_ != nullptr) {
    if (parts_.env.canvas() != nullptr) {
      dragged_->drawOffset(offset_.width, offset_.height, rop3::SrcInvert);
    }
    unhighlightLastPoint();
    oProbe& probe = *dragged_;
    dragged_ = nullptr;
    offset_ = {};
    parts_.simulation->releaseChannelProbe(probe);
  }
  finishDrag();
}

void ProbeDragMode::forget(const oProbe& probe) {
  if (dragged_ == &probe) dragged_ = nullptr;
}

void ProbeDragMode::drawImage() const {
  if (active_ != 0 && dragged_ != nullptr) {
    dragged_->drawOffset(offset_.width, offset_.height, rop3::SrcInvert);
  }
}

}  // namespace quor
