/*
 * Carries a generator from pick-up or creation to its drop. While dragged, the mode owns it in
 * dragged_, with active_ set and offset_ telling where its exclusive-or image stands; a drop hands
 * it to the simulation or destroys it. Every ending goes through endGeneratorDrag.
 */
#include "quor/chip/modes/GeneratorDragMode.h"

#include <algorithm>

#include "dragImage.h"
#include "quor/chip/ChipEdits.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipPicking.h"
#include "quor/chip/ChipSimulation.h"
#include "quor/chip/EditDispatcher.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/sim/sProbe.h"

namespace quor {

GeneratorDragMode::GeneratorDragMode(ChipParts& parts) : DragMode(parts) {}

// Defaulted here, where sProbe.h is included, because destroying the owned sProbe needs its full
// type.
GeneratorDragMode::~GeneratorDragMode() = default;

void GeneratorDragMode::beginGeneratorPlacement(std::unique_ptr<sProbe> generator) {
  // The current mode is cancelled first, even if there turns out to be nothing to place.
  parts_.modes.cancel();
  if (!generator || parts_.env.canvas() == nullptr) return;
  dragged_ = std::move(generator);
  active_ = 1;
  offset_ = {};
  parts_.modes.switchTo(*this);
  dragged_->drawOffset(0.0f, 0.0f, rop3::SrcInvert);
}

void GeneratorDragMode::pickUp(sProbe& picked, WorldPoint world) {
  std::unique_ptr<sProbe> taken = parts_.simulation->takeGenerator(&picked);
  // Null means the simulation gave up no generator; the mode is then left unchanged.
  if (!taken) return;
  dragged_ = std::move(taken);
  active_ = 1;
  parts_.modes.switchTo(*this);
  offset_ = pickUpImage(*dragged_, world);
}

void GeneratorDragMode::deleteGenerator(sProbe& picked) {
  std::unique_ptr<sProbe> taken = parts_.simulation->takeGenerator(&picked);
  if (!taken) return;
  // It leaves as a drag ends: the end erases its glyph and deletes it.
  dragged_ = std::move(taken);
  parts_.picking.unhighlightNode(dragged_->getContact());
  // endGeneratorDrag erases the glyph only while active_ is set, and at offset_, so both are
  // prepared although nothing was dragged.
  active_ = 1;
  offset_ = {};
  endGeneratorDrag();
}

bool GeneratorDragMode::move(int x, int y) {
  if (active_ == 0 || !dragged_) return false;
  dragImageTo(parts_, *dragged_, offset_, x, y);
  return true;
}

bool GeneratorDragMode::release(int x, int y) {
  dropGenerator(x, y);
  return true;
}

void GeneratorDragMode::dropGenerator(int x, int y) {
  CCanvas* canvas = parts_.env.canvas();
  if (!dragged_ || canvas == nullptr) {
    endGeneratorDrag();
    return;
  }
  sProbe& generator = *dragged_;
  const PickedNode node = liftImage(parts_, generator, offset_, x, y);
  const auto& placed = parts_.simulation->generators();
  // An I/O cell holds one generator at most, so a drop on an occupied cell is refused.
  const bool taken = std::any_of(placed.begin(), placed.end(), [&](const auto& g) {
    return node.ioCell != nullptr && g->getIOCell() == node.ioCell;
  });
  if (node.result == 1 && !taken) {
    putDown(*canvas, generator, node, offset_, x, y);
    // The move empties dragged_, so endGeneratorDrag neither draws the image again nor destroys
    // the placed generator.
    parts_.simulation->placeGenerator(std::move(dragged_));
  } else {
    dragged_.reset();
  }
  offset_ = {};
  endGeneratorDrag();
}

void GeneratorDragMode::endGeneratorDrag() {
  if (active_ != 0 && dragged_) {
    if (parts_.env.canvas() != nullptr) {
      // Drawing a second time at the same offset undoes the exclusive-or image, so offset_ must
      // still match what is on the screen.
      dragged_->drawOffset(offset_.width, offset_.height, rop3::SrcInvert);
    }
    unhighlightLastPoint();
    dragged_.reset();
    offset_ = {};
  }
  // The placed generator shows only when everything is drawn again, as after a probe's drop.
  finishDrag();
}

void GeneratorDragMode::drawImage() const {
  if (active_ != 0 && dragged_) {
    dragged_->drawOffset(offset_.width, offset_.height, rop3::SrcInvert);
  }
}

}  // namespace quor
