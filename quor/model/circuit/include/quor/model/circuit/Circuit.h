#pragma once
// One IPmodule placed in the design: everything its .amm file describes (kind, versions, symbol,
// parameters, calculation lines, the cells it occupies with their bit streams, capacitor codes
// and clocks, ports, simulation step mode and equations), the values the user gave its
// parameters, the results of its last calculation, its footprint outlines and its simulation
// state. Only the canvas is borrowed; it owns the boxes the instance shows.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/lineReader.h"
#include "platform/messages.h"
#include "quor/model/canvas/worldGeometry.h"
#include "quor/model/circuit/SimState.h"
#include "quor/model/dc/deviceGeometry.h"
#include "quor/model/placed/PlacedObject.h"
#include "quor/model/placed/placedArrays.h"

namespace quor {

class CCanvas;

class Circuit : public PlacedObject {
 public:
  static constexpr int MaxUsedCells = 20;
  static constexpr int MaxPorts = 5;
  static constexpr int MaxResults = 20;
  static constexpr int MaxOutlines = 20;
  static constexpr int MaxOutlinePoints = 100;

  // Block kinds.
  static constexpr std::int32_t MacroBlock = 0;
  static constexpr std::int32_t IPmoduleBlock = 1;

  struct UsedCell {
    std::int32_t column = 0;  // relative to the module's origin
    std::int32_t row = 0;
    bool operator==(const UsedCell&) const = default;
  };

  // Reach of the outline rectangle from the anchor, in device pixels.
  struct Extent {
    std::int32_t left = 10000;
    std::int32_t right = -10000;
    std::int32_t top = 10000;
    std::int32_t bottom = -10000;
    bool operator==(const Extent&) const = default;
  };

  explicit Circuit(CCanvas& canvas);
  // The copy a dropped drag leaves behind: the module, its values, codes, clocks and outlines,
  // but no calculation results, and ports without flags, marks or links.
  Circuit(const Circuit& other);
  Circuit& operator=(const Circuit&) = delete;
  ~Circuit() override;

  // --- the IPmodule file ---

  // Reads the entry's file from its library (ipmoduleFilePath) into this new instance. Returns ""
  // when the module can be used, else the problems, each ending in "\r\n"; every problem has also
  // been shown.
  std::string loadIPmodule(const std::string& startDirectory, const std::string& libraryName,
                           const std::string& libraryEntry, const std::string& wantedVersion);
  // The same for a file given by its path.
  std::string readIPmodule(const std::string& path, const std::string& libraryName,
                           const std::string& libraryEntry, const std::string& wantedVersion);

  // --- the design-file record ---

  // Appends the record, lines ending in "\n", numbers in the C locale; with a position, that one
  // in place of the instance's own.
  void writeInstance(std::string& out) const;
  void writeInstance(std::string& out, WorldPoint position) const;
  // Reads the record from its fifth line on into an instance just loaded from its module: one
  // line of codes and clock per used cell, the four clock frequencies, then one line per
  // parameter whose first word becomes its value. Codes and clocks are kept within their ranges.
  // False when the record ends early; what was read is kept.
  bool readInstance(platform::LineReader& in);

  // --- names and flags ---

  void setNames(const std::string& libraryName, const std::string& libraryEntry);
  const std::string& getLibraryName() const { return libraryName_; }
  const std::string& getInstanceName() const { return libraryName_; }
  const std::string& getLibraryEntry() const { return libraryEntry_; }
  // The library entry as the reader was given it.
  const std::string& getModuleName() const { return moduleEntry_; }
  void setFlagA() { flagA_ = 1; }
  void clearFlagA() { flagA_ = 0; }
  std::int32_t getFlagA() const { return flagA_; }
  void setFlagB() { flagB_ = 1; }
  void clearFlagB() { flagB_ = 0; }
  std::int32_t getFlagB() const { return flagB_; }

  // --- what the file described ---

  std::int32_t getBlockKind() const { return blockKind_; }
  const std::string& getVersion() const { return version_; }
  float getADVersion() const { return adVersion_; }
  const std::string& getDate() const { return date_; }
  // The MACROID:/IPMODULEID: text, which labels the symbol.
  const std::string& getModuleId() const { return moduleId_; }
  const std::string& getEquations() const { return equations_; }
  const std::string& getSimEquations() const { return simEquations_; }
  std::int32_t getEvaluationMode() const { return sim_.evaluationMode; }
  // POLYLINE: segments and the footprint outline, two points a segment.
  const PointArray& getSymbolSegments() const { return symbol_; }
  const PointArray& getFootprint() const { return footprint_; }
  const StringArray& getCalculationLines() const { return calculationLines_; }
  const StringArray& getComputedParameters() const { return computedParameters_; }
  const StringArray& getPortTexts() const { return portTexts_; }

  // --- parameters ---

  int getParamCount() const { return descriptions_.getSize(); }
  std::string getParamName(int k) const { return names_.getAt(k); }
  std::string getParamDescription(int k) const { return descriptions_.getAt(k); }
  std::string getParamValue(int k) const { return values_.getAt(k); }
  // The range text (the limits as the last calculation left them) and the limits as read.
  std::string getParamLimitA(int k) const { return rangeTexts_.getAt(k); }
  std::string getParamLimitB(int k) const { return limitTexts_.getAt(k); }
  void setParamLimitA(int k, const std::string& text) { rangeTexts_.setAt(k, text); }
  int getParamLimitCount() const { return rangeTexts_.getSize(); }
  // Stores the text as the value of parameter k. A parameter described "CA c r" ... "CI c r"
  // also puts the text's leading integer, as it stands, into that code of the used cell at
  // (c, r) ("getCellIndex failed" when there is none); one described "CLOCK c r" makes it that
  // cell's clock.
  void setParamValue(int k, const std::string& text);
  // The first parameter of exactly that name, or -1.
  int findParam(const std::string& name) const;

  // --- results of the last calculation ---

  int getResultCount() const { return valueTextCount_; }
  std::string getResultText(int k) const;
  std::int32_t getResultValue(int k) const;
  int getResultLineCount() const { return resultLineCount_; }
  std::string getResultLine(int k) const;

  // --- calculation ---

  // Runs every calculation line (PFUNCTION:) in file order: a MACRO: module through the macro
  // library, an IPMODULE: module through its equations as C text in the interpreter. Stores the
  // codes of each line's cell, the realised-value texts, range texts, result lines and adjusted
  // flags; problems are shown in boxes. Returns "" or, for an IPMODULE: module with showCodes,
  // "%3d %3d %3d %3d %3d - " per line. The caller makes the start directory current.
  std::string doFunctions(bool showCodes);
  // Works out the limits of the first n parameters from their limit and range texts and the
  // clock, rewrites the range text of one whose limits derive from the clock or are computed,
  // holds values[k] within its limits (limited value k, adjusted flag k) and returns the number
  // of CALC limit words.
  int applyParameterLimits(int n, std::span<const double> values);
  // Value k as it goes into a calculation after applyParameterLimits.
  double getLimitedValue(int k) const;

  // Everything a calculation or a parameter value writes: the used cells' codes and clocks, the
  // parameter values, realised and range texts, result lines, adjusted flags and limited values.
  // A dialog that calculates on trial saves it first and puts it back when the trial is dropped.
  struct CalculationState {
    std::array<std::array<std::int32_t, 5>, MaxUsedCells> codes{};
    std::array<std::int32_t, MaxUsedCells> cellClocks{};
    StringArray values;
    StringArray rangeTexts;
    int valueTextCount = 0;
    std::array<std::string, MaxResults> valueTexts;
    int resultLineCount = 0;
    std::array<std::string, MaxResults> resultLines;
    std::array<std::int32_t, MaxResults> adjusted{};
    std::array<double, MaxResults> limitedValues{};
  };
  CalculationState saveCalculationState() const;
  void restoreCalculationState(const CalculationState& state);

  // --- used cells, codes and clocks ---

  int findUsedCell(int column, int row) const;
  int getUsedCellCount() const { return usedCellCount_; }
  std::int32_t getUsedCellX(int i) const;
  std::int32_t getUsedCellY(int i) const;
  // Codes k = 0..4 are CA, CB, CC, CD and CI, 0 to 255; another k is ignored and reads 0.
  void setCapValue(int i, int k, int code);
  int getCapValue(int i, int k) const;
  // Clocks 0 to 3.
  void setCellClock(int i, int clock);
  int getCellClock(int i) const;
  // Frequency of clock n (held to 0..3), in kHz; every used cell then runs on clock n.
  void setClockFrequency(int n, float frequency);
  void setClockFrequencies(float f0, float f1, float f2, float f3);
  float getClockFrequency(int n) const;

  // --- bit streams ---

  // Decodes used cell i's bit stream into its five codes; when it does not decode, the codes stay.
  void loadCellRamArrays(int i);
  // What the cell of port p uses: 0 nothing of the port switches, 1 when coreRam1 switch 78 is
  // set, else 2. A cell without a bit stream that decodes gives 0.
  int loadRamArrays(int port);
  // The bit-stream text of used cell i, "" when there is none.
  std::string getBitstreamLine(int i) const;

  // --- ports ---

  int getPortCount() const { return inputs_ + outputs_; }
  int getInputCount() const { return inputs_; }
  int getOutputCount() const { return outputs_; }
  // The first port whose rectangle holds the point or has it as its centre, or -1.
  int portAtPoint(int x, int y) const;
  DevicePoint getPortCentre(int i) const;
  // Port i's rectangle as the module at its position draws it on the canvas's geometry now, with
  // the drawing factors fx, fy.
  DeviceRect portRect(int i, float fx, float fy) const;

  // --- symbol, footprint and drawing ---

  // Traces the outline of the used cells into the footprint (the reader does this).
  void buildContourPlot();
  // Places the instance at the world position with the drawing factors fx, fy and works out its
  // outlines in device points and its outline rectangle.
  void layout(float x, float y, float fx, float fy);
  // Mode 0 exclusive-or, 1 black, 3 copy; any other mode keeps the canvas's raster operation.
  void draw(int mode);
  // Draws the port glyphs and stores their rectangles; returns the last one.
  DeviceRect drawPorts(int mode);
  // 1 when the view's device point lies inside one of the footprint outlines, else 0.
  int hitTestSymbol(int x, int y) const;
  int getOutlineCount() const { return outlineCount_; }
  std::span<const DevicePoint> getOutlinePoints(int i) const;
  const Extent& getExtent() const { return extent_; }
  // Every pixel the last draw could have touched: outlines, symbol, label and ports.
  const DeviceRect& drawnRect() const { return drawnRect_; }
  float getFactorX() const { return fx_; }
  float getFactorY() const { return fy_; }

  // --- simulation ---

  SimState& simState() { return sim_; }
  const SimState& simState() const { return sim_; }

  // The evaluated-this-step flag.
  std::int32_t isEvaluated() const { return sim_.evaluated; }
  void setEvaluated() { sim_.evaluated = 1; }
  void clearEvaluated() { sim_.evaluated = 0; }
  // Input and output histories to 0, simPhase to 1.
  void resetSimHistory();
  // The further output histories to 0.
  void clearSimState();
  // Output history value n (0 the current output); 0 outside 0..3.
  double getVout(int n) const;
  // Inputs A (0) and B (1); any other input reads 0 and changes nothing.
  std::int32_t isDirectInput(int i) const;
  // Keeps the current output of the input's source module, when it has one, as its latched value.
  void latchInput(int i);
  void setLatchedInput(int i, double value);
  double getLatchedInput(int i) const;
  // The port (contact number) of input i, or -1.
  int inputContact(int i) const;
  // The three source slots of contacts 0 to 4; null clears one. Other contacts read null.
  void setSourceCircuit(int contact, Circuit* source);
  Circuit* getSourceCircuit(int contact) const;
  void setSourceIOCell(int contact, IOCell* source);
  IOCell* getSourceIOCell(int contact) const;
  void setSourceGWire(int contact, GWire* source);
  GWire* getSourceGWire(int contact) const;

 private:
  friend class IPmoduleReader;

  struct CalculationLine;

  platform::MessageOwner owner() const;
  void info(const std::string& text) const;
  // The clock of the first used cell, in Hz.
  double clockHz() const;
  void runMacroLine(const CalculationLine& line, std::span<const double> values);
  std::string runEquationLine(const CalculationLine& line, std::span<const double> values,
                              bool showCodes);
  // The top-left used cell: the smallest row, among those the smallest column.
  UsedCell topLeftCell() const;
  DevicePoint devicePosition() const;

  CCanvas* canvas_;
  SimState sim_;
  std::array<double, MaxResults> limitedValues_{};
  std::int32_t blockKind_ = MacroBlock;
  std::string equations_;
  std::string simEquations_;
  std::string version_;
  float adVersion_ = 0.0f;
  int valueTextCount_ = 0;
  std::array<std::string, MaxResults> valueTexts_;
  int resultLineCount_ = 0;
  std::array<std::string, MaxResults> resultLines_;
  std::array<std::int32_t, MaxResults> adjusted_{};
  float fx_ = 0.0f;
  float fy_ = 0.0f;
  Extent extent_;
  DeviceRect drawnRect_;
  DeviceSize labelSize_;
  std::int32_t flagA_ = 0;
  std::int32_t flagB_ = 0;
  std::string libraryEntry_;
  std::string libraryName_;
  std::array<UsedCell, MaxUsedCells> usedCells_{};
  int usedCellCount_ = 0;
  std::array<std::array<std::int32_t, 5>, MaxUsedCells> codes_{};
  std::array<std::int32_t, MaxUsedCells> cellClocks_{};
  std::array<float, 4> clockFrequencies_{1000.0f, 1000.0f, 1000.0f, 1000.0f};
  std::int32_t inputs_ = 0;
  std::int32_t outputs_ = 0;
  std::string moduleEntry_;
  std::string moduleId_;
  int outlineCount_ = 0;
  std::array<int, MaxOutlines> outlinePointCounts_{};
  std::array<std::array<DevicePoint, MaxOutlinePoints>, MaxOutlines> outlinePoints_{};
  std::string date_;
  PointArray symbol_;
  PointArray footprint_;
  StringArray names_;
  StringArray descriptions_;
  StringArray values_;
  StringArray rangeTexts_;
  StringArray limitTexts_;
  StringArray calculationLines_;
  StringArray bitstreams_;
  StringArray computedParameters_;
  StringArray portTexts_;
};

}  // namespace quor
