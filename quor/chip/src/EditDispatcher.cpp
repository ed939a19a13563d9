/*
 * Routes the view's mouse and key events to the editing mode that current_ points to, and keeps
 * the state around a gesture: button, Ctrl, last press and last pointer position. current_ starts
 * at the idle none_ and changes in switchTo(), which calls exit() on the mode being left; the
 * methods that enter a mode then call its enter(). The probe and generator drags stand beside
 * current_ and are asked through their own active(). cancel() is the common way back to none_,
 * from Esc as well as from a placing click made with Ctrl.
 */
#include "quor/chip/EditDispatcher.h"

#include "chipPrompts.h"
#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEdits.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipPicking.h"
#include "quor/chip/modes/DeleteMode.h"
#include "quor/chip/modes/GeneratorDragMode.h"
#include "quor/chip/modes/MoveMode.h"
#include "quor/chip/modes/NoMode.h"
#include "quor/chip/modes/PlaceMode.h"
#include "quor/chip/modes/ProbeDragMode.h"
#include "quor/chip/modes/WireMode.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/canvas/FramePort.h"
#include "quor/model/circuit/Circuit.h"

namespace quor {
namespace {

constexpr int EscapeKey = 27;

}  // namespace

const char* EditMode::prompt() const { return HelpPrompt; }

EditDispatcher::EditDispatcher(ChipParts& parts, std::unique_ptr<PlaceMode> place,
                               std::unique_ptr<MoveMode> move, std::unique_ptr<DeleteMode> erase)
    : parts_(parts),
      none_(std::make_unique<NoMode>(parts)),
      place_(std::move(place)),
      move_(std::move(move)),
      wire_(std::make_unique<WireMode>(parts)),
      bufferSwitch_(std::make_unique<BufferSwitchMode>(parts)),
      delete_(std::move(erase)),
      current_(none_.get()) {
  // Without a simulation both drags stay null, so the queries below test the pointers first. The
  // two are made together, which cancel() counts on when it chooses how to finish.
  if (parts.simulation != nullptr) {
    probeDrag_ = std::make_unique<ProbeDragMode>(parts);
    generatorDrag_ = std::make_unique<GeneratorDragMode>(parts);
  }
}

EditDispatcher::~EditDispatcher() = default;

// --- the view's events ---

void EditDispatcher::press(bool ctrl, int x, int y) {
  // Ctrl is remembered from the press because release() gets no key state; there it ends placing
  // after this one click.
  ctrlDown_ = ctrl ? 1 : 0;
  CCanvas* canvas = parts_.env.canvas();
  if (canvas != nullptr) canvas->captureMouse();
  buttonDown_ = 1;
  lastPress_ = {x, y};
  current_->press(x, y);
  // Tested after the mode has run, since the press itself may have changed the mode.
  if (!isWiring()) wire_->clearPending();
}

void EditDispatcher::move(int x, int y) {
  if (parts_.env.canvas() == nullptr) return;
  // The mode runs before lastPoint_ is updated, so during this call lastPoint_ still holds the
  // previous position.
  current_->move(x, y);
  lastPoint_ = {x, y};
}

void EditDispatcher::release(int x, int y) {
  CCanvas* canvas = parts_.env.canvas();
  if (canvas != nullptr) canvas->releaseMouse();
  current_->release(x, y);
  // Whatever the release drew (modules, Global Wires, pins) lies under the wires, the probes and
  // the generators again, as a paint draws them.
  if (canvas != nullptr) parts_.edits.redrawWireLayers();
  showModePrompt();
  if (ctrlDown_ != 0 && isPlacing()) cancel();
  ctrlDown_ = 0;
  buttonDown_ = 0;
}

bool EditDispatcher::rightClick(int x, int y) {
  buttonDown_ = 0;
  return current_->rightClick(x, y);
}

bool EditDispatcher::key(int character) {
  // The mode is offered the key first and can keep even Esc for itself. True means the key was
  // used, either by the mode or as a cancel.
  if (current_->key(character)) return true;
  if (character != EscapeKey) return false;
  cancel();
  return true;
}

void EditDispatcher::cancel() {
  parts_.picking.pickNodeUnhighlight(lastPress_.x, lastPress_.y, 2, 1);
  endPlaceOrMove();
  resetPrompt();
  if (isDeleting()) leave();
  parts_.env.setCursor(CursorShape::Arrow);
  // A design being read holds no probe or generator in hand and is drawn whole once read:
  // drawing everything again after each of its records would make a record cost more the more
  // the file has placed before it.
  if (parts_.design.loading() && !isDraggingProbe() && !isDraggingGenerator()) return;
  // Whatever a gesture highlighted goes with it; the drags' ends below draw everything again.
  parts_.picking.clearHighlights();
  if (probeDrag_ && generatorDrag_) {
    probeDrag_->endProbeDrag();
    generatorDrag_->endGeneratorDrag();
    return;
  }
  // Each drag's end draws the placed objects again: the models without drags draw them as often.
  for (int end = 0; end < 2; ++end) {
    parts_.edits.drawPlacedObjects();
    parts_.env.setCursor(CursorShape::Arrow);
  }
}

int EditDispatcher::endPlaceOrMove() {
  ChipDesign& design = parts_.design;
  Circuit* held = design.temporaryCircuit();
  // Flag B is cleared along with this draw, so a later scroll() or cancel() does not repeat it for
  // the same module.
  if (held != nullptr && held->getFlagB() != 0) {
    design.layoutAndDrawCircuit(*held, 0);
    held->clearFlagB();
  }
  // Read before leave(), which makes isMoving() false; the choice below between putting back and
  // deleting depends on it.
  const bool moving = isMoving();
  if (isPlacing() || moving) leave();
  buttonDown_ = 0;
  if (held == nullptr) return 0;

  // The design lets go of the module first, so it keeps no pointer to one that is deleted below.
  design.setTemporaryCircuit(nullptr);
  if (moving) {
    move_->putBack(*held);
  } else {
    design.deleteCircuitIfUnreferenced(held);
  }
  return 0;
}

WorldPoint EditDispatcher::standingPosition(const Circuit& circuit) const {
  // While a module is being moved its own coordinates may not be where it stands in the design, so
  // the start of the move is given instead.
  if (isMoving() && parts_.design.temporaryCircuit() == &circuit) return move_->startPosition();
  return {circuit.getX(), circuit.getY()};
}

void EditDispatcher::resetPrompt() {
  // Fetched before leave(): wire() chooses by current_, and once buffer switching is left it would
  // return the plain wire mode, so the wrong one would be reset.
  WireMode& wiring = wire();
  const bool wasWiring = isWiring();
  if (wasWiring) leave();
  wiring.reset();
}

void EditDispatcher::scroll() {
  Circuit* held = parts_.design.temporaryCircuit();
  if ((isPlacing() || isMoving()) && held != nullptr && held->getFlagB() != 0) {
    parts_.design.layoutAndDrawCircuit(*held, 0);
    held->clearFlagB();
  }
  if (isWiring()) setStatusText(current_->prompt());
}

void EditDispatcher::paintWiped() {
  WireMode& wiring = wire();
  wiring.paintWiped();
  if (wiring.pending()) {
    resetPrompt();
    wiring.clearPending();
  }
}

void EditDispatcher::showModePrompt() { setStatusText(current_->prompt()); }

// --- entering modes ---

void EditDispatcher::enterWireMode() {
  // switchTo() does nothing if the mode is already on, but enter() still runs, so choosing a mode
  // again starts it afresh.
  switchTo(*wire_);
  wire_->enter();
}

void EditDispatcher::enterBufferSwitchMode() {
  switchTo(*bufferSwitch_);
  bufferSwitch_->enter();
}

void EditDispatcher::enterDeleteMode() {
  switchTo(*delete_);
  delete_->enter();
}

void EditDispatcher::switchTo(EditMode& mode) {
  if (current_ == &mode) return;
  // exit() runs while current_ still names the old mode, so queries such as isWiring() made from
  // it still answer for that mode.
  current_->exit();
  current_ = &mode;
}

void EditDispatcher::leave() { switchTo(*none_); }

// --- what is on ---

WireMode& EditDispatcher::wire() {
  // With neither wiring mode on, this falls back to the plain one, so callers get a valid object
  // in every mode.
  return current_ == bufferSwitch_.get() ? *bufferSwitch_ : *wire_;
}

bool EditDispatcher::isPlacing() const { return current_ == place_.get(); }
bool EditDispatcher::isMoving() const { return current_ == move_.get(); }
bool EditDispatcher::isWiring() const {
  return current_ == wire_.get() || current_ == bufferSwitch_.get();
}
bool EditDispatcher::isDeleting() const { return current_ == delete_.get(); }
bool EditDispatcher::isDraggingProbe() const { return probeDrag_ && probeDrag_->active(); }
bool EditDispatcher::isDraggingGenerator() const {
  return generatorDrag_ && generatorDrag_->active();
}
bool EditDispatcher::picksNodes() const {
  return isWiring() || isDraggingProbe() || isDraggingGenerator();
}
bool EditDispatcher::wirePending() const {
  return current_ == bufferSwitch_.get() ? bufferSwitch_->pending() : wire_->pending();
}

}  // namespace quor
