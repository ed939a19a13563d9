// The one dispatcher of mouse input: each operation reads the mode flags in a fixed order and
// hands the event to the handler of the mode (place, move, wire, delete, probe and generator
// drags), each of which lives in a file of its own.

#include <algorithm>

#include "chipPrompts.h"
#include "platform/paths.h"
#include "quor/chip/QXCA217.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/canvas/FramePort.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/Wire.h"
#include "quor/model/placed/rectContains.h"
#include "quor/sim/ScopeWindow.h"
#include "quor/sim/oProbe.h"
#include "quor/sim/sProbe.h"

namespace quor {
namespace {

// Turns presses, moves and releases into the steps of one operation. A press records the button,
// the Ctrl key and the point, and may pick something up; moves shift its exclusive-or image or the
// line of a wire; the release drops it and resets the button and Ctrl state. lastPoint_ links one
// move to the next, because the highlight and line drawn there must be taken off first. wireClick_
// tells whether a release ends a wire or leaves it waiting for a second click.
constexpr int CtrlKey = 8;
// A press and release count as a drag only beyond this many pixels in x and in y.
constexpr int DragSlop = 3;

}  // namespace

void QXCA217::onLButtonDown(int flags, int x, int y) {
  // Set before LBDNoMode runs, which reads it to choose between moving a module and copying it.
  ctrlDown_ = (flags & CtrlKey) != 0 ? 1 : 0;
  if (canvas_ != nullptr) canvas_->captureMouse();
  buttonDown_ = 1;
  lastPress_ = {x, y};
  if (placeMode_ == 0 && moveMode_ == 0 && deleteMode_ == 0 && probeDrag_ == 0 &&
      generatorDrag_ == 0) {
    LBDNoMode(x, y);
  }
  if (wireMode_ != 0) {
    // The first press starts the wire and sets wireClick_, so its release leaves the wire open.
    // onMouseMove clears the flag when the pointer is dragged, and then the first release ends the
    // wire.
    if (wireClick_ == 0) {
      wireClick_ = 1;
      LBDWireMode(x, y);
    } else {
      // The second click of a wire drawn by clicks: its release ends the wire.
      wireClick_ = 0;
    }
  }
  if (wireMode_ == 0) wirePending_ = 0;
}

void QXCA217::onMouseMove(int, int x, int y) {
  if (canvas_ == nullptr) return;
  const WorldPoint world = canvas_->deviceToWorld(x, y);
  if (probeDrag_ != 0 && draggedProbe_ != nullptr) {
    // Drawn at the old position first, which erases the image, then again at the new one. The
    // highlight is changed between the two, while the image is off the chip, so that neither
    // spoils the other.
    draggedProbe_->drawOffset(probeDragOffset_.width, probeDragOffset_.height, rop3::SrcInvert);
    draggedProbe_->setPosition(world.x, world.y, 0.0f);
    pickNodeUnhighlight(lastPoint_.x, lastPoint_.y, 0, 1);
    pickNodeHighlight(x, y, 0, 1);
    draggedProbe_->drawOffset(probeDragOffset_.width, probeDragOffset_.height, rop3::SrcInvert);
  }
  if (generatorDrag_ != 0 && draggedGenerator_) {
    draggedGenerator_->drawOffset(generatorDragOffset_.width, generatorDragOffset_.height,
                                  rop3::SrcInvert);
    draggedGenerator_->setPosition(world.x, world.y, 0.0f);
    pickNodeUnhighlight(lastPoint_.x, lastPoint_.y, 0, 1);
    pickNodeHighlight(x, y, 0, 1);
    draggedGenerator_->drawOffset(generatorDragOffset_.width, generatorDragOffset_.height,
                                  rop3::SrcInvert);
  }
  if ((placeMode_ != 0 || moveMode_ != 0) && deleteMode_ == 0 && temporary_ != nullptr) {
    Circuit& c = *temporary_;
    // Flag B means an image is on the chip. Drawing without this test would leave a stray image
    // when none is showing yet.
    if (c.getFlagB() != 0) {
      layoutAndDrawCircuit(c, 0);
      c.clearFlagA();
    }
    // grabOffset_ keeps the module at the distance from the pointer it had when picked up, instead
    // of jumping to it.
    const WorldPoint p = canvas_->deviceToWorld(x + grabOffset_.x, y + grabOffset_.y);
    c.setPosition(p.x, p.y, 0.0f);
    layoutAndDrawCircuit(c, 0);
    c.setFlagB();
  }
  if (wireMode_ != 0) {
    updateRubberBand(x, y);
    // Both distances must exceed the slop. From (100, 100), a move to (104, 104) is a drag, while
    // (110, 102) still counts as a click.
    if (buttonDown_ != 0 && std::abs(x - wireStart_.x) > DragSlop &&
        std::abs(y - wireStart_.y) > DragSlop) {
      wireClick_ = 0;
    }
    updateRubberBand(x, y);
  }
  lastPoint_ = {x, y};
}

void QXCA217::onLButtonUp(int, int x, int y) {
  if (canvas_ != nullptr) canvas_->releaseMouse();
  if (placeMode_ != 0 && deleteMode_ == 0) {
    LBUPlaceMode(x, y);
    // A button state still set after LBUPlaceMode ends the placing through cancelMode.
    if (buttonDown_ != 0) cancelMode();
  }
  // Delete mode goes before move mode, so a release is never handled as both.
  if (deleteMode_ != 0) {
    LBUDeleteMode(x, y);
  } else if (moveMode_ != 0) {
    LBUMoveMode(x, y);
  }
  if (wireMode_ != 0 && wireClick_ == 0) LBUWireMode(x, y);
  if (probeDrag_ != 0) dropProbe(x, y);
  if (generatorDrag_ != 0) dropGenerator(x, y);

  // Whatever the release drew (modules, Global Wires, pins) lies under the wires, the probes and
  // the generators again, as a paint draws them.
  if (canvas_ != nullptr) {
    // A drag can still be on after the drop calls. Its image is taken off before the layers are
    // redrawn and put back afterwards, since exclusive-or over changed pixels would leave traces.
    if (probeDrag_ != 0 && draggedProbe_ != nullptr) {
      draggedProbe_->drawOffset(probeDragOffset_.width, probeDragOffset_.height, rop3::SrcInvert);
    }
    if (generatorDrag_ != 0 && draggedGenerator_) {
      draggedGenerator_->drawOffset(generatorDragOffset_.width, generatorDragOffset_.height,
                                    rop3::SrcInvert);
    }
    redrawWireLayers();
    if (probeDrag_ != 0 && draggedProbe_ != nullptr) {
      draggedProbe_->drawOffset(probeDragOffset_.width, probeDragOffset_.height, rop3::SrcInvert);
    }
    if (generatorDrag_ != 0 && draggedGenerator_) {
      draggedGenerator_->drawOffset(generatorDragOffset_.width, generatorDragOffset_.height,
                                    rop3::SrcInvert);
    }
  }

  showModePrompt();
  // Tested before ctrlDown_ is cleared below: a placing done with Ctrl held ends with this
  // release.
  if (ctrlDown_ != 0 && placeMode_ != 0) cancelMode();
  ctrlDown_ = 0;
  buttonDown_ = 0;
}

void QXCA217::onRButtonDown(int, int x, int y) {
  buttonDown_ = 0;
  // A right click first ends the operation in progress, then acts on what it hits: probes,
  // generators, Global Wires and modules in that order, where the first hit wins.
  cancelMode();
  if (canvas_ == nullptr) return;
  for (oProbe* probe : probes_) {
    if (probe->hitTest(x, y) == 0) continue;
    probeDragOffset_ = {};
    draggedProbe_ = nullptr;
    if (scope_) scope_->showRestored();
    return;
  }
  for (auto& generator : generators_) {
    if (generator->hitTest(x, y) == 0) continue;
    generatorDragOffset_ = {};
    if (onGeneratorDialog_) onGeneratorDialog_(*generator);
    currentGenerator_ = nullptr;
    return;
  }
  for (auto& g : globalWires_) {
    if (!rectContains(g->getHitRect(), x, y)) continue;
    chipSettingsDialog();
    return;
  }
  setCircuitParametersAt(x, y);
}

void QXCA217::showModePrompt() {
  // The first mode set wins, and the help text stands when none of the three is.
  if (bufferSwitchMode_ != 0) {
    setStatusText(BufferSwitchPrompt);
  } else if (wireMode_ != 0) {
    setStatusText(WirePrompt);
  } else if (deleteMode_ != 0) {
    setStatusText(DeletePrompt);
  } else {
    setStatusText(HelpPrompt);
  }
}

void QXCA217::setCircuitParametersAt(int x, int y) {
  for (Circuit* c : circuits_) {
    if (c->hitTestSymbol(x, y) == 0) continue;
    const platform::CurrentDirectoryGuard guard(settings_.startDirectory);
    const SetParametersResult answer =
        ui_->runSetParametersDialog(settings_.startDirectory, *c, showCapValues_ != 0);
    if (answer.ok) {
      // At most 8 parameters are taken from the answer, even if the module has more.
      const int n = std::min(c->getParamCount(), 8);
      for (int k = 0; k < n; ++k) c->setParamValue(k, answer.texts[k]);
      // Keeps the index within the four dividers: an answer of 5 becomes 3. The frequency is the
      // master clock divided by that clock's divider.
      const int clock = std::clamp(answer.clock, 0, 3);
      c->setClockFrequency(clock,
                           static_cast<float>(settings_.masterClock /
                                              static_cast<float>(settings_.dividers[clock])));
      // Runs after the new parameters and clock are stored, so that it works with them, and before
      // the module is drawn.
      if (calculation_) calculation_(*c, showCapValues_ != 0);
      ui_->setModified(true);
      layoutAndDrawCircuit(*c, 3);
    }
    return;
  }
}

// --- the rubber band ---

void QXCA217::updateRubberBand(int x, int y) {
  // With no wire begun, just the pin highlight follows the pointer.
  if (wirePending_ == 0) {
    pickNodeUnhighlight(lastPoint_.x, lastPoint_.y, 0, 1);
    pickNodeHighlight(x, y, 0, 1);
    return;
  }
  // The line goes before any highlight changes, because it is exclusive-or and erases cleanly only
  // over the pixels it was drawn on.
  eraseRubberBand(wireStart_, lastPoint_);
  const PickedNode atLast = pickNodeQuery(lastPoint_.x, lastPoint_.y);
  PickedNode here = pickNodeQuery(x, y);
  // While the pointer stays on the same node its highlight is left alone.
  if (!(atLast == here)) pickNodeUnhighlight(lastPoint_.x, lastPoint_.y, 0, 1);
  if (here.result == 0) {
    setStatusText("Cannot connect here");
  } else if (!wireExists(startNode_, here)) {
    // The check gets a copy, so startNode_ stays as the wire began.
    PickedNode start = startNode_;
    if (checkConnection(start, here, 0) != 0) pickNodeHighlight(x, y, 0, 1);
  }
  drawRubberBand(wireStart_, {x, y});
}

}  // namespace quor
