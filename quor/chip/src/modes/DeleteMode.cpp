/*
 * Deletes whatever lies under a click. An I/O cell element is tried first, then a picked probe,
 * generator or circuit, and last a wire.
 */
#include "quor/chip/modes/DeleteMode.h"

#include "../chipPrompts.h"
#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEdits.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipPicking.h"
#include "quor/chip/EditDispatcher.h"
#include "quor/chip/modes/GeneratorDragMode.h"
#include "quor/chip/modes/ProbeDragMode.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/canvas/FramePort.h"
#include "quor/model/circuit/Circuit.h"

namespace quor {

void DeleteMode::enter() {
  setStatusText(DeletePrompt);
  parts_.env.setCursor(CursorShape::Delete);
}

const char* DeleteMode::prompt() const { return DeletePrompt; }

bool DeleteMode::release(int x, int y) {
  LBUDeleteMode(x, y);
  return true;
}

// Picking at a point and deleting an object are apart, so that undo can delete the very object
// an entry names.
void DeleteMode::LBUDeleteMode(int x, int y) {
  if (parts_.env.canvas() == nullptr) return;
  ChipPicking& picking = parts_.picking;
  // The result of the first call decides: if it finds an element, the second call follows and the
  // click ends there, so nothing beneath it is deleted.
  if (picking.toggleIOCellElement(x, y, 0, 0) != nullptr) {
    picking.toggleIOCellElement(x, y, 1, 1);
    return;
  }
  ChipPicking::PickedObject picked;
  switch (picking.pickObjectAt(x, y, &picked)) {
    case 1:
      if (ProbeDragMode* drag = parts_.modes.probeDrag()) drag->deleteProbe(*picked.probe);
      return;
    case 3:
      if (GeneratorDragMode* drag = parts_.modes.generatorDrag()) {
        drag->deleteGenerator(*picked.generator);
      }
      return;
    case 2:
      // For result 2 the circuit comes through the design's temporary circuit, not through
      // `picked`, and it is dereferenced unchecked, so pickObjectAt must have set it.
      parts_.edits.deleteCircuit(*parts_.design.temporaryCircuit());
      return;
    default:
      parts_.edits.deleteWireAt(x, y);
      return;
  }
}

}  // namespace quor
