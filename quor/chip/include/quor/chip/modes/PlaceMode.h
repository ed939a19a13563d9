#pragma once
// Place mode: a new IPmodule, or a Ctrl copy of a placed one, follows the pointer and is dropped
// onto the core. The first model ends the placement after a drop; the twins keep placing the same
// kind, and a refused drop keeps the module in hand.

#include <string>

#include "quor/chip/modes/HoldingMode.h"

namespace quor {

class Circuit;
class ZoneMarker;

class PlaceMode : public HoldingMode {
 public:
  using HoldingMode::HoldingMode;
  bool release(int x, int y) override;

  // Loads the library entry and holds it at the centre; "" when it is held, else the message.
  std::string beginPlaceIPmodule(const std::string& libraryName, const std::string& libraryEntry,
                                 const std::string& version);
  // The model's drop at the point (a release, or a module read from a design file).
  Circuit* drop(int x, int y);
  // The first model's drop of the held module; the placed module, or none when it was refused.
  Circuit* LBUPlaceMode(int x, int y);
  // The twins' drop of the held module, placed or moved: snapped to the nearest zone marker when
  // it fits and overlaps nothing. In place mode a copy with the next number stays in hand. Null
  // when refused (the module stays in hand).
  Circuit* dropHeldCircuit(int x, int y);
  // The module's drag image goes, its cells' markers are marked, and it lands on the marker (the
  // device point is where it was dropped); the design is modified.
  void snapToMarker(Circuit& circuit, const ZoneMarker& marker, int x, int y);
  // A copy of the module, selected and with the next number, is held and drawn.
  void holdCopyOf(const Circuit& circuit);

 private:
  // The twins' moved module is erased at the cell it left, and drawn where it landed.
  void eraseAtMoveStart(Circuit& circuit);
};

}  // namespace quor
