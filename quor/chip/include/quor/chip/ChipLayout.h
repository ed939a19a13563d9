#pragma once
// The fixed objects of a chip: the cells, the zone markers of the core, the I/O cells, the Global
// Wires and the contacts, built at the first paint (their positions depend on the canvas the view
// lends), drawn, and searched. What the models differ in comes from their ChipVariant.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "quor/model/canvas/worldGeometry.h"
#include "quor/model/dc/deviceGeometry.h"

namespace quor {

struct ChipParts;
class Circuit;
class Contact;
class GWire;
class IOCellBase;
class ZoneMarker;
class ZoneResourceManager;
class cell;

class ChipLayout {
 public:
  explicit ChipLayout(ChipParts& parts);
  ~ChipLayout();
  ChipLayout(const ChipLayout&) = delete;
  ChipLayout& operator=(const ChipLayout&) = delete;

  // Builds the layout when it is not built yet (the canvas must be there).
  void buildIfNeeded();
  bool layoutBuilt() const { return rebuild_ == 0; }
  float columnPitch() const { return pitchX_; }
  float rowPitch() const { return pitchY_; }
  const std::vector<std::unique_ptr<cell>>& cells() const { return cells_; }
  const ZoneResourceManager* zoneManager() const { return zoneManager_.get(); }
  const std::vector<std::unique_ptr<ZoneMarker>>& zoneMarkers() const { return zoneMarkers_; }
  const std::vector<std::unique_ptr<IOCellBase>>& ioCells() const { return ioCells_; }
  const std::vector<std::unique_ptr<GWire>>& globalWires() const { return globalWires_; }
  const std::vector<std::unique_ptr<Contact>>& contacts() const { return contacts_; }

  // --- drawing ---
  void drawZoneMarkers();
  void drawIOCells();
  void drawGlobalWires();
  // The Global Wires drawn again after one changed (a highlight on or off, new codes), and the
  // modules over them, in the order a paint draws them: a wire drawn alone would cover the
  // crossings of those after it and the modules above it. The wires above both are the release's
  // to draw.
  void redrawGlobalWires();
  // The same where the given wires lie only: a highlight on one wire costs what that wire
  // covers, not a drawing of every module.
  void redrawGlobalWires(std::span<const GWire* const> changed);
  // The chip's label, on the models that have one.
  void drawLabel();
  void drawChipOutline();
  // An I/O cell of any model drawn whole, or only its pins in the mode.
  static void drawIOCellFull(IOCellBase& io);
  static void drawIOCellPins(IOCellBase& io, int mode);
  // The reference-level Global Wire takes the settings' codes and is drawn again.
  void showReferenceCodes(int referenceCode, int vrefEnable, int vmrEnable);

  // --- finders (device points) ---
  cell* findCellAt(int column, int row) const;
  ZoneMarker* nearestZoneMarker(int x, int y) const;
  ZoneMarker* zoneMarkerAt(int column, int row) const;
  int isOnReferenceWireLabel(int x, int y) const;
  // The Global Wire whose hit rectangle holds the point, or null.
  GWire* globalWireAt(int x, int y) const;

  // --- placement checks (device points) ---
  int fitsOnChip(int x, int y, const Circuit& circuit) const;
  // A module being moved does not overlap itself.
  int overlapsOtherCircuit(int x, int y, const Circuit& circuit, bool moving) const;
  // Whether the module may land with its reference cell nearest the device point.
  bool placementAllowed(int x, int y, const Circuit& circuit, bool moving) const;
  void highlightZones(int x, int y, const Circuit& circuit);
  void unhighlightZones(int x, int y, const Circuit& circuit);
  // The zone markers of the cells the module takes marked (used) or freed.
  void markZones(int x, int y, const Circuit& circuit, bool used);

  // The cell-usage dialog's lines; false when the model has no zone manager.
  bool reportCellUsage(std::vector<std::string>& lines) const;

 private:
  void buildLayout();
  void createZoneMarkers(int columns, int rows);
  void createIOCells(int columns, int rows);
  void createTwinIOCells();
  void createGlobalWires(int columns, int rows);
  void createContacts(int n);
  void buildCells();
  // The cell each used cell of the module lands on when its reference cell is the zone marker
  // nearest to the device point; false when there is no zone marker.
  bool referenceCell(int x, int y, int& column, int& row) const;

  ChipParts& parts_;
  std::vector<std::unique_ptr<ZoneMarker>> zoneMarkers_;
  std::vector<std::unique_ptr<cell>> cells_;
  std::vector<std::unique_ptr<IOCellBase>> ioCells_;
  std::vector<std::unique_ptr<GWire>> globalWires_;
  std::vector<std::unique_ptr<Contact>> contacts_;
  int rebuild_ = 1;
  // The cell-usage manager of the models that have one.
  std::unique_ptr<ZoneResourceManager> zoneManager_;
  float pitchX_ = 0.0f;
  float pitchY_ = 0.0f;
};

}  // namespace quor
