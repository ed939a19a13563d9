#pragma once
// The changes of a design that the editing modes, the design files and the undo history share:
// deleting and removing modules and wires (recorded in the history of the model that keeps one,
// in groups where one action makes several), a module's parameters and the chip's settings
// through their dialogs, and drawing the placed objects again after a change.

#include "quor/chip/HistoryEntry.h"

namespace quor {

struct ChipParts;
class Circuit;
class Wire;

class ChipEdits {
 public:
  explicit ChipEdits(ChipParts& parts);

  // --- history ---
  // Records the entry in the model's history, if it keeps one.
  void record(HistoryEntry entry);
  // The entries recorded until closeGroup form one group, undone and redone at once.
  void openGroup();
  // The open group is dropped again: nothing was recorded in it.
  void dropGroup();
  void closeGroup();

  // --- modules ---
  // Deletes a placed module with its wires, as one group of the history.
  void deleteCircuit(Circuit& circuit);
  // Takes the placed IPmodule with the same serial off the list, with the probes that read it,
  // and records the removal; 0 when no placed IPmodule has that serial.
  int removeCircuit(const Circuit& circuit);
  int deleteCircuitWires(Circuit& circuit);
  // The parameters dialog of the placed IPmodule under the point, if any; after OK the module
  // takes the texts and the clock and calculates.
  void setCircuitParametersAt(int x, int y);
  // The chip's electrical parameters: valid answers are taken, the reference wire and the
  // modules' clocks follow, and the Values line is written.
  void chipSettingsDialog();

  // --- wires ---
  int deleteWireAt(int x, int y);
  // Deletes the wire by identity: links, highlights, list, history.
  int deleteWire(Wire& wire);
  void removeWire(Wire& wire);

  // --- drawing ---
  // Every paint: the layout built when needed, a pending wire ended, every placed object drawn,
  // and the module in hand drawn once as its exclusive-or image.
  void paint();
  // Zone markers, I/O cells, Global Wires, placed IPmodules, wires, probes, generators, label.
  void drawPlacedObjects();
  // The wires, the probes and the generators again, over whatever was just drawn beneath them.
  void redrawWireLayers();
  void drawProbesAndGenerators();

 private:
  ChipParts& parts_;
};

}  // namespace quor
