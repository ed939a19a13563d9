#pragma once
// The design file of a chip model: written from the lists, read back by replaying the editing
// operations (place each module, draw each wire, click each I/O cell element), so every rule holds
// for a loaded design too. What differs between the models is read from their ChipVariant.

#include <string>

#include "quor/model/canvas/worldGeometry.h"

namespace platform {
class LineReader;
}

namespace quor {

struct ChipParts;

class DesignFiles {
 public:
  explicit DesignFiles(ChipParts& parts);
  ~DesignFiles();
  DesignFiles(const DesignFiles&) = delete;
  DesignFiles& operator=(const DesignFiles&) = delete;

  // Appends the design to `out`; 1.
  int writeCircuitFile(std::string& out);
  // Reads a design into the empty model, reporting what could not be loaded; 0 without a canvas.
  int readCircuitFile(platform::LineReader& in);

 private:
  // The lines of the file being read, with the load-errors text.
  struct CktReader;
  // The reader of one IPMODULE:/MACRO: record; false stops reading.
  bool readModuleRecord(CktReader& reader);
  // The WIRES: section; how many wires could not be made.
  int readWires(CktReader& reader);
  void readVref(CktReader& reader);
  void readIOCells(CktReader& reader);
  void readSettingsLine(CktReader& reader);
  // A design file's pin offset of a wire end on the I/O cell at that position, as the cell's pins
  // lie now (files written before the third model's pins moved name them where they were).
  WorldSize storedPinOffset(WorldSize offset, WorldPoint cellPosition) const;
  // Redraws the modules and fixed objects at the canvas's current geometry, so that the
  // rectangles their drawing caches (pins, ports, hits) hold for it.
  void refreshHitRectangles();

  ChipParts& parts_;
};

}  // namespace quor
