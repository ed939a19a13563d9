// Dragging oscilloscope probes and signal generators onto nodes of the chip.

#include <algorithm>

#include "quor/chip/QXCA217.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/sim/oProbe.h"
#include "quor/sim/sProbe.h"

namespace quor {

// Takes the probe off the chip for the length of the drag; dropProbe either lists it again or
// releases it.
void QXCA217::beginProbePlacement(oProbe& probe) {
  cancelMode();
  // Only a probe that its channel slot owns can be dropped or freed.
  if (channelProbe(probe.getSerial()) != &probe || canvas_ == nullptr) return;
  // Removed here so that a probe picked up from the chip is not listed twice once dropProbe adds
  // it back.
  probes_.erase(std::remove(probes_.begin(), probes_.end(), &probe), probes_.end());
  draggedProbe_ = &probe;
  probeDrag_ = 1;
  probeDragOffset_ = {};
  // An inverted image disappears when it is drawn again at the same offset. That is why dropProbe
  // starts by repeating the drawing with the current drag offset.
  probe.drawOffset(0.0f, 0.0f, rop3::SrcInvert);
}

void QXCA217::beginGeneratorPlacement(std::unique_ptr<sProbe> generator) {
  cancelMode();
  // The generator is owned by the parameter, so returning here frees it.
  if (!generator || canvas_ == nullptr) return;
  draggedGenerator_ = std::move(generator);
  generatorDrag_ = 1;
  generatorDragOffset_ = {};
  draggedGenerator_->drawOffset(0.0f, 0.0f, rop3::SrcInvert);
}

void QXCA217::dropProbe(int x, int y) {
  if (draggedProbe_ == nullptr || canvas_ == nullptr) {
    endProbeDrag();
    return;
  }
  oProbe& probe = *draggedProbe_;
  probe.drawOffset(probeDragOffset_.width, probeDragOffset_.height, rop3::SrcInvert);
  // The drag must still be on at this point, since pickNode finds nothing outside its modes;
  // endProbeDrag therefore comes last.
  const PickedNode node = pickNodeQuery(x, y);
  if (node.result == 1) {
    probe.setContact(node);
    const WorldPoint p = canvas_->deviceToWorld(x, y);
    probe.setPosition(p.x + probeDragOffset_.width, p.y + probeDragOffset_.height, 0.0f);
    probes_.push_back(&probe);
    probeDragOffset_ = {};
    draggedProbe_ = nullptr;
  } else {
    probes_.erase(std::remove(probes_.begin(), probes_.end(), &probe), probes_.end());
    // Its image is gone already: the drag ends without erasing it again.
    probeDragOffset_ = {};
    releaseChannelProbe(probe);
    draggedProbe_ = nullptr;
  }
  endProbeDrag();
}

void QXCA217::dropGenerator(int x, int y) {
  if (!draggedGenerator_ || canvas_ == nullptr) {
    endGeneratorDrag();
    return;
  }
  sProbe& generator = *draggedGenerator_;
  generator.drawOffset(generatorDragOffset_.width, generatorDragOffset_.height, rop3::SrcInvert);
  const PickedNode node = pickNodeQuery(x, y);
  // An I/O cell takes one generator. A second one dropped on the same cell is discarded, just like
  // one dropped beside a cell.
  const bool taken = std::any_of(generators_.begin(), generators_.end(), [&](const auto& g) {
    return node.ioCell != nullptr && g->getIOCell() == node.ioCell;
  });
  if (node.result == 1 && !taken) {
    generator.setContact(node);
    const WorldPoint p = canvas_->deviceToWorld(x, y);
    generator.setPosition(p.x + generatorDragOffset_.width, p.y + generatorDragOffset_.height,
                          0.0f);
    // The generator moves into the list first, so the callback gets a reference to it in its final
    // place. The callback must leave it last in the list, because a refusal removes the last
    // entry.
    generators_.push_back(std::move(draggedGenerator_));
    sProbe& placed = *generators_.back();
    if (onGeneratorPlaced_ && !onGeneratorPlaced_(placed)) {
      // Its dialog was cancelled: the generator was never made.
      generators_.pop_back();
    }
  } else {
    draggedGenerator_.reset();
  }
  generatorDragOffset_ = {};
  endGeneratorDrag();
}

}  // namespace quor
