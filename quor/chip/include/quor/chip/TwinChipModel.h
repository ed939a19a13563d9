#pragma once
// What the second and third chip models alone have: their editing machine (continued placement,
// a refused drop keeps the module in hand, no Ctrl copy, no undo, cues for every edit) and their
// circuit file. Everything else they share with the first model through its base, set apart by
// their ChipVariant.

#include <string>

#include "quor/chip/QXCA217.h"

namespace quor {

class TwinChipModel : public QXCA217 {
 public:
  TwinChipModel(ChipUi& ui, const ChipVariant& variant);

  // These models have no simulation: its commands do nothing here.
  void setupSimulation() override {}
  void hideOscilloscope() override {}
  void createOscilloscopeProbe() override {}
  void createSignalGenerator() override {}
  void beginSimulation() override {}
  void drawChip() override;
  void onLButtonDown(int flags, int x, int y) override;
  void onLButtonUp(int flags, int x, int y) override;
  void onRButtonDown(int flags, int x, int y) override;
  // A scroll hides the held outline and ends wire mode.
  void onScroll() override;
  // The reader is always asked for version "1".
  std::string beginPlaceIPmodule(const std::string& libraryName, const std::string& libraryEntry,
                                 const std::string& version) override;
  // The zone manager's usage lines in the cell usage dialog; a model without one says so.
  void showCellUsage() override;
  void undo() override {}
  void redo() override {}
  void toggleShowCapValues() override {}

  // Drops the held module at the point: snapped to the nearest zone marker when it fits and
  // overlaps nothing. In place mode a copy with the next number stays in hand. Null when refused
  // (the module stays in hand).
  Circuit* dropHeldCircuit(int x, int y);
  // The drop of a module read from a design file.
  Circuit* LBUPlaceMode(int x, int y) override { return dropHeldCircuit(x, y); }
  // A click in delete mode: the wire under the point, an I/O cell's click area, the module.
  void deleteAtPoint(int x, int y);

 private:
  void eraseAtMoveStart(Circuit& c);
};

}  // namespace quor
