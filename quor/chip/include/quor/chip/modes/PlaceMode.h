#pragma once
// Place mode: a new IPmodule, or a Ctrl copy of a placed one, follows the pointer and is dropped
// onto the core; the first model ends the placement after a drop. The twins' machine is
// TwinPlaceMode.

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
  virtual Circuit* drop(int x, int y);
  // The first model's drop of the held module; the placed module, or none when it was refused.
  Circuit* LBUPlaceMode(int x, int y);
  // The module's drag image goes, its cells' markers are marked, and it lands on the marker (the
  // device point is where it was dropped); the design is modified.
  void snapToMarker(Circuit& circuit, const ZoneMarker& marker, int x, int y);
  // A copy of the module, selected and with the next number, is held and drawn.
  void holdCopyOf(const Circuit& circuit);

 protected:
  // The version the library is asked for.
  virtual std::string libraryVersion(const std::string& asked) const { return asked; }
};

}  // namespace quor
