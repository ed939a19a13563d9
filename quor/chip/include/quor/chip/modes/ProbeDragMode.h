#pragma once
// Dragging an oscilloscope probe onto a node of the chip (the first model). The probe belongs to
// its channel slot of the simulation; while it is dragged it is off the placed probes.

#include "quor/chip/modes/DragMode.h"

namespace quor {

class oProbe;

class ProbeDragMode : public DragMode {
 public:
  using DragMode::DragMode;
  bool move(int x, int y) override;
  bool release(int x, int y) override;

  // Starts dragging a probe that sits in its channel slot.
  void beginProbePlacement(oProbe& probe);
  // A press on a placed probe: its glyph goes and its drag image follows the pointer.
  void pickUp(oProbe& probe, WorldPoint world);
  // Delete mode's click on a placed probe: it leaves as a drag ends.
  void deleteProbe(oProbe& probe);
  void dropProbe(int x, int y);
  // Ends the drag: the probe's channel is switched off and the probe freed.
  void endProbeDrag();
  // The probe is freed elsewhere: the drag no longer holds it.
  void forget(const oProbe& probe);
  // The drag image, drawn again by a paint.
  void drawImage() const;

 private:
  oProbe* dragged_ = nullptr;
};

}  // namespace quor
