#include <gtest/gtest.h>

#include <clocale>

#include "platform/testing/recordingMessageSink.h"
#include "quor/chip/ports/ElectricalParamsForm.h"
#include "quor/chip/ports/SetupSimulationForm.h"
#include "quor/chip/ports/cellUsage.h"

namespace quor {
namespace {

class Boxes : public platform::testing::ScopedRecordingSink {
 public:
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
    if (c.count) {
      EXPECT_EQ(form.countText, std::to_string(c.count));
    }
    EXPECT_EQ(boxes.texts(),
              c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    if (!c.box.empty() && c.box.rfind("Please enter", 0) != 0) {
      EXPECT_EQ(boxes.shown()[0].caption, "Please correct");
      EXPECT_TRUE(boxes.shown()[0].foreground);
    }
  }
}

TEST(DialogRules, SetupSimulationShowsItsValuesInTheCLocale) {
  const char* saved = std::setlocale(LC_NUMERIC, nullptr);
  const std::string before = saved ? saved : "C";
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  SetupSimulationForm form({0.0, 1e-4, 5e-7, 0, true});
  EXPECT_EQ(form.stepText, "5e-07");
  form.endText = "0.0001";
  Boxes boxes;
  EXPECT_TRUE(form.calculate({}));
  EXPECT_EQ(form.values(), (SetupSimulationValues{0.0, 1e-4, 5e-7, 200, true}));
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
  EXPECT_EQ(form.outclk(), -1);
  form.init(record(1000, {1, 2, 4, 5}));
  EXPECT_EQ(form.outclk(), 4);
  EXPECT_EQ(form.dividerCode(0), 0);
  EXPECT_EQ(form.clockText(0), "1000.000");
  // An odd divider from the record holds until its code or the master clock changes.
  EXPECT_EQ(form.divider(3), 5);
  EXPECT_EQ(form.clockText(3), "200.000");
  form.setDividerCode(1, 31);
  EXPECT_EQ(form.divider(1), 62);
  EXPECT_EQ(form.clockText(1), "16.129");
  form.setDividerCode(1, 0);
  EXPECT_EQ(form.divider(1), 1);
  EXPECT_EQ(form.divider(3), 5);
  form.setMasterClockText("abc");
  EXPECT_EQ(form.divider(3), 5);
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
  EXPECT_EQ(form.voltageText(), "-0.000 Volts");
  form.setVoltageCode(129);
  form.setVoltageCode(128);
  EXPECT_EQ(form.voltageText(), "0.000 Volts");
  form.setVoltageCode(42);
  EXPECT_EQ(form.voltageText(), "-2.474 Volts");
  form.setVoltageCode(214);
  EXPECT_EQ(form.voltageText(), "2.474 Volts");
}

TEST(DialogRules, ElectricalParamsOkWarnsOfFastClocksAndRefusesABadMasterClock) {
  ElectricalParamsForm form;
  form.init(record(4000, {4, 2, 8, 16}));
  {
    Boxes boxes;
    EXPECT_TRUE(form.accept({}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, "Clock Frequencies");
    EXPECT_EQ(boxes.shown()[0].text, "\r\nWARNING\r\nClock 1 Frequency exceeds 1000 KHz\r\n");
  }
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
    if (!std::setlocale(LC_NUMERIC, locale)) continue;
    SCOPED_TRACE(locale);
    for (const char* text : {"0", "-5", "abc", "1e999", ""}) {
      SCOPED_TRACE(text);
      form.init(record(1000, {1, 2, 4, 8}));
      form.setMasterClockText(text);
      Boxes boxes;
      EXPECT_FALSE(form.accept({}));
      EXPECT_EQ(boxes.texts(), std::vector<std::string>{
                                   "Please enter a master clock frequency greater than 0 KHz."});
    }
    form.setMasterClockText("1500.5");
    Boxes boxes;
    EXPECT_TRUE(form.accept({}));
    EXPECT_EQ(form.result().masterClockText, "1500.5");
    EXPECT_EQ(form.clockText(0), "1500.500");
  }
  std::setlocale(LC_NUMERIC, before.c_str());
}

TEST(DialogRules, CellUsageListsEachItemUnderItsCell) {
  const auto lists = splitCellUsage({"2, X allocated", "5 Y allocated", "0 Free", "2,Z", "", "3"});
  EXPECT_EQ(lists[0], (std::vector<CellUsageLine>{{"0 Free", "Free", false}}));
  EXPECT_TRUE(lists[1].empty());
  EXPECT_EQ(lists[2],
            (std::vector<CellUsageLine>{{"2, X allocated", "X", true}, {"2,Z", "Z", false}}));
  EXPECT_EQ(lists[3], (std::vector<CellUsageLine>{{"3", "", false}}));
}

}  // namespace
}  // namespace quor
