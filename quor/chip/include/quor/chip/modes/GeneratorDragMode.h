#pragma once
// Dragging a signal generator onto a free I/O cell pin (the first model). While dragged the
// generator is off the simulation's list and held here.

#include <memory>

#include "quor/chip/modes/DragMode.h"

namespace quor {

class sProbe;

class GeneratorDragMode : public DragMode {
 public:
  explicit GeneratorDragMode(ChipParts& parts);
  ~GeneratorDragMode() override;
  bool move(int x, int y) override;
  bool release(int x, int y) override;

  void beginGeneratorPlacement(std::unique_ptr<sProbe> generator);
  // A press on a placed generator: it comes off the list and its drag image follows the pointer.
  void pickUp(sProbe& generator, WorldPoint world);
  // Delete mode's click on a placed generator: it leaves as a drag ends.
  void deleteGenerator(sProbe& generator);
  void dropGenerator(int x, int y);
  void endGeneratorDrag();
  void drawImage() const;

 private:
  std::unique_ptr<sProbe> dragged_;
};

}  // namespace quor
