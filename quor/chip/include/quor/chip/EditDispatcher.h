#pragma once
// The one dispatcher of a chip model's mouse input and mode commands. It holds the mode objects
// and the current one, and the state of the pointer they share (button and Ctrl held, the last
// press and pointer position, the offset at which a module was grabbed). Every event goes to the
// current mode; entering a mode leaves the one before. A model hands it the place, move and
// delete modes of its own editing machine.

#include <memory>
#include <string>

#include "quor/chip/ChipParts.h"
#include "quor/model/canvas/worldGeometry.h"
#include "quor/model/dc/deviceGeometry.h"

namespace quor {

class BufferSwitchMode;
class Circuit;
class DeleteMode;
class EditMode;
class GeneratorDragMode;
class MoveMode;
class NoMode;
class PlaceMode;
class ProbeDragMode;
class WireMode;

class EditDispatcher {
 public:
  EditDispatcher(ChipParts& parts, std::unique_ptr<PlaceMode> place, std::unique_ptr<MoveMode> move,
                 std::unique_ptr<DeleteMode> erase);
  ~EditDispatcher();
  EditDispatcher(const EditDispatcher&) = delete;
  EditDispatcher& operator=(const EditDispatcher&) = delete;

  // --- the view's events ---
  // ctrl: a press with Ctrl held (the first model copies the module under it).
  void press(bool ctrl, int x, int y);
  void move(int x, int y);
  void release(int x, int y);
  // The button is up; whether the current mode took the click.
  bool rightClick(int x, int y);
  // What the current mode does not take of Esc cancels; whether the key was taken.
  bool key(int character);
  // Ends whatever mode is on: a held module is put back or freed, a wire refused, a drag ended.
  void cancel();
  // Ends wire mode (a pending wire is refused) and shows the help prompt.
  void resetPrompt();
  // The held module's image goes with the scroll; wire mode shows its prompt again.
  void scroll();
  // A paint wiped the rubber band; a pending wire ends.
  void paintWiped();
  // The status prompt of the current mode.
  void showModePrompt();

  // --- entering modes ---
  void enterWireMode();
  void enterBufferSwitchMode();
  void enterDeleteMode();
  // Makes the mode current without its entry (a replay of the history, a pick-up).
  void switchTo(EditMode& mode);
  // A mode that is done: none is current.
  void leave();

  // --- the modes and what is on ---
  PlaceMode& place() { return *place_; }
  MoveMode& moving() { return *move_; }
  // Buffer-switch mode when it is on, else wire mode.
  WireMode& wire();
  // The drags of the model that simulates; null on the others.
  ProbeDragMode* probeDrag() { return probeDrag_.get(); }
  GeneratorDragMode* generatorDrag() { return generatorDrag_.get(); }
  bool isCurrent(const EditMode& mode) const { return current_ == &mode; }
  bool isPlacing() const;
  bool isMoving() const;
  // Wire mode or buffer-switch mode.
  bool isWiring() const;
  bool isDeleting() const;
  bool isDraggingProbe() const;
  bool isDraggingGenerator() const;
  // Nodes are picked while wiring or dragging a probe or a generator.
  bool picksNodes() const;
  bool wirePending() const;
  // Ends a placement (the held module is freed) or a move (the module goes back where it was,
  // wires kept, nothing recorded). Returns 0: no module leaves the placed list.
  int endPlaceOrMove();
  // Where a placed module stands on the chip: the place it was picked up from while it is being
  // moved (or kept in hand after a refused drop), else its position.
  WorldPoint standingPosition(const Circuit& circuit) const;

  // --- the pointer ---
  bool buttonDown() const { return buttonDown_ != 0; }
  void setButtonDown(bool down) { buttonDown_ = down ? 1 : 0; }
  bool ctrlDown() const { return ctrlDown_ != 0; }
  DevicePoint lastPoint() const { return lastPoint_; }
  void setLastPoint(DevicePoint p) { lastPoint_ = p; }
  // Where the held module's reference point lies from the pointer.
  DevicePoint grabOffset() const { return grabOffset_; }
  void setGrabOffset(DevicePoint offset) { grabOffset_ = offset; }

 private:
  ChipParts& parts_;
  std::unique_ptr<NoMode> none_;
  std::unique_ptr<PlaceMode> place_;
  std::unique_ptr<MoveMode> move_;
  std::unique_ptr<WireMode> wire_;
  std::unique_ptr<BufferSwitchMode> bufferSwitch_;
  std::unique_ptr<DeleteMode> delete_;
  std::unique_ptr<ProbeDragMode> probeDrag_;
  std::unique_ptr<GeneratorDragMode> generatorDrag_;
  EditMode* current_ = nullptr;
  int buttonDown_ = 0;
  int ctrlDown_ = 0;
  DevicePoint lastPoint_;
  DevicePoint lastPress_;
  DevicePoint grabOffset_;
};

}  // namespace quor
