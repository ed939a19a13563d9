/*
 * Checks the rules behind the settings dialogs without opening a window: forms are filled with
 * texts and codes, then calculated, accepted or cancelled. Message boxes land in a recording sink
 * whose lifetime bounds what is counted, so a new one is made wherever a case must start from an
 * empty list. The parameter form works on a fake module, which shows what the form writes for a
 * calculation and what it puts back. Tests that switch the numeric locale restore it at the end,
 * because it belongs to the whole process.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <set>

#include "platform/testing/recordingMessageSink.h"
#include "quor/chip/ports/ElectricalParamsForm.h"
#include "quor/chip/ports/SetParametersForm.h"
#include "quor/chip/ports/SetupSimulationForm.h"
#include "quor/chip/ports/cellUsage.h"
#include "quor/sim/numberField.h"

namespace quor {
namespace {

class Boxes : public platform::testing::ScopedRecordingSink {
 public:
  // Boxes that no test scripted get their first button, so a form that raises one carries on and
  // the test can read its text afterwards.
  Boxes() { answerFirstButtonWhenUnscripted(); }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& box : shown()) out.push_back(box.text);
    return out;
  }
};

const std::string TooShort = "Length of simulation must be greater than\nthe simulation time step.";

TEST(DialogRules, SetupSimulationCountsStepsAndRefusesWhatMakesNoRun) {
  struct Case {
    std::string start, end, step;
    bool accepted;
    int count;
    std::string box;
  };
  // The count is (end - start) / step: 0.001 / 1e-4 gives 10 and 1e-4 / 5e-07 gives 200. The run
  // from 0.0002 to 0.0003 must count as 1 even though these decimals have no exact binary form.
  // 1e999 overflows a double, and 1 / 1e-12 asks for 1e12 steps, more than a 32-bit count holds.
  const Case cases[] = {
      {"0", "0.001", "1e-4", true, 10, ""},
      {"0", "1e-4", "1e-4", true, 1, ""},
      {"0.0002", "0.0003", "0.0001", true, 1, ""},
      {"0", "5e-5", "1e-4", false, 1, TooShort},
      {"0", "1e-4", "5e-07", true, 200, ""},
      {"0", "1e-4", "0", false, 0, "The simulation time step is not valid."},
      {"0", "1e-4", "-1e-4", false, 0, "The simulation time step is not valid."},
      {"0", "1e999", "1e-4", false, 0, "The simulation time step is not valid."},
      {"0", "1", "1e-12", false, 0,
       "The simulation time settings give too many steps.\nPlease correct them in Setup "
       "Simulation."},
      {"0", "abc", "1e-4", false, 0, "Please enter a number."},
      {"0", "1e-3x", "1e-4", false, 0, "Please enter a number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start + " " + c.end + " " + c.step);
    Boxes boxes;
    SetupSimulationForm form({});
    form.startText = c.start;
    form.endText = c.end;
    form.stepText = c.step;
    EXPECT_EQ(form.calculate({}), c.accepted);
    // A 0 in the table means the count text is not checked. The run that is too short is refused,
    // yet its count still reads 1.
    if (c.count) {
      EXPECT_EQ(form.countText, std::to_string(c.count));
    }
    EXPECT_EQ(boxes.texts(),
              c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    // Only the form's own boxes have this caption; the "Please enter" ones come from reading a
    // number field and carry another.
    if (!c.box.empty() && c.box.rfind("Please enter", 0) != 0) {
      EXPECT_EQ(boxes.shown()[0].caption, "Please correct");
      EXPECT_TRUE(boxes.shown()[0].foreground);
    }
  }
}

TEST(DialogRules, NumberFieldsReadTheWholeTextWithinTheirRange) {
  Boxes boxes;
  // Blanks around the number are accepted, and the upper bound itself is in range, as the 5 on the
  // next line shows.
  EXPECT_EQ(readDoubleField(" 2.5 ", {}, FieldRange{0, 5}), 2.5);
  EXPECT_EQ(readDoubleField("5", {}, FieldRange{0, 5}), 5.0);
  // Out of range gives no value and a box that names both bounds; the small bound shows in
  // exponent form.
  EXPECT_EQ(readDoubleField("5.5", {}, FieldRange{0, 5e-7}), std::nullopt);
  // The comma is left over after the 2, so the text as a whole is not a number.
  EXPECT_EQ(readDoubleField("2,5", {}), std::nullopt);
  EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Please enter a number between 0 and 5e-07.",
                                                     "Please enter a number."}));
  for (const auto& box : boxes.shown()) EXPECT_EQ(box.caption, "Halvex");
}

TEST(DialogRules, SetupSimulationShowsItsValuesInTheCLocale) {
  const char* saved = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because later setlocale calls may overwrite the string behind the pointer.
  const std::string before = saved ? saved : "C";
  // A null result means the locale is missing and the old one still holds. The checks run all the
  // same, and the test is then reported as skipped.
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  SetupSimulationForm form({0.0, 1e-4, 5e-7, 0, true});
  // Under a comma locale ordinary formatting could bring in a comma; the form must write and read
  // a point. With the end at 0.0001 and this step the count is 200.
  EXPECT_EQ(form.stepText, "5e-07");
  form.endText = "0.0001";
  Boxes boxes;
  EXPECT_TRUE(form.calculate({}));
  EXPECT_EQ(form.values(), (SetupSimulationValues{0.0, 1e-4, 5e-7, 200, true}));
  // This has to come before the skip, which leaves the function.
  std::setlocale(LC_NUMERIC, before.c_str());
  if (!comma) GTEST_SKIP() << "no comma-decimal locale installed";
}

ChipSettingsRecord record(float fc, std::array<int, 4> dividers, int code = 163) {
  ChipSettingsRecord r;
  r.masterClock = fc;
  r.dividers = dividers;
  r.referenceCode = code;
  return r;
}

TEST(DialogRules, ElectricalParamsClocksFollowTheirCodes) {
  ElectricalParamsForm form;
  // Before init there is no output clock to report, hence -1; afterwards it is the last divider's
  // clock code, as for the others.
  EXPECT_EQ(form.outclk(), -1);
  form.init(record(1000, {1, 2, 4, 5}));
  EXPECT_EQ(form.outclk(), 4);
  EXPECT_EQ(form.dividerCode(0), 0);
  EXPECT_EQ(form.clockText(0), "1000.000");
  // An odd divider from the record holds until its code or the master clock changes.
  EXPECT_EQ(form.divider(3), 5);
  EXPECT_EQ(form.clockText(3), "200.000");
  // A code above 0 stands for twice its value: 31 gives 62, and 1000 / 62 is 16.129. Code 0 gives
  // a divider of 1.
  form.setDividerCode(1, 31);
  EXPECT_EQ(form.divider(1), 62);
  EXPECT_EQ(form.clockText(1), "16.129");
  form.setDividerCode(1, 0);
  EXPECT_EQ(form.divider(1), 1);
  // Changing clock 1 must not disturb the odd 5 that clock 3 took from the record.
  EXPECT_EQ(form.divider(3), 5);
  // Text that is no number leaves the dividers alone, so the 5 still stands.
  form.setMasterClockText("abc");
  EXPECT_EQ(form.divider(3), 5);
  // A readable master clock derives the dividers again from their codes: the odd 5 becomes 4, and
  // 2000 / 4 gives 500.
  form.setMasterClockText("2000");
  EXPECT_EQ(form.divider(3), 4);
  EXPECT_EQ(form.clockText(3), "500.000");

  // A divider of 0 in a record counts as 1.
  form.init(record(1000, {0, 2, 4, 8}));
  EXPECT_EQ(form.divider(0), 1);
  EXPECT_EQ(form.clockText(0), "1000.000");
}

TEST(DialogRules, ElectricalParamsVoltage) {
  ElectricalParamsForm form;
  form.init(record(1000, {1, 2, 4, 8}, 128));
  // Straight after init code 128 shows a minus sign; going to 129 and back shows the same code
  // without it.
  EXPECT_EQ(form.voltageText(), "-0.000 Volts");
  form.setVoltageCode(129);
  form.setVoltageCode(128);
  EXPECT_EQ(form.voltageText(), "0.000 Volts");
  // Codes 42 and 214 both lie 86 away from 128, so their voltages differ only in sign.
  form.setVoltageCode(42);
  EXPECT_EQ(form.voltageText(), "-2.474 Volts");
  form.setVoltageCode(214);
  EXPECT_EQ(form.voltageText(), "2.474 Volts");
}

TEST(DialogRules, ElectricalParamsOkWarnsOfFastClocksAndRefusesABadMasterClock) {
  ElectricalParamsForm form;
  // The clocks are 4000 divided by 4, 2, 8 and 16: 1000, 2000, 500 and 250. Exactly 1000 passes,
  // so only clock 1 is named, and the warning does not stop the accept.
  form.init(record(4000, {4, 2, 8, 16}));
  {
    Boxes boxes;
    EXPECT_TRUE(form.accept({}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, "Clock Frequencies");
    EXPECT_EQ(boxes.shown()[0].text, "\r\nWARNING\r\nClock 1 Frequency exceeds 1000 KHz\r\n");
  }
  // Here the first three clocks sit at 1000 and clock 3 runs at 4000. Its text has a blank before
  // the line end that the text for clock 1 lacks.
  form.init(record(4000, {4, 4, 4, 1}));
  {
    Boxes boxes;
    EXPECT_TRUE(form.accept({}));
    EXPECT_EQ(boxes.texts(),
              std::vector<std::string>{"\r\nWARNING\r\nClock 3 Frequency exceeds 1000 KHz \r\n"});
  }
  const char* saved = std::setlocale(LC_NUMERIC, nullptr);
  const std::string before = saved ? saved : "C";
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    // A locale that is not installed is passed over; "C" is there on every system.
    if (!std::setlocale(LC_NUMERIC, locale)) continue;
    SCOPED_TRACE(locale);
    for (const char* text : {"0", "-5", "abc", "1e999", ""}) {
      SCOPED_TRACE(text);
      // Starting again from a valid clock shows that the refusal comes from the text itself and
      // not from what the previous one left behind.
      form.init(record(1000, {1, 2, 4, 8}));
      form.setMasterClockText(text);
      Boxes boxes;
      EXPECT_FALSE(form.accept({}));
      EXPECT_EQ(boxes.texts(), std::vector<std::string>{
                                   "Please enter a master clock frequency greater than 0 KHz."});
    }
    // The decimal point must be read the same way under both locales, and the accepted text comes
    // back as typed. Divider 0 is 1, so clock 0 shows the full 1500.500.
    form.setMasterClockText("1500.5");
    Boxes boxes;
    EXPECT_TRUE(form.accept({}));
    EXPECT_EQ(form.result().masterClockText, "1500.5");
    EXPECT_EQ(form.clockText(0), "1500.500");
  }
  std::setlocale(LC_NUMERIC, before.c_str());
}

TEST(DialogRules, CellUsageListsEachItemUnderItsCell) {
  // The leading number picks the list, with or without a comma after it. A line keeps the whole
  // item, the name, and whether the word "allocated" followed. The item for 5 and the empty one
  // turn up in none of the four lists checked, and a bare "3" gives an empty name.
  const auto lists = splitCellUsage({"2, X allocated", "5 Y allocated", "0 Free", "2,Z", "", "3"});
  EXPECT_EQ(lists[0], (std::vector<CellUsageLine>{{"0 Free", "Free", false}}));
  EXPECT_TRUE(lists[1].empty());
  EXPECT_EQ(lists[2],
            (std::vector<CellUsageLine>{{"2, X allocated", "X", true}, {"2,Z", "Z", false}}));
  EXPECT_EQ(lists[3], (std::vector<CellUsageLine>{{"3", "", false}}));
}

// An IPmodule whose calculation flags the parameters listed as out of limits and writes a code
// that Cancel must take back.
class FakeModule : public ParameterModule {
 public:
  // The parameter hides the member and has been moved from by the time values is built, so the
  // size is taken through this->. It relies on descriptions being declared before values.
  explicit FakeModule(std::vector<std::string> descriptions)
      : descriptions(std::move(descriptions)), values(this->descriptions.size(), "1") {}

  std::string instanceName() const override { return "Corvane A"; }
  std::string moduleName() const override { return "(G01) Inverting Gain"; }
  int paramCount() const override { return static_cast<int>(descriptions.size()); }
  std::string paramDescription(int k) const override { return descriptions.at(k); }
  std::string paramValue(int k) const override { return values.at(k); }
  void setParamValue(int k, const std::string& text) override { values.at(k) = text; }
  std::string paramLimitA(int k) const override { return "0 to " + std::to_string(k); }
  int paramLimitCount() const override { return paramCount(); }
  int resultCount() const override { return paramCount(); }
  std::string resultText(int k) const override { return "r" + values.at(k); }
  // A value other than 0 marks the parameter as out of limits.
  std::int32_t resultValue(int k) const override { return flagged.count(k) ? 1 : 0; }
  std::string doFunctions(bool) override {
    ++calculations;
    code = values.empty() ? 0 : std::stoi(values[0]);
    // Keeps the clock in force during the calculation, so a test can see it after the form has put
    // the old one back.
    calculatedOnClock = firstCellClock;
    return "done";
  }
  int cellClock() const override { return firstCellClock; }
  void setCellClock(int clock) override { firstCellClock = clock; }
  // Each clock code halves the frequency: code 2 gives 1000 / 4 = 250.
  float clockFrequency(int n) const override { return 1000.0f / static_cast<float>(1 << n); }
  void saveState() override { savedCode = code; }
  void restoreState() override { code = savedCode; }

  std::vector<std::string> descriptions;
  std::vector<std::string> values;
  std::set<int> flagged;
  int calculations = 0;
  int code = 7;
  // Differs from the starting code 7, so a cancel without an earlier save would show up as -1.
  int savedCode = -1;
  int firstCellClock = 1;
  int calculatedOnClock = -1;
};

std::string limitsWarning(const std::string& description) {
  return "You have selected a parameter value \nwhich is outside the 'Limits' for parameter:  "
         "\n\n" +
         description +
         "\n\nPlease either provide a value between the designated 'Limits'\n"
         "or press the 'Display IPmodule Documentation' button\n"
         "at the bottom of the 'Set IPmodule Parameters' window\nfor more information.";
}

TEST(DialogRules, SetParametersRows) {
  struct Case {
    std::vector<std::string> descriptions;
    bool none;
    std::vector<bool> shown;
    bool clockNote;
  };
  // A module with no parameters, or with only "Temperature (C)", shows the "None" row. The match
  // is exact, so "temperature" is an ordinary row. The asterisk in "Cutoff*" is what brings up the
  // clock note.
  const Case cases[] = {
      {{}, true, {false}, false},
      {{"Temperature (C)"}, true, {false}, false},
      {{"Gain", "Temperature (C)"}, false, {true, false}, false},
      {{"Gain", "temperature"}, false, {true, true}, false},
      {{"Cutoff*", "Q"}, false, {true, true}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.descriptions.size());
    FakeModule module(c.descriptions);
    SetParametersForm form(module, false);
    Boxes boxes;
    form.init();
    EXPECT_EQ(form.title(), "Corvane A:  (G01) Inverting Gain");
    EXPECT_EQ(form.noneRow(), c.none);
    if (c.none) {
      EXPECT_EQ(form.rows()[0].description, "None");
    }
    for (std::size_t k = 0; k < c.shown.size(); ++k) EXPECT_EQ(form.rows()[k].shown, c.shown[k]);
    EXPECT_EQ(form.clockNoteShown(), c.clockNote);
    // Opening the form calculates once, and without a box.
    EXPECT_EQ(module.calculations, 1);
    EXPECT_TRUE(boxes.shown().empty());
  }
}

TEST(DialogRules, SetParametersWarnsFromTheSecondCalculationOfEveryParameter) {
  std::vector<std::string> nine;
  for (int k = 0; k < 9; ++k) nine.push_back("P" + std::to_string(k));
  FakeModule module(nine);
  // Index 8 is the ninth parameter, beyond the eight editable rows, which shows that the limits
  // are checked for parameters without a row too.
  module.flagged = {8};
  SetParametersForm form(module, false);
  Boxes boxes;
  form.init();
  EXPECT_TRUE(boxes.shown().empty());
  // The calculation in init stayed silent; this second one reports the same flagged parameter.
  form.calculate({});
  ASSERT_EQ(boxes.texts(), std::vector<std::string>{limitsWarning("P8")});
  EXPECT_EQ(boxes.shown()[0].caption, "Important Information");
  EXPECT_TRUE(boxes.shown()[0].foreground);
  // Eight rows are edited; the ninth value is the instance's own.
  form.rows()[0].value = "3";
  form.calculate({});
  // "r3" shows that the module had the edited value while it calculated; the next check shows its
  // own "1" put back afterwards.
  EXPECT_EQ(form.rows()[0].realised, "r3");
  EXPECT_EQ(module.values[0], "1");
  EXPECT_EQ(module.values[8], "1");
}

TEST(DialogRules, SetParametersClockAndCancel) {
  FakeModule module({"Gain"});
  SetParametersForm form(module, false);
  Boxes boxes;
  form.init();
  EXPECT_EQ(form.clock(), 1);
  form.changeClock(2, {});
  EXPECT_EQ(form.clockText(), "250.000");
  // The new clock is lent to the module for the calculation only; its own clock is 1 again when
  // changeClock returns.
  EXPECT_EQ(module.calculatedOnClock, 2);
  EXPECT_EQ(module.firstCellClock, 1);
  form.rows()[0].value = "9";
  form.calculate({});
  EXPECT_EQ(module.code, 9);
  // Cancel restores the code 7 from before init's calculation and not the 1 that init itself
  // produced.
  form.cancel();
  EXPECT_EQ(module.code, 7);
  EXPECT_EQ(module.values[0], "1");

  FakeModule accepted({"Gain"});
  SetParametersForm okForm(accepted, false);
  okForm.init();
  okForm.rows()[0].value = "4";
  // Accept calculates with the edited row and keeps the code, 4, while the new text and clock
  // travel back to the caller in the result.
  const SetParametersResult result = okForm.accept({});
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.texts[0], "4");
  EXPECT_EQ(result.clock, 1);
  EXPECT_EQ(accepted.code, 4);
}

}  // namespace
}  // namespace quor
