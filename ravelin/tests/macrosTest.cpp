// The macros as the designer runs them, through runFunction, over the constant chip-data tables:
// codes at every cell, realised values, range texts and result lines, invalid input and missing
// tables.

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "macroCells.h"
#include "macroRegistry.h"
#include "platform/paths.h"
#include "platform/testing/recordingMessageSink.h"
#include "scratchFolder.h"
#include "transferDataImpl.h"

namespace ravelin {
namespace {

using platform::testing::ScopedRecordingSink;
using ravelin::testing::Cell;
using ravelin::testing::macroCells;
using ravelin::testing::ScratchFolder;
using Codes = std::array<int, 5>;

// Sends calculations through runFunction and checks what the macros leave in the record. A Call
// holds the input, run copies it into a new record and executes it, and codesOf gathers the five
// codes for comparison. Table-driven cases fix exact codes and texts, while the tests after them
// check rules across macros: clamping, cells, refusal of invalid input and independence from the
// locale. All but the last test use a fixture that works in a prepared directory and fails if a
// message box was shown; the last runs in an empty directory and expects the boxes.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// A calculation as the designer sends it, with the limits text in both the range and the limit
// slot; the record is fresh every time.
struct Call {
  // The defaults let a case stop after the parameters: first cell, a clock of 1e6 and no limits
  // text. In the initialisers the bare names mean the constructor's arguments, not the members
  // they share their names with.
  Call(std::string function, std::vector<double> parameters, Cell cell = {0, 0}, double clock = 1e6,
       std::string limits = "")
      : function(std::move(function)),
        parameters(std::move(parameters)),
        cell(cell),
        clock(clock),
        limits(std::move(limits)) {}

  std::string function;
  std::vector<double> parameters;
  Cell cell;
  double clock;
  std::string limits;
};

// The record serves as input and output. After the call it holds the codes, texts and flags, and
// also the parameters as the macro left them, so a clamped value can be read back with
// getParameter.
std::unique_ptr<TransferDataImpl> run(const Call& call) {
  auto record = std::make_unique<TransferDataImpl>();
  record->setFunctionName(call.function.c_str());
  record->setCell(call.cell.first, call.cell.second);
  record->setParameterCount(static_cast<unsigned int>(call.parameters.size()));
  for (unsigned int k = 0; k < call.parameters.size(); ++k) {
    record->setParameter(k, call.parameters[k]);
    // What happens to this text depends on the macro: G1 sent 0.004 to 20 still has it afterwards,
    // while F1 sent an empty text ends with a range of its own, 8.0 to 100.
    record->setRangeText(k, call.limits.c_str());
    record->setLimitText(k, call.limits.c_str());
  }
  record->setClock(call.clock);
  ::runFunction(*record);
  return record;
}

// The order CA, CB, CC, CD, CI is the order of the expected codes in every case below.
Codes codesOf(TransferDataImpl& r) {
  return {r.getCA(), r.getCB(), r.getCC(), r.getCD(), r.getCI()};
}

// Every macro runs in a start directory whose tables answer 2.5e-7 s and 1.23 mV whatever they
// are asked, so the result lines are known without the kernel.
class RavelinMacros : public ::testing::Test {
 protected:
  // The directory change happens when the member is constructed, before SetUp. A fatal failure
  // here skips the test body, which would otherwise look for its tables in the wrong place.
  void SetUp() override { ASSERT_TRUE(inStart_.changed()); }
  // A message box means something went wrong, such as a table that could not be read. The streamed
  // text is evaluated only when the expectation fails, so an empty list is not indexed.
  void TearDown() override { EXPECT_TRUE(sink_.shown().empty()) << sink_.shown()[0].text; }

  // Declared before the sink, so it is destroyed after it: the old directory comes back once
  // recording has ended.
  platform::CurrentDirectoryGuard inStart_{CONSTANT_START_DIR};
  ScopedRecordingSink sink_;
};

using Texts = std::map<unsigned int, std::string>;
using Flags = std::map<unsigned int, int>;

// The expected codes, and those texts and flags a case cares about.
struct MacroCase {
  // Only the name, call and codes are required. A case that needs a later map but not an earlier
  // one passes {} in its place, as G1HighestGainIsNotFlagged does for its results.
  MacroCase(std::string name, Call call, Codes codes, Texts values = {}, Texts results = {},
            Flags adjusted = {}, Texts ranges = {})
      : name(std::move(name)),
        call(std::move(call)),
        codes(codes),
        values(std::move(values)),
        results(std::move(results)),
        adjusted(std::move(adjusted)),
        ranges(std::move(ranges)) {}

  std::string name;
  Call call;
  Codes codes;
  // Keyed by parameter index, with the value the codes really give and not the one asked for: a
  // gain of 20 reads 19.615.
  Texts values;
  // Keyed by the number of the result line, not by parameter.
  Texts results;
  // Keyed by parameter: 1 where the value was moved into its range, 0 where it was not. A realised
  // value that differs through rounding to codes does not set it.
  Flags adjusted;
  Texts ranges;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MacroCase.
void PrintTo(const MacroCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RavelinMacroCases : public RavelinMacros, public ::testing::WithParamInterface<MacroCase> {};

TEST_P(RavelinMacroCases, GivesTheCodesAndTexts) {
  const MacroCase& c = GetParam();
  auto record = run(c.call);
  EXPECT_EQ(record->getFunctionFound(), 1);
  EXPECT_EQ(record->getCapacitorsValid(), 1);
  EXPECT_EQ(codesOf(*record), c.codes);
  // Only the entries a case lists are compared, and these are EXPECT checks, so one run reports
  // every mismatch of a case.
  for (const auto& [k, text] : c.values) EXPECT_STREQ(record->getValueText(k), text.c_str()) << k;
  for (const auto& [k, text] : c.ranges) EXPECT_STREQ(record->getRangeText(k), text.c_str()) << k;
  for (const auto& [k, flag] : c.adjusted) EXPECT_EQ(record->getAdjusted(k), flag) << k;
  for (const auto& [k, text] : c.results) {
    // Makes sure the line is within the reported count, so that text in a slot past the end does
    // not pass as a result.
    EXPECT_LT(k, static_cast<unsigned int>(record->getResultCount()));
    EXPECT_STREQ(record->getResultLine(k), text.c_str()) << k;
  }
}

// The reciprocal of the 2.5e-7 s the constant tables answer: 1 / 2.5e-7 is 4e6.
const std::string Clock4MHz = "Max. Clock Freq.:  4.00 MHz";
const std::string DcError = "DC Error:  1.23 mV";

INSTANTIATE_TEST_SUITE_P(
    Macros, RavelinMacroCases,
    ::testing::Values(
        MacroCase{"G1UnitGain",
                  {"macro_G1", {1, 25}, {0, 0}, 1e6, "0.004 to 20"},
                  {20, 20, 255, 0, 255},
                  {{0, "1.000"}, {1, "25.0"}},
                  {{0, Clock4MHz}, {1, DcError}, {2, "Input Voltage Range:  -2.50 to 2.50 V"}},
                  {{0, 0}, {1, 0}},
                  {{0, "0.004 to 20"}}},
        MacroCase{"G1GainTwo",
                  {"macro_G1", {2, 25}},
                  {10, 20, 254, 0, 127},
                  {{0, "2.000"}},
                  {{2, "Input Voltage Range:  -1.25 to 1.25 V"}}},
        MacroCase{"G1HighestGainIsNotFlagged",
                  {"macro_G1", {20, 25}},
                  {1, 20, 255, 0, 13},
                  {{0, "19.615"}},
                  {},
                  {{0, 0}}},
        MacroCase{"G1GainBelowRangeIsClamped",
                  {"macro_G1", {0.001, 25}},
                  {19, 1, 1, 0, 250},
                  {{0, "0.004"}},
                  {},
                  {{0, 1}}},
        MacroCase{"G6SecondCell",
                  {"macro_G6", {0.3, 1.7, 25}, {0, 1}},
                  {12, 20, 0, 255, 150},
                  {{0, "0.300"}, {1, "1.700"}, {2, "25.0"}},
                  {{0, Clock4MHz},
                   {1, DcError},
                   {2, "Input 1 Voltage Range:  -2.50 to 2.50 V"},
                   {3, "Input 2 Voltage Range:  -1.47 to 1.47 V"}}},
        MacroCase{"G6FirstCell", {"macro_G6", {0.3, 1.7, 25}, {0, 0}}, {0, 3, 45, 0, 0}},
        MacroCase{"V3Reference",
                  {"macro_V3", {-1, 25}, {0, 1}},
                  {20, 8, 102, 0, 255},
                  {{0, "-1.00"}},
                  {{0, "Max. AC Ripple: 3 mV"}}},
        MacroCase{
            "V4Reference", {"macro_V4", {1, 25}, {0, 1}}, {20, 8, 102, 0, 255}, {{0, "1.00"}}},
        MacroCase{"RawCodesRoundAndClamp",
                  {"macro_RawCodes", {12.4, 0, 255, 300, 7.5}, {3, 4}},
                  {12, 0, 255, 255, 8},
                  {{0, "12"}, {3, "255"}, {4, "8"}},
                  {},
                  {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 0}}},
        MacroCase{"F1TenKilohertzSecondCell",
                  {"macro_F1", {10, 1, 0.7071, 25}, {0, 1}},
                  {175, 22, 22, 0, 175},
                  {{0, "10.00"}, {1, "1.0000"}, {2, "0.7059"}, {3, "25.0"}},
                  {{0, Clock4MHz},
                   {1, DcError},
                   {2, "Input Voltage Range:  -1.76 to 1.76 V"},
                   {3, "Corner Freq. Gain: 0.706"}},
                  {},
                  {{0, "8.0 to 100"}}},
        MacroCase{"F1TenKilohertzFirstCell",
                  {"macro_F1", {10, 1, 0.7071, 25}, {0, 0}},
                  {17, 12, 0, 0, 191}},
        MacroCase{"F1FiftyKilohertzSecondCell",
                  {"macro_F1", {50, 1, 0.7071, 25}, {0, 1}},
                  {242, 153, 153, 0, 241}},
        MacroCase{"F1FiftyKilohertzFirstCell",
                  {"macro_F1", {50, 1, 0.7071, 25}, {0, 0}},
                  {99, 70, 0, 0, 221}},
        // The pass gain's numerator would pass 255 at the widest denominators; limited like every
        // other code, the search settles on a small denominator that realises the gain exactly.
        MacroCase{"F1HighGainLimitsEveryCode",
                  {"macro_F1", {99, 20, 1, 25}, {0, 1}},
                  {7, 180, 9, 0, 7},
                  {{1, "20.0000"}}},
        // The gains F2 does not take add nothing to the searches' errors.
        MacroCase{"F2SecondCell",
                  {"macro_F2", {10, 1, 5, 25}, {0, 1}},
                  {175, 22, 22, 70, 175},
                  {{2, "5.0000"}},
                  {{0, Clock4MHz},
                   {1, "Input Voltage Range:  -0.50 to 0.50 V"},
                   {2, "Corner Freq. Gain: 5.000"}}},
        MacroCase{"F2FirstCell", {"macro_F2", {10, 1, 5, 25}, {0, 0}}, {175, 22, 0, 0, 175}},
        MacroCase{"F9FirstOrder",
                  {"macro_F9", {12.3, 3.3, 25}},
                  {17, 56, 0, 0, 220},
                  {{1, "3.294"}},
                  {{0, Clock4MHz}, {1, DcError}}},
        MacroCase{"F10FirstOrder", {"macro_F10", {50, 2, 25}}, {32, 202, 0, 0, 101}},
        MacroCase{"R1Rectifier",
                  {"macro_R1", {50, 2, 25}},
                  {81, 162, 0, 0, 255},
                  {{0, "50.14"}, {1, "2.000"}},
                  {{2, "Input Voltage Range:  -1.25 to 1.25 V"}}},
        MacroCase{
            "R2ComputesAsR1", {"macro_R2", {50, 2, 25}}, {81, 162, 0, 0, 255}, {{0, "50.14"}}},
        MacroCase{"F11HalfGains", {"macro_F11", {3.3, 25}}, {40, 66, 66, 0, 255}, {{0, "3.300"}}},
        MacroCase{"M6TimeConstant", {"macro_M6", {20, 25}}, {0, 255, 0, 0, 20}},
        MacroCase{"M2StepCount", {"macro_M2", {10, 25}, {1, 1}}, {20, 0, 0, 0, 255}, {{0, "10"}}},
        MacroCase{"M2LongestCountIsNotFlagged",
                  {"macro_M2", {1000, 25}, {1, 1}},
                  {1, 0, 0, 0, 255},
                  {{0, "179"}},
                  {},
                  {{0, 0}}}),
    [](const ::testing::TestParamInfo<MacroCase>& info) { return info.param.name; });

TEST_F(RavelinMacros, FilterFrequencyIsClampedToItsClockRange) {
  auto clamped = run({"macro_F1", {200, 1, 0.7071, 25}, {0, 1}});
  auto atTop = run({"macro_F1", {100, 1, 0.7071, 25}, {0, 1}});
  // The clamped value is written back to the record, so the caller sees the frequency that was
  // really used.
  EXPECT_EQ(clamped->getParameter(0), 100.0);
  EXPECT_EQ(clamped->getAdjusted(0), 1);
  // A value exactly on the bound is not flagged.
  EXPECT_EQ(atTop->getAdjusted(0), 0);
  EXPECT_STREQ(clamped->getRangeText(0), "8.0 to 100");
  // Asking for 200 has to give the same design as asking for 100, so the codes must come from the
  // clamped value and not from the original.
  EXPECT_EQ(codesOf(*clamped), codesOf(*atTop));
  // The range follows the clock.
  auto slow = run({"macro_F1", {10, 1, 0.7071, 25}, {0, 1}, 250e3});
  // A quarter of the clock quarters both bounds: 8.0 to 100 becomes 2.0 to 25.
  EXPECT_STREQ(slow->getRangeText(0), "2.0 to 25");
}

// Every computing function: usable codes at each of its cells, none at a cell it does not know,
// and the same texts wherever it is asked.
TEST_F(RavelinMacros, CodesOnlyAtTheCellsOfTheIPmodule) {
  for (const auto& m : macroCells()) {
    SCOPED_TRACE(m.name);
    // An empty list means usable everywhere, so the first cell and an arbitrary distant one are
    // tried instead.
    std::vector<Cell> cells = m.cells.empty() ? std::vector<Cell>{{0, 0}, {3, 7}} : m.cells;
    // The texts from the first usable cell are the standard for the comparison with an unknown
    // cell below.
    auto reference = run({m.name, m.parameters, cells[0]});
    for (const Cell& cell : cells) {
      auto record = run({m.name, m.parameters, cell});
      EXPECT_EQ(record->getFunctionFound(), 1);
      EXPECT_EQ(record->getCapacitorsValid(), 1) << cell.first << "," << cell.second;
      Codes codes = codesOf(*record);
      // Only the upper limit is checked, since 0 is a normal code in many cells, such as CD for
      // G1.
      for (int code : codes) EXPECT_LE(code, 255);
    }
    // A macro usable at every cell has no unknown cell to try.
    if (m.cells.empty()) continue;
    // No entry of the table lists the cell {2, 2}, so it is unknown to each macro that gets this
    // far.
    auto unknown = run({m.name, m.parameters, {2, 2}});
    EXPECT_EQ(unknown->getCapacitorsValid(), 0);
    EXPECT_EQ(codesOf(*unknown), (Codes{0, 0, 0, 0, 0}));
    // Values and result lines describe the whole design, so they have to be complete even where no
    // codes are written.
    EXPECT_EQ(unknown->getResultCount(), reference->getResultCount());
    for (unsigned int k = 0; k < m.parameters.size(); ++k) {
      // Without this check two empty texts would compare equal and the next line would prove
      // nothing.
      EXPECT_STRNE(unknown->getValueText(k), "") << k;
      EXPECT_STREQ(unknown->getValueText(k), reference->getValueText(k)) << k;
    }
    for (int k = 0; k < unknown->getResultCount(); ++k) {
      EXPECT_STREQ(unknown->getResultLine(k), reference->getResultLine(k)) << k;
    }
  }
}

TEST_F(RavelinMacros, NullWritesNoCodesButIsUsableEverywhere) {
  // macro_V5 is a second name for macro_NULL, so this also covers the lookup of an alias. Its
  // temperature-like cell position {4, 9} is arbitrary.
  auto record = run({"macro_V5", {200}, {4, 9}});
  EXPECT_EQ(record->getCapacitorsValid(), 1);
  EXPECT_EQ(codesOf(*record), (Codes{0, 0, 0, 0, 0}));
  // The parameter is still checked although no codes come of it: 200 is moved to 105 and flagged.
  EXPECT_STREQ(record->getValueText(0), "105.0");
  EXPECT_EQ(record->getAdjusted(0), 1);
  ASSERT_EQ(record->getResultCount(), 1);
  // The line reads 1.00 MHz and not the 4.00 MHz that the constant tables would give.
  EXPECT_STREQ(record->getResultLine(0), "Max. Clock Freq.:  1.00 MHz");
}

// A NaN parameter, or an unusable clock, is refused before anything is clamped or written.
TEST_F(RavelinMacros, InvalidInputWritesNothing) {
  struct Case {
    std::string function;
    std::vector<double> parameters;
    double clock;
    int nanIndex;  // -1: the clock is what is wrong
  };
  // The RawCodes cases place 300, which would normally be clamped to 255, after the NaN. It has to
  // stay 300 and unflagged, which shows that all parameters are checked before the first one is
  // clamped.
  std::vector<Case> cases{{"macro_G1", {NaN, 25}, 1e6, 0},
                          {"macro_NULL", {NaN}, 1e6, 0},
                          {"macro_T1", {NaN}, 1e6, 0},
                          {"macro_RawCodes", {NaN, 300, 3, 4, 5}, 1e6, 0},
                          {"macro_RawCodes", {1, NaN, 300, 4, 5}, 1e6, 1},
                          {"macro_F1", {10, 1, 0.7071, 25}, 0, -1},
                          {"macro_F1", {10, 1, 0.7071, 25}, -1e6, -1},
                          {"macro_O3", {10, 1, 5, 25}, NaN, -1},
                          {"macro_R2", {50, 2, 25}, std::numeric_limits<double>::infinity(), -1}};
  for (const auto& m : macroCells()) {
    std::vector<double> parameters = m.parameters;
    // With NaN in the last place, a macro that handled its parameters one by one would already
    // have written texts for the earlier ones; the checks below would notice.
    parameters.back() = NaN;
    cases.push_back({m.name, parameters, 1e6, static_cast<int>(parameters.size()) - 1});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function + " " + std::to_string(c.nanIndex));
    TransferDataImpl record;
    record.setFunctionName(c.function.c_str());
    record.setParameterCount(static_cast<unsigned int>(c.parameters.size()));
    for (unsigned int k = 0; k < c.parameters.size(); ++k) record.setParameter(k, c.parameters[k]);
    record.setClock(c.clock);
    ::runFunction(record);
    EXPECT_EQ(record.getFunctionFound(), 1);
    // The function was found but its result is not usable, so these two flags have to be read
    // separately.
    EXPECT_EQ(record.getCapacitorsValid(), 0);
    EXPECT_EQ(codesOf(record), (Codes{0, 0, 0, 0, 0}));
    EXPECT_EQ(record.getResultCount(), 0);
    for (unsigned int k = 0; k < c.parameters.size(); ++k) {
      EXPECT_STREQ(record.getValueText(k), "") << k;
      EXPECT_STREQ(record.getRangeText(k), "") << k;
      // For the clock cases nanIndex is -1 and matches no parameter, so every flag has to be 0.
      EXPECT_EQ(record.getAdjusted(k), static_cast<int>(k) == c.nanIndex ? 1 : 0) << k;
      // The NaN itself is left out, because it would not compare equal even when unchanged. The
      // others must still hold exactly what was given.
      if (static_cast<int>(k) != c.nanIndex) {
        EXPECT_EQ(record.getParameter(k), c.parameters[k]) << k;
      }
    }
  }
}

TEST_F(RavelinMacros, TextsAreTheSameUnderACommaDecimalLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because the next setlocale call may overwrite the text behind the pointer.
  std::string saved = previous != nullptr ? previous : "C";
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 must be available";
  auto record = run({"macro_G1", {1, 25}});
  auto filter = run({"macro_F1", {10, 1, 0.7071, 25}, {0, 1}});
  // Both records are complete by now, so their texts were made under the comma locale. Restoring
  // before the checks keeps the changed locale from reaching later tests.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_STREQ(record->getValueText(0), "1.000");
  EXPECT_STREQ(record->getResultLine(1), "DC Error:  1.23 mV");
  EXPECT_STREQ(filter->getValueText(2), "0.7059");
  EXPECT_STREQ(filter->getRangeText(0), "8.0 to 100");
}

// Without chipdata/ every table is reported and every figure falls back to its default.
TEST(RavelinMacrosWithoutTables, ShowTheDefaultsAndTellTheUser) {
  // The shared fixture does not fit here: its directory has the tables, and its TearDown fails on
  // any message box. The folder is declared before the guard, so the guard is destroyed first and
  // the process leaves the folder before the folder object goes away.
  ScratchFolder empty;
  platform::CurrentDirectoryGuard inEmpty(empty.path().string());
  ASSERT_TRUE(inEmpty.changed());
  const std::vector<Call> calls{{"macro_G1", {1, 25}},
                                {"macro_S1", {25}},
                                {"macro_F10", {50, 2, 25}},
                                {"macro_F11", {3.3, 25}},
                                {"macro_R1", {50, 2, 25}}};
  for (const Call& call : calls) {
    SCOPED_TRACE(call.function);
    // A new sink for each call starts the list of boxes at zero, so the count below belongs to
    // this macro alone.
    ScopedRecordingSink sink;
    sink.answerFirstButtonWhenUnscripted();
    auto record = run(call);
    // The tables feed only the performance figures, so the codes stay valid without them.
    EXPECT_EQ(record->getCapacitorsValid(), 1);
    ASSERT_GE(record->getResultCount(), 2);
    // The defaults are 1.00 MHz and 0.00 mV, against the 4.00 MHz and 1.23 mV the constant tables
    // lead to.
    EXPECT_STREQ(record->getResultLine(0), "Max. Clock Freq.:  1.00 MHz");
    EXPECT_STREQ(record->getResultLine(1), "DC Error:  0.00 mV");
    ASSERT_EQ(sink.shown().size(), 2u);  // one box per table: settling time and DC error
    for (const auto& box : sink.shown()) {
      EXPECT_EQ(box.caption, "Error estimating performance characteristics");
      EXPECT_NE(box.text.find("is missing."), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace ravelin
