/*
 * Holds the placed modules and wires of a design, finds modules by grid cell, redraws them and
 * writes the text report on one of them. The lists, the history and the temporary pointer name
 * objects that the store owns, so the two delete methods free an object early only when none of
 * these still names it; the destructor frees the rest. Drawing a module needs a canvas and
 * otherwise does nothing.
 */
#include "quor/chip/ChipDesign.h"

#include <algorithm>
#include <string>

#include "platform/numbers.h"
#include "platform/paths.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipHistory.h"
#include "quor/chip/ChipParts.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/Wire.h"

namespace quor {

ChipDesign::ChipDesign(ChipParts& parts) : parts_(parts) {}

ChipDesign::~ChipDesign() {
  for (Circuit* c : circuits_) store_.free(c);
  circuits_.clear();
  store_.free(temporary_);
  temporary_ = nullptr;
  // The store frees every module and wire the history and the lists still name, each once.
  wires_.clear();
  store_.clear();
}

int ChipDesign::nextInstanceNumber() {
  // Number 1 is not handed out: a counter at 0 goes to 2, then 3, 4 and so on.
  instanceCounter_ = instanceCounter_ == 0 ? 2 : instanceCounter_ + 1;
  return instanceCounter_;
}

Circuit* ChipDesign::findCircuitByOrigin(int column, int row) const {
  for (Circuit* c : circuits_) {
    if (c->getOriginX() == column && c->getOriginY() == row) return c;
  }
  return nullptr;
}

Circuit* ChipDesign::findCircuitUsingCell(int column, int row) const {
  for (Circuit* c : circuits_) {
    for (int i = 0; i < c->getUsedCellCount(); ++i) {
      // Used cells are offsets from the origin: a module at column 3, row 2 with a used cell at
      // (1, 0) also covers column 4, row 2.
      if (c->getOriginX() + c->getUsedCellX(i) == column &&
          c->getOriginY() + c->getUsedCellY(i) == row) {
        return c;
      }
    }
  }
  return nullptr;
}

void ChipDesign::deleteCircuitIfUnreferenced(Circuit* circuit) {
  if (circuit == nullptr || circuit == temporary_) return;
  // A caller must take the circuit off the list first, or this keeps it.
  if (std::find(circuits_.begin(), circuits_.end(), circuit) != circuits_.end()) return;
  if (parts_.history != nullptr && parts_.history->names(circuit)) return;
  store_.free(circuit);
}

void ChipDesign::deleteWireIfUnreferenced(Wire* wire) {
  if (wire == nullptr) return;
  if (std::find(wires_.begin(), wires_.end(), wire) != wires_.end()) return;
  if (parts_.history != nullptr && parts_.history->names(wire)) return;
  store_.free(wire);
}

void ChipDesign::layoutAndDrawCircuit(Circuit& circuit, int mode) {
  if (parts_.env.canvas() == nullptr) return;
  // Layout comes first so that the drawing follows the current zoom factors.
  circuit.layout(circuit.getX(), circuit.getY(), parts_.env.factorX(), parts_.env.factorY());
  circuit.draw(mode);
}

void ChipDesign::relayoutCircuits(const DeviceRect* within) {
  // The module in hand is its exclusive-or image only, which its drag erases again: drawn here
  // too, a copy of it would stay behind.
  for (Circuit* circuit : circuits_) {
    if (circuit == temporary_) continue;
    // A module drawn before and nowhere near the area keeps its pixels; one never drawn is drawn.
    const DeviceRect& drawn = circuit->drawnRect();
    if (within != nullptr && !drawn.isEmpty() && !drawn.intersects(*within)) continue;
    layoutAndDrawCircuit(*circuit, 3);
  }
}

void ChipDesign::redrawWires() {
  for (Wire* wire : wires_) wire->draw();
}

std::string ChipDesign::getCellInfoText(int n) {
  const platform::CurrentDirectoryGuard guard(parts_.env.settings().startDirectory);
  // An index outside the list, negative included, gives an empty text.
  if (n < 0 || n >= static_cast<int>(circuits_.size())) return {};
  Circuit& circuit = *circuits_[n];
  static const char* const RowLabels[] = {"D", "C", "B", "A"};
  static const char* const ColumnLabels[] = {"5", "4", "3", "2", "1"};
  const int row = circuit.getOriginY();
  const int column = circuit.getOriginX();
  std::string text = parts_.env.variant().cellInfoPrefix;
  // Labels run against the indices: column 2, row 3 reads "B,4)", and a position off the grid
  // shows "?".
  text += row >= 1 && row <= 4 ? RowLabels[row - 1] : "?";
  text += ",";
  text += column >= 1 && column <= 5 ? ColumnLabels[column - 1] : "?";
  text += ") - " + circuit.getLibraryName() + ":  " + circuit.getLibraryEntry() + "\n";

  // The realised texts below come from this calculation, so it has to run before they are read.
  parts_.env.calculate(circuit);

  // The clock of the module's own cell (0, 0); a module without one runs on its first cell's.
  int used = circuit.findUsedCell(0, 0);
  if (used < 0) used = 0;
  const float clock = circuit.getClockFrequency(circuit.getCellClock(used));
  text += "     Clock Frequency:    " + platform::formatNumber("%10.3f", clock) + " KHz\n";
  // A parameter without a result, or a result without a parameter, gets no line.
  const int lines = std::min(circuit.getParamCount(), circuit.getResultCount());
  for (int k = 0; k < lines; ++k) {
    text += "     " + platform::formatNumber("%-20s", circuit.getParamDescription(k).c_str()) +
            "  Desired:  " + platform::formatNumber("%-10s", circuit.getParamValue(k).c_str()) +
            "Realized:  " + platform::formatNumber("%-20s", circuit.getResultText(k).c_str()) +
            "\n";
  }
  text += " \n";
  return text;
}

}  // namespace quor
