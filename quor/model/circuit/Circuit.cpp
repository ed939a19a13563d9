// The IPmodule instance: construction, copy, accessors, parameter values and the design-file
// record.

#include "quor/model/circuit/Circuit.h"

#include <algorithm>
#include <cstddef>

#include "platform/numbers.h"
#include "quor/model/canvas/CCanvas.h"

namespace quor {
namespace {

// The name fields hold 255 characters.
constexpr std::size_t NameLength = 255;

// Form feeds and vertical tabs count as part of a word here, unlike in the calculation code, whose
// blanks include them.
bool isWordSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The result is a view into the caller's text, so it must not outlive that text; a blank text
// gives an empty view.
std::string_view skipSpace(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isWordSeparator(text[i])) ++i;
  return text.substr(i);
}

// The first blank-free word of the text.
std::string_view firstWord(std::string_view text) {
  text = skipSpace(text);
  std::size_t end = 0;
  while (end < text.size() && !isWordSeparator(text[end])) ++end;
  return text.substr(0, end);
}

// Reads whitespace-separated integers from the text, as "%d %d ..." would, into the given slots
// until one does not read; returns how many did.
template <std::size_t N>
std::size_t scanInts(std::string_view text, std::array<int, N>& values) {
  std::size_t count = 0;
  // A read of 0 characters ends the scan, so "12 7 x" fills two slots and returns 2; callers go by
  // the count, not by the slots.
  for (; count < N; ++count) {
    const std::size_t used = platform::parseInt(text, values[count]);
    if (used == 0) break;
    text.remove_prefix(used);
  }
  return count;
}

// "%2s %d %d" and "%5s %d %d" on a parameter description: a word of at most `width` characters,
// then a column and a row.
bool describesCell(std::string_view description, std::size_t width, std::string& code, int& column,
                   int& row) {
  description = skipSpace(description);
  // The width cuts the word short, so "CA 2 1" gives code CA, column 2, row 1, while "CLOCK 2 1"
  // at width 2 leaves "OCK 2 1", which does not read as numbers and fails. The code may be
  // assigned even on failure; column and row are set only on success.
  std::size_t end = 0;
  while (end < description.size() && end < width && !isWordSeparator(description[end])) ++end;
  if (end == 0) return false;
  code.assign(description.substr(0, end));
  std::array<int, 2> cell{};
  if (scanInts(description.substr(end), cell) != 2) return false;
  column = cell[0];
  row = cell[1];
  return true;
}

}  // namespace

Circuit::Circuit(CCanvas& canvas) : canvas_(&canvas) {}

// The base is default-constructed, so its position, serial and selection are carried over by hand,
// and a new field needs a line here to survive a copy. The results of a calculation (value texts,
// result lines, adjusted flags and limited values) are not carried over.
Circuit::Circuit(const Circuit& other) : PlacedObject(), canvas_(other.canvas_) {
  setPosition(other.getX(), other.getY(), 0.0f);
  setSerial(other.getSerial());
  if (other.isSelected() != 0) select();
  fx_ = other.fx_;
  fy_ = other.fy_;
  extent_ = other.extent_;
  flagA_ = other.flagA_;
  flagB_ = other.flagB_;
  usedCells_ = other.usedCells_;
  usedCellCount_ = other.usedCellCount_;
  codes_ = other.codes_;
  cellClocks_ = other.cellClocks_;
  clockFrequencies_ = other.clockFrequencies_;
  libraryEntry_ = other.libraryEntry_;
  libraryName_ = other.libraryName_;
  moduleEntry_ = other.moduleEntry_;
  version_ = other.version_;
  symbol_ = other.symbol_;
  footprint_ = other.footprint_;
  // Index k means the same parameter in the names, descriptions and values, so these lists must
  // have equal lengths; range texts may be fewer. A mismatch is only reported, and the lists are
  // copied as they stand.
  if (other.names_.getSize() != other.descriptions_.getSize() ||
      other.descriptions_.getSize() != other.values_.getSize() ||
      other.rangeTexts_.getSize() > other.values_.getSize()) {
    platform::showMessage(owner(), "info", "IPmodule Library error:  Parameter data missing!!",
                          platform::MessageIcon::None, platform::MessageButtons::Ok, true);
  }
  names_ = other.names_;
  descriptions_ = other.descriptions_;
  values_ = other.values_;
  rangeTexts_ = other.rangeTexts_;
  limitTexts_ = other.limitTexts_;
  calculationLines_ = other.calculationLines_;
  moduleId_ = other.moduleId_;
  bitstreams_ = other.bitstreams_;
  computedParameters_ = other.computedParameters_;
  portTexts_ = other.portTexts_;
  inputs_ = other.inputs_;
  outputs_ = other.outputs_;
  for (int i = 0; i < PortCount; ++i) {
    // The copy is a new element: nothing is attached to its ports yet.
    PortRecord record = other.getPortRecord(i);
    record.flag = 0;
    record.spare = 0;
    record.mark = 0;
    record.linkIndex = -1;
    record.link = 0;
    record.link2 = 0;
    setPortRecord(i, record);
  }
  sim_.phaseDependence = other.sim_.phaseDependence;
  sim_.latchedInput = other.sim_.latchedInput;
  sim_.directInput = other.sim_.directInput;
  sim_.outputHistory = other.sim_.outputHistory;
  sim_.evaluationMode = other.sim_.evaluationMode;
  blockKind_ = other.blockKind_;
  equations_ = other.equations_;
  simEquations_ = other.simEquations_;
  date_ = other.date_;
  outlineCount_ = other.outlineCount_;
  outlinePointCounts_ = other.outlinePointCounts_;
  outlinePoints_ = other.outlinePoints_;
}

Circuit::~Circuit() = default;

platform::MessageOwner Circuit::owner() const { return canvas_->getWindowHandle(); }

void Circuit::info(const std::string& text) const {
  platform::showMessage(owner(), "info", text, platform::MessageIcon::None,
                        platform::MessageButtons::Ok, true);
}

// --- names ---

void Circuit::setNames(const std::string& libraryName, const std::string& libraryEntry) {
  libraryName_ = libraryName.substr(0, NameLength);
  libraryEntry_ = libraryEntry.substr(0, NameLength);
}

// --- parameters ---

void Circuit::setParamValue(int k, const std::string& text) {
  // The text is stored before it is parsed, so one that is not a number is kept as the value but
  // changes no code or clock.
  values_.setAt(k, text);
  int value = 0;
  const bool hasValue = platform::parseInt(text, value) > 0;
  const std::string description = descriptions_.getAt(k);
  std::string code;
  int column = 0;
  int row = 0;
  if (describesCell(description, 2, code, column, row)) {
    static constexpr const char* Codes[] = {"CA", "CB", "CC", "CD", "CI"};
    // The position in Codes is also the index in codes_: with description "CB 1 2" and text "37",
    // entry 1 of the cell at column 1, row 2 becomes 37. Reordering the names would send values to
    // the wrong capacitor.
    const auto named = std::find(std::begin(Codes), std::end(Codes), code);
    if (named != std::end(Codes)) {
      const int cell = findUsedCell(column, row);
      if (cell < 0) {
        info("getCellIndex failed");
      } else if (hasValue) {
        // Stored as given: the parameter dialog has checked the value against its limits.
        codes_[cell][named - std::begin(Codes)] = value;
      }
    }
  }
  // At width 5 the whole word CLOCK fits. Here setCellClock clamps the number to 0 to 3, and a
  // cell the module does not use is passed over without a message.
  if (describesCell(description, 5, code, column, row) && code == "CLOCK") {
    const int cell = findUsedCell(column, row);
    if (cell >= 0 && hasValue) setCellClock(cell, value);
  }
}

int Circuit::findParam(const std::string& name) const {
  // The match is exact and case-sensitive; of duplicate names the first wins, and -1 means none.
  const auto& all = names_.strings();
  const auto found = std::find(all.begin(), all.end(), name);
  return found == all.end() ? -1 : static_cast<int>(found - all.begin());
}

// --- results ---

std::string Circuit::getResultText(int k) const {
  return k >= 0 && k < MaxResults ? valueTexts_[k] : std::string();
}

// This is the adjusted flag, not the parameter's number: applyParameterLimits sets it to 1 when it
// moved a value to a limit, and runMacroLine takes it from the macro library's record.
std::int32_t Circuit::getResultValue(int k) const {
  return k >= 0 && k < MaxResults ? adjusted_[k] : 0;
}

// --- used cells, codes and clocks ---

int Circuit::findUsedCell(int column, int row) const {
  // The index found here also addresses codes_ and cellClocks_, so the three arrays must stay in
  // the same order.
  for (int i = 0; i < usedCellCount_; ++i) {
    if (usedCells_[i].column == column && usedCells_[i].row == row) return i;
  }
  return -1;
}

// The check is against the array's capacity, not usedCellCount_, so a slot past the used ones is
// still read.
std::int32_t Circuit::getUsedCellX(int i) const {
  return i >= 0 && i < MaxUsedCells ? usedCells_[i].column : 0;
}

std::int32_t Circuit::getUsedCellY(int i) const {
  return i >= 0 && i < MaxUsedCells ? usedCells_[i].row : 0;
}

void Circuit::setCapValue(int i, int k, int code) {
  // A bad cell or capacitor index is ignored silently. The code itself is clamped to the eight
  // bits that a capacitor has in the bit stream, so 300 becomes 255 and -5 becomes 0.
  if (i < 0 || i >= MaxUsedCells || k < 0 || k > 4) return;
  codes_[i][k] = std::clamp(code, 0, 255);
}

int Circuit::getCapValue(int i, int k) const {
  // A cell of -1, as findUsedCell returns for no match, reads as 0; runEquationLine relies on this
  // when it prints the codes.
  if (i < 0 || i >= MaxUsedCells || k < 0 || k > 4) return 0;
  return codes_[i][k];
}

void Circuit::setCellClock(int i, int clock) {
  if (i < 0 || i >= MaxUsedCells) return;
  cellClocks_[i] = std::clamp(clock, 0, 3);
}

int Circuit::getCellClock(int i) const { return i >= 0 && i < MaxUsedCells ? cellClocks_[i] : 0; }

void Circuit::setClockFrequency(int n, float frequency) {
  // An index out of range moves to the nearest clock, so 7 sets clock 3. The used cells are then
  // all switched to that clock, whereas setClockFrequencies leaves their selection alone.
  n = std::clamp(n, 0, 3);
  clockFrequencies_[n] = frequency;
  for (int i = 0; i < usedCellCount_; ++i) cellClocks_[i] = n;
}

void Circuit::setClockFrequencies(float f0, float f1, float f2, float f3) {
  clockFrequencies_ = {f0, f1, f2, f3};
}

// The frequency is in kHz; clockHz multiplies it by 1000.
float Circuit::getClockFrequency(int n) const {
  return n >= 0 && n < 4 ? clockFrequencies_[n] : 0.0f;
}

// --- the design-file record ---

void Circuit::writeInstance(std::string& out) const { writeInstance(out, {getX(), getY()}); }

void Circuit::writeInstance(std::string& out, WorldPoint position) const {
  // The order of lines is the file format. readInstance starts at the cell lines, so its caller
  // must already have consumed the names, the macroversion line and the position.
  out += libraryName_ + "\n";
  out += libraryEntry_ + "\n";
  out += "macroversion " + version_ + "\n";
  out += platform::formatNumber("%f %f\n", position.x, position.y);
  for (int i = 0; i < usedCellCount_; ++i) {
    const auto& c = codes_[i];
    out +=
        platform::formatNumber("%d %d %d %d %d %d\n", c[0], c[1], c[2], c[3], c[4], cellClocks_[i]);
  }
  const auto& f = clockFrequencies_;
  out += platform::formatNumber("%f %f %f %f\n", f[0], f[1], f[2], f[3]);
  // Values go out by index, without names or a count, so reading them back needs the same
  // parameter list in the same order.
  for (const std::string& value : values_.strings()) out += value + "\n";
}

bool Circuit::readInstance(platform::LineReader& in) {
  // A line longer than a read is one line all the same: its rest must not be taken for the next.
  auto nextLine = [&in](std::string& text) {
    platform::TextLine line;
    if (!in.next(line)) return false;
    text = line.text;
    while (line.overlong && in.next(line)) {
    }
    return true;
  };
  std::string text;
  // The number of lines to read comes from usedCellCount_ and the size of values_, so both must be
  // set up before the call. When lines run out the result is false, and whatever was read so far
  // stays in place.
  for (int i = 0; i < usedCellCount_; ++i) {
    if (!nextLine(text)) return false;
    std::array<int, 6> fields{};
    const std::size_t count = scanInts(text, fields);
    // A line with only five numbers sets the codes and leaves the cell's clock as it was.
    for (std::size_t k = 0; k < count && k < 5; ++k) setCapValue(i, static_cast<int>(k), fields[k]);
    if (count == 6) setCellClock(i, fields[5]);
  }
  if (!nextLine(text)) return false;
  std::string_view rest = text;
  for (float& frequency : clockFrequencies_) {
    const std::size_t used = platform::parseFloat(rest, frequency);
    // The frequencies after the first unreadable one keep their values.
    if (used == 0) break;
    rest.remove_prefix(used);
  }
  for (int k = 0; k < values_.getSize(); ++k) {
    if (!nextLine(text)) return false;
    const std::string_view word = firstWord(text);
    // A blank line leaves the current value. The value bypasses setParamValue, so the codes and
    // clocks read above are not overwritten by it.
    if (!word.empty()) values_.setAt(k, std::string(word));
  }
  return true;
}

}  // namespace quor
