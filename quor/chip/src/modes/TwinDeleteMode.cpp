/*
 * Deletes what lies under a released click: first a wire, then an I/O cell element's setting, then
 * a whole module.
 */
#include "quor/chip/modes/TwinDeleteMode.h"

#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEdits.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipPicking.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/circuit/Circuit.h"

namespace quor {

bool TwinDeleteMode::release(int x, int y) {
  deleteAtPoint(x, y);
  return true;
}

void TwinDeleteMode::deleteAtPoint(int x, int y) {
  if (parts_.env.canvas() == nullptr) return;
  ChipDesign& design = parts_.design;
  parts_.edits.deleteWireAt(x, y);
  if (parts_.picking.toggleIOCellElement(x, y, 1, 1) != nullptr) {
    parts_.env.ui().setModified(true);
    parts_.env.playSound("quordata/Place.wav");
  }
  if (parts_.picking.pickObjectAt(x, y) != 2 || design.temporaryCircuit() == nullptr) return;
  Circuit* circuit = design.temporaryCircuit();
  // The list length before and after tells whether deleteCircuit took the module out, and so
  // whether the sound is played.
  const std::size_t before = design.circuits().size();
  parts_.edits.deleteCircuit(*circuit);
  // The design lets go of its pointer before the circuit may be freed.
  design.setTemporaryCircuit(nullptr);
  if (design.circuits().size() != before) parts_.env.playSound("quordata/Delete.wav");
  design.deleteCircuitIfUnreferenced(circuit);
}

}  // namespace quor
