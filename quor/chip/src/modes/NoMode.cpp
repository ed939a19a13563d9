/*
 * Decides what a press starts when no other mode is active. With Ctrl down it copies the circuit
 * under the pointer and enters the place mode; otherwise it hands the picked probe, generator or
 * circuit to the mode that drags it.
 */
#include "quor/chip/modes/NoMode.h"

#include <memory>

#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipPicking.h"
#include "quor/chip/EditDispatcher.h"
#include "quor/chip/modes/GeneratorDragMode.h"
#include "quor/chip/modes/MoveMode.h"
#include "quor/chip/modes/PlaceMode.h"
#include "quor/chip/modes/ProbeDragMode.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"

namespace quor {

bool NoMode::press(int x, int y) {
  LBDNoMode(x, y);
  return true;
}

void NoMode::LBDNoMode(int x, int y) {
  CCanvas* canvas = parts_.env.canvas();
  if (canvas == nullptr) return;
  if (parts_.modes.ctrlDown()) {
    beginCtrlCopy(x, y);
    return;
  }
  const WorldPoint world = canvas->deviceToWorld(x, y);
  ChipPicking::PickedObject picked;
  switch (parts_.picking.pickObjectAt(x, y, &picked)) {
    case 1:
      if (ProbeDragMode* drag = parts_.modes.probeDrag()) drag->pickUp(*picked.probe, world);
      break;
    case 3:
      if (GeneratorDragMode* drag = parts_.modes.generatorDrag()) {
        drag->pickUp(*picked.generator, world);
      }
      break;
    case 2:
      // Result 2 leaves the circuit in the design's temporary circuit, which is where the holding
      // modes look for it too.
      parts_.modes.moving().pickUp(*parts_.design.temporaryCircuit(), x, y);
      break;
    default:
      break;
  }
}

bool NoMode::beginCtrlCopy(int x, int y) {
  CCanvas& canvas = *parts_.env.canvas();
  ChipDesign& design = parts_.design;
  for (Circuit* c : design.circuits()) {
    if (c->hitTestSymbol(x, y) == 0 || c->getFlagA() != 0) continue;
    // The copy starts unconnected: a Circuit copy has no links, marks or route codes.
    auto copy = std::make_unique<Circuit>(*c);
    copy->setSerial(design.nextInstanceNumber());
    copy->select();
    // The store owns the copy from here on, but it is not added to design.circuits().
    Circuit& held = design.store().adopt(std::move(copy));
    design.setTemporaryCircuit(&held);
    design.layoutAndDrawCircuit(held, 0);
    held.setFlagB();
    held.setFlagA();
    const DevicePoint p = canvas.worldToDevice(held.getX(), held.getY());
    // Keeps the grabbed spot under the pointer: a circuit at device (100,80) pressed at (110,85)
    // gives (-10,-5), which HoldingMode::move adds to each pointer position.
    parts_.modes.setGrabOffset({p.x - x, p.y - y});
    parts_.modes.switchTo(parts_.modes.place());
    return true;
  }
  return false;
}

}  // namespace quor
