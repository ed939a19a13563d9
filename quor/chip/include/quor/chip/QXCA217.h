#pragma once
// The chip model of the RT73B15: the cell grid with its I/O cells, Global Wires, contacts and zone
// markers, the placed IPmodules, wires, oscilloscope probes and signal generators, the editing
// state, the settings and the undo history. It builds its layout at the first paint, because the
// positions depend on the canvas the view lends it, and draws everything through that canvas.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/SerialPort.h"
#include "quor/chip/ChipModel.h"
#include "quor/chip/ChipSettingsRecord.h"
#include "quor/chip/ChipVariant.h"
#include "quor/chip/DesignStore.h"
#include "quor/chip/HistoryEntry.h"
#include "quor/model/canvas/CanvasHost.h"
#include "quor/model/canvas/worldGeometry.h"
#include "quor/model/dc/deviceGeometry.h"
#include "quor/model/placed/PickedNode.h"

namespace quor {

namespace testing {
class ChipBench;
}

class ChipUi;
struct ConfigFileForm;
class Circuit;
class Contact;
class GWire;
class IOCell;
class IOCellBase;
class PlacedObject;
class ScopeWindow;
class Wire;
class ZoneMarker;
class ZoneResourceManager;
class cell;
class oProbe;
class sProbe;

class QXCA217 : public ChipModel {
 public:
  // The core of the chip: columns 1-5, rows 1-4.
  static constexpr int Columns = 5;
  static constexpr int Rows = 4;
  static constexpr int ContactCount = 25;
  // The menu item the show-capacitor-values flag checks.
  static constexpr int ShowCapValuesCommand = 32848;

  explicit QXCA217(ChipUi& ui, const ChipVariant& variant = ChipVariant::first());
  ~QXCA217() override;
  QXCA217(const QXCA217&) = delete;
  QXCA217& operator=(const QXCA217&) = delete;

  // --- ChipModel ---
  void setupSimulation() override;
  void hideOscilloscope() override;
  void createOscilloscopeProbe() override;
  void createSignalGenerator() override;
  void beginSimulation() override;
  bool isSimulating() const override { return simRunning != 0; }
  // The cell-usage dialog belongs to the other chip models.
  void showCellUsage() override {}
  ChipSettingsRecord loadSettings(const std::string& iniPath) override;
  void setSettings(ChipSettingsRecord record, const std::string& iniPath) override;
  void setPathName(const std::string& path) override;
  ChipSettingsRecord copyChipState(int which) override;
  int writeCircuitFile(std::string& out) override;
  void setCanvas(CCanvas* canvas) override { canvas_ = canvas; }
  void drawChip() override;
  void writeConfigFile(int code) override;
  void drawChipOutline() override;
  std::string getPathName() override { return settings_.pathName; }
  int readCircuitFile(platform::LineReader& in) override;
  void onLButtonDown(int flags, int x, int y) override;
  void onLButtonUp(int flags, int x, int y) override;
  void onRButtonDown(int flags, int x, int y) override;
  void onMouseMove(int flags, int x, int y) override;
  std::string getStartDirectory() override { return settings_.startDirectory; }
  void cancelMode() override;
  void enterDeleteMode() override;
  std::string beginPlaceIPmodule(const std::string& libraryName, const std::string& libraryEntry,
                                 const std::string& version) override;
  void onChar(int character, int repeat, int flags) override;
  void onScroll() override;
  void resetPrompt() override;
  void chipSettingsDialog() override;
  void serialPortDialog() override;
  void preferencesDialog() override;
  void enterBufferSwitchMode() override;
  void enterWireMode() override;
  void downloadConfig(int target) override;
  std::string getCellInfoText(int n) override;
  void undo() override;
  void redo() override;
  void toggleShowCapValues() override;

  // --- own operations ---
  // Ends an oscilloscope-probe drag: its channel is switched off and the probe freed.
  virtual void endProbeDrag();
  // For a probe of channel 1-4: that channel off, its probe freed. Any other serial: nothing.
  // The object must not be used afterwards when it was the channel's probe.
  virtual void releaseChannelProbe(PlacedObject& object);
  // Ends a placement (the temporary IPmodule is freed) or a move (the module goes back where it
  // was, wires kept, nothing recorded). Returns 0: no module leaves the placed list.
  virtual int endPlaceOrMove();
  void endGeneratorDrag();
  // Takes the placed IPmodule with the same serial off the list, with the probes that read it,
  // and records the removal; 0 when no placed IPmodule has that serial.
  int removeCircuit(const Circuit& circuit);
  // Writes the Values line below the start directory; 0 when the write failed.
  int saveSettings(int which);
  // start directory + "/" + name, when sound is on; a failed play beeps.
  void playSound(const std::string& name);
  void playSoundAndWait(const std::string& name);
  // Clock k (1-4) in kHz: master clock / divider.
  double getClockFrequency(int k) const;
  int getClockDivider1() const { return settings_.dividers[0]; }
  int getClockDivider2() const { return settings_.dividers[1]; }
  int getClockDivider3() const { return settings_.dividers[2]; }
  int getClockDivider4() const { return settings_.dividers[3]; }
  double getClockFrequency1() const { return getClockFrequency(1); }
  double getClockFrequency2() const { return getClockFrequency(2); }
  double getClockFrequency3() const { return getClockFrequency(3); }
  double getClockFrequency4() const { return getClockFrequency(4); }

  // --- configuration output ---
  // The design's switches into the cells (on 1) or back out (on 0).
  void generateBitstream(int on);
  // The 1748 characters of the configuration image, between an on and an off pass.
  std::string buildConfigImage();
  // The start address the S-record dialog gives for `width` address bytes; 0 when cancelled or
  // unreadable.
  std::uint32_t askSRecordStartAddress(int width);
  // What a download uses of the machine; tests put a fake port and short pauses here.
  struct DownloadHooks {
    std::function<std::unique_ptr<platform::SerialPort>(const std::string& device)> open;
    std::function<void(int ms)> sleep;
    double timeScale = 1.0;
  };
  DownloadHooks& downloadHooks() { return downloadHooks_; }

  // --- editing modes: one handler a mode, called by the mouse operations ---
  // Press with no mode: a Ctrl copy, or picking up a probe, a generator or a placed module.
  void LBDNoMode(int x, int y);
  // Drops the temporary IPmodule; the placed module, or none when it was refused.
  virtual Circuit* LBUPlaceMode(int x, int y);
  // Drops a module being moved.
  void LBUMoveMode(int x, int y);
  // Wire start at a press, and wire end at a release; 1 when the wire was made (or the press
  // and release toggled the same I/O cell element), else 0.
  void LBDWireMode(int x, int y);
  int LBUWireMode(int x, int y);
  // A click in delete mode: an I/O cell element is switched, else the probe, generator, module or
  // wire under the point is deleted.
  void LBUDeleteMode(int x, int y);
  // Deletes a placed module with its wires, as one group of the history.
  void deleteCircuit(Circuit& circuit);
  // The rubber band of a wire being drawn follows the pointer.
  void updateRubberBand(int x, int y);

  // --- probes and generators, for the simulation ---
  // Starts dragging a probe that sits in its channel slot.
  void beginProbePlacement(oProbe& probe);
  void beginGeneratorPlacement(std::unique_ptr<sProbe> generator);
  // Runs when a generator is dropped on a free I/O cell; false deletes it.
  void setGeneratorPlacedHook(std::function<bool(sProbe&)> hook) {
    onGeneratorPlaced_ = std::move(hook);
  }
  // Runs on a right click on a placed generator.
  void setGeneratorDialogHook(std::function<void(sProbe&)> hook) {
    onGeneratorDialog_ = std::move(hook);
  }
  const std::vector<std::unique_ptr<sProbe>>& generators() const { return generators_; }
  // The module's calculation after its parameter dialog, with the show-capacitor-values flag.
  using Calculation = std::function<std::string(Circuit&, bool)>;
  void setCalculation(Calculation calculation) { calculation_ = std::move(calculation); }

  // --- connections and nets ---
  // 0 refused, 1 allowed, 2 allowed and exactly one node is driven. With apply, an allowed
  // connection adds a link to each node. Shows the rule that decided.
  int checkConnection(PickedNode& a, PickedNode& b, int apply);
  int nodeLinkCount(const PickedNode& node) const;
  void nodeAddLink(const PickedNode& node);
  void nodeRemoveLink(const PickedNode& node);
  // The wires of the node's net, traced through the ends' net keys.
  std::vector<Wire*> findConnectedWires(const PickedNode& node) const;
  // The end record of the net's driver, or null.
  const PickedNode* findNetDriver(const PickedNode& node) const;
  void setNetMarked(const PickedNode& node, int on);
  Wire* findWireAt(int x, int y) const;
  int deleteWireAt(int x, int y);
  // Deletes the wire by identity: links, highlights, list, history.
  int deleteWire(Wire& wire);
  void removeWireAt(int x, int y);
  void removeWire(Wire& wire);
  int deleteCircuitWires(Circuit& circuit);
  bool wireExists(const PickedNode& a, const PickedNode& b) const;

  // --- history ---
  void applyHistoryEntry(HistoryEntry& entry);

  // --- layout and drawing ---
  void createZoneMarkers(int columns, int rows);
  void createIOCells(int columns, int rows);
  void createTwinIOCells();
  void createGlobalWires(int columns, int rows);
  void createContacts(int n);
  void drawZoneMarkers();
  void drawIOCells();
  void drawGlobalWires();
  void redrawWires();
  // The wires, the probes and the generators again, over whatever was just drawn beneath them.
  void redrawWireLayers();
  void drawOscilloscopeProbes();
  void drawSignalGenerators();
  void layoutAndDrawCircuit(Circuit& circuit, int mode);
  void relayoutCircuits();

  // --- finders and placement checks (device points) ---
  cell* findCellAt(int column, int row) const;
  Circuit* findCircuitByOrigin(int column, int row) const;
  Circuit* findCircuitUsingCell(int column, int row) const;
  ZoneMarker* nearestZoneMarker(int x, int y) const;
  ZoneMarker* zoneMarkerAt(int column, int row) const;
  int fitsOnChip(int x, int y, const Circuit& circuit) const;
  int overlapsOtherCircuit(int x, int y, const Circuit& circuit) const;
  void highlightZones(int x, int y, const Circuit& circuit);
  void unhighlightZones(int x, int y, const Circuit& circuit);

  // --- picking (device points) ---
  // highlight 1 sets the flags of what is hit, 0 clears them, 2 leaves them; toggle 1 switches an
  // I/O cell element under the point.
  PickedNode pickNode(int x, int y, int highlight, int toggle, int redraw);
  PickedNode pickNodeHighlight(int x, int y, int toggle, int redraw);
  PickedNode pickNodeUnhighlight(int x, int y, int toggle, int redraw);
  // Changes nothing.
  PickedNode pickNodeQuery(int x, int y);
  IOCellBase* toggleIOCellElement(int x, int y, int toggle, int redraw);
  void unhighlightNode(const PickedNode& node);
  void redrawNode(const PickedNode& node);
  // 1 an oscilloscope probe, 3 a signal generator, 2 a placed IPmodule (now the temporary one),
  // 0 nothing.
  int pickObjectAt(int x, int y);
  int isOnReferenceWireLabel(int x, int y) const;
  void drawRubberBand(DevicePoint start, DevicePoint last);
  void eraseRubberBand(DevicePoint start, DevicePoint last);

  // --- history ---
  // Appends the entry with the loading flag and the open group, unless undo or redo runs, and
  // empties the redo list.
  void recordHistory(HistoryEntry entry);
  void clearRedo();
  void deleteCircuitIfUnreferenced(Circuit* circuit);
  void deleteWireIfUnreferenced(Wire* wire);

  // --- the simulation's side ---
  void setScopeWindow(std::unique_ptr<ScopeWindow> window);
  ScopeWindow* scopeWindow() const { return scope_.get(); }
  // Puts the probe into the slot of its channel (its serial, 1-4) and onto the probe list.
  void attachChannelProbe(std::unique_ptr<oProbe> probe);
  oProbe* channelProbe(int channel) const;

  // --- state, for the view's neighbours and tests ---
  CCanvas* canvas() const { return canvas_; }
  const ChipSettingsRecord& settings() const { return settings_; }
  const ChipVariant& variant() const { return *variant_; }
  const std::string& iniPath() const { return iniPath_; }
  int showCapValues() const { return showCapValues_; }
  bool layoutBuilt() const { return rebuild_ == 0; }
  float columnPitch() const { return pitchX_; }
  float rowPitch() const { return pitchY_; }
  const std::vector<std::unique_ptr<cell>>& cells() const { return cells_; }
  const ZoneResourceManager* zoneManager() const { return zoneManager_.get(); }
  const std::vector<std::unique_ptr<ZoneMarker>>& zoneMarkers() const { return zoneMarkers_; }
  const std::vector<std::unique_ptr<IOCellBase>>& ioCells() const { return ioCells_; }
  const std::vector<std::unique_ptr<GWire>>& globalWires() const { return globalWires_; }
  const std::vector<std::unique_ptr<Contact>>& contacts() const { return contacts_; }
  const std::vector<Circuit*>& circuits() const { return circuits_; }
  const std::vector<Wire*>& wires() const { return wires_; }
  const std::vector<oProbe*>& probes() const { return probes_; }
  Circuit* temporaryCircuit() const { return temporary_; }
  const std::vector<HistoryEntry>& history() const { return history_; }
  const std::vector<HistoryEntry>& redoList() const { return redo_; }
  const DesignStore& store() const { return store_; }
  int instanceCounter() const { return instanceCounter_; }
  int placeMode() const { return placeMode_; }
  int moveMode() const { return moveMode_; }
  int wireMode() const { return wireMode_; }
  int deleteMode() const { return deleteMode_; }
  int wirePending() const { return wirePending_; }

  // Simulation settings, held for the simulation.
  double simStopTime = 0.0001;
  double simTimeStep = 5e-7;
  int simStepCount = 200;
  int stopRequested = 0;
  int showEquations = 0;
  double simStartTime = 0.0;
  int simStartIndex = 0;
  double simTime = 0.0;
  int generatorCount = 0;
  int placingProbe = 0;
  int placingGenerator = 0;
  int simRunning = 0;
  // Steps a run hands the worker at once; 0 sizes the batches by their time.
  std::int64_t simBatchSteps = 0;
  // Edge divider of clock 1-4 for a run: half its period in steps, rounded.
  std::int64_t simClockDivider(int k) const;

 protected:
  // Places modules at a cell without the mouse.
  friend class testing::ChipBench;

  // The status prompt of the current mode.
  void showModePrompt();
  // The parameters dialog of the placed IPmodule under the point, if any; after OK the module
  // takes the texts and the clock and calculates.
  void setCircuitParametersAt(int x, int y);
  // The owner of message boxes: the canvas's window, none without a canvas.
  void showError(const std::string& caption, const std::string& text) const;
  void setCursor(CursorShape shape);
  // The layout factors of the canvas: client size x 0.0001 x zoom.
  float factorX() const;
  float factorY() const;
  // The next instance number: a counter of 0 goes to 2, any other one up.
  int nextInstanceNumber();
  // The cell each used cell of the module lands on when its reference cell is the zone marker
  // nearest to the device point; false when there is no zone marker.
  bool referenceCell(int x, int y, int& column, int& row) const;
  void markZones(int x, int y, const Circuit& circuit, bool used);
  // A node record of an IPmodule port or I/O cell pin at its device point.
  PickedNode contactNode(const PlacedObject& object, int port, DevicePoint point) const;
  // The rubber band's line in exclusive-or: drawing it twice removes it.
  void drawBandLine(DevicePoint start, DevicePoint last);
  void buildLayout();
  // The start of every paint: the layout built when needed, a pending wire ended.
  void beginPaint();
  // The module's drag image goes, its cells' markers are marked, and it lands on the marker
  // (the device point is where it was dropped); the design is modified.
  void snapToMarker(Circuit& circuit, const ZoneMarker& marker, int x, int y);
  // A copy of the module, selected and with the next number, is held and drawn.
  void holdCopyOf(const Circuit& circuit);
  void buildCells();
  // Zone markers, I/O cells, Global Wires, placed IPmodules, wires, probes and generators.
  void drawPlacedObjects();

  // An I/O cell of any model drawn whole, or only its pins in the mode.
  static void drawIOCellFull(IOCellBase& io);
  static void drawIOCellPins(IOCellBase& io, int mode);

  ChipUi* ui_;
  const ChipVariant* variant_;
  CCanvas* canvas_ = nullptr;
  DesignStore store_;

  // Layout, built at the first paint.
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

  // The design: the store owns modules and wires, the lists point.
  std::vector<Circuit*> circuits_;
  std::vector<Wire*> wires_;
  // The module being placed or moved. Its flag A marks it picked up, its flag B that its
  // exclusive-or drag image is on the screen.
  Circuit* temporary_ = nullptr;
  int instanceCounter_ = 1;

  // Probes: each belongs to the slot of its channel; generators to their list or the drag slot.
  std::vector<oProbe*> probes_;
  std::array<std::unique_ptr<oProbe>, 4> channelProbes_;
  std::vector<std::unique_ptr<sProbe>> generators_;
  std::unique_ptr<ScopeWindow> scope_;
  oProbe* draggedProbe_ = nullptr;
  WorldSize probeDragOffset_;
  int probeDrag_ = 0;
  sProbe* currentGenerator_ = nullptr;
  std::unique_ptr<sProbe> draggedGenerator_;
  WorldSize generatorDragOffset_;
  int generatorDrag_ = 0;

  // Editing state.
  int placeMode_ = 0;
  int moveMode_ = 0;
  int wireMode_ = 0;
  int deleteMode_ = 0;
  int bufferSwitchMode_ = 0;
  int buttonDown_ = 0;
  int wireClick_ = 0;
  int wirePending_ = 0;
  int ctrlDown_ = 0;
  int rubberBandVisible_ = 0;
  DevicePoint bandStart_;
  DevicePoint bandEnd_;
  DevicePoint grabOffset_;
  DevicePoint wireStart_;
  DevicePoint lastPoint_;
  DevicePoint lastPress_;
  PickedNode startNode_;
  PickedNode endNode_;
  // Where a module being moved came from, to put it back when the move ends without a drop.
  WorldPoint moveStartPosition_;
  int moveStartColumn_ = 0;
  int moveStartRow_ = 0;

  // History.
  std::vector<HistoryEntry> history_;
  std::vector<HistoryEntry> redo_;
  int groupCounter_ = 0;
  int groupFlag_ = 0;
  int busy_ = 0;
  int loading_ = 0;
  int replay_ = 0;
  Wire* replayWire_ = nullptr;

  int showCapValues_ = 0;

  // The switches a wire closes, by the kinds of its two ends.
  void writeWireSwitches(const Wire& wire, int on);
  // Clears the clock routing of the top row and connects the clock chosen for OUTCLK.
  void writeOutclkSwitches(int on);
  // The twins' configuration file: named after the design, in the current directory.
  void writeConfigFileHere(const ConfigFileForm& form);
  // The slot letter (0 B, 1 C) of an input: C when port (port - 1) of `module` lies in the cell.
  int slotLetter(const Circuit& module, int column, int row, int port) const;
  // The OverrideJTAG warning is shown once per chip model.
  int jtagWarned_ = 0;
  DownloadHooks downloadHooks_;

  // The undo and redo runs: the newest group of one list moves to the other.
  void replayHistory(std::vector<HistoryEntry>& from, std::vector<HistoryEntry>& to);
  // A Ctrl press on a placed module starts placing a copy of it; whether one was made.
  bool beginCtrlCopy(int x, int y);
  // Whether the temporary IPmodule may land with its reference cell nearest the device point.
  bool placementAllowed(int x, int y, const Circuit& circuit) const;
  void dropProbe(int x, int y);
  void dropGenerator(int x, int y);
  // Puts the entry's module back through the place path, and its wire through the wire path.
  void replaceCircuit(Circuit& circuit);
  void replaceWire(Wire& wire);
  // Switches the entry's I/O cell elements again.
  void retoggle(const HistoryEntry& entry);
  // The device point at which the object a wire end names is picked now.
  DevicePoint endPoint(const PickedNode& end) const;
  // The link words of a port end: set by an applied connection, cleared with its last link.
  void setPortLinkWords(const PickedNode& node, int routeCode);
  void refreshFixedInput(const PickedNode& node);
  void setTwinLinkWords(const PickedNode& node, int routeCode, int classCount);
  // Redraws the modules and fixed objects at the canvas's current geometry, so that the
  // rectangles their drawing caches (pins, ports, hits) hold for it.
  void refreshHitRectangles();
  // A design file's pin offset of a wire end on the I/O cell at that position, as the cell's pins
  // lie now (files written before the third model's pins moved name them where they were).
  WorldSize storedPinOffset(WorldSize offset, WorldPoint cellPosition) const;
  // The reader of one IPMODULE:/MACRO: record; false stops reading.
  struct CktReader;
  bool readModuleRecord(CktReader& reader);
  void readWires(CktReader& reader);
  void readVref(CktReader& reader);
  void readIOCells(CktReader& reader);
  void readSettingsLine(CktReader& reader);

  // The simulation's answers to a generator dropped or right-clicked.
  void installSimulationHooks();
  // The step range of the current times, or the "Please correct" box and false.
  bool simStepsOrComplain();
  void runSimulation();

  std::function<bool(sProbe&)> onGeneratorPlaced_;
  std::function<void(sProbe&)> onGeneratorDialog_;
  Calculation calculation_;

  // Settings: the current values (the factory values until setSettings) and the ini path.
  ChipSettingsRecord settings_;
  std::string iniPath_;
};

}  // namespace quor
