// The second and third models' chip settings, serial port and preferences dialogs, the IPmodule
// information text and the cell usage report.

#include <gtest/gtest.h>

#include <filesystem>

#include "chipEditSupport.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "twinSupport.h"

namespace quor::testing {
namespace {

// The bench stays null until make() runs, so each test calls it before chip() or parts(), and
// calls it again to switch to another model halfway.
class TwinDialogs : public ::testing::Test {
 protected:
  void make(int model) {
    // One bench at a time: each installs its recorders for its lifetime.
    bench.reset();
    bench = std::make_unique<ChipBench>(twinOptions({testLibrary()}), twinMaker(model));
    bench->sink.answerFirstButtonWhenUnscripted();
  }
  ChipModel& chip() { return bench->chip(); }
  ChipParts& parts() { return bench->parts(); }
  std::string values() {
    return platform::readProfileString("Settings", "Values", "", 256, bench->iniPath());
  }
  // A G01 at (1, 1) whose cell runs on clock 2.
  Circuit* gainOnClock2() {
    Circuit* g = bench->placeAt(Library, G01, 1, 1);
    // Placing goes on with a fresh copy in hand, and a right click is ignored during placement, so
    // the mode is cancelled before the parameters are set.
    chip().cancelMode();
    // The calculation is replaced by one that returns an empty text, so the result does not depend
    // on the module's own calculation.
    parts().env.setCalculation([](Circuit&, bool) { return std::string(); });
    setParameters(*bench, 1, 1, {"1"}, 2);
    return g;
  }
  // Builds the answer of a dialog closed with OK. The master clock is passed as text so that a
  // test can also give input that is not a number.
  static ElectricalParamsResult ok(const char* master, std::array<int, 4> dividers) {
    ElectricalParamsResult r;
    r.ok = true;
    r.masterClockText = master;
    r.dividers = dividers;
    r.referenceCode = 188;
    return r;
  }

  std::unique_ptr<ChipBench> bench;
};

// The ini line with its default values: the port comes first, the reference code 188 third.
constexpr const char* FactoryLine =
    "1 3 188 1 1 1 1 1000.000000 1000.000000 1000.000000 1000.000000 1000.000000 1 1 1";

TEST_F(TwinDialogs, ChipSettingsSetTheClocks) {
  make(3);
  Circuit* g = gainOnClock2();
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->getCellClock(0), 2);
  bench->ui.setModified(false);
  bench->ui.answerElectricalParams(ok("1000", {1, 2, 4, 8}));
  chip().chipSettingsDialog();
  // Each clock is the master over its divider: 1000/1, 1000/2, 1000/4 and 1000/8 give 1000, 500,
  // 250 and 125.
  EXPECT_EQ(parts().env.settings().clocks, (std::array<float, 4>{1000, 500, 250, 125}));
  EXPECT_EQ(parts().env.settings().outclk, 4);
  for (int k = 0; k < 4; ++k) {
    // Modules answer with clock frequencies of their own, so the dialog must pass the new ones on
    // to those already placed.
    EXPECT_EQ(g->getClockFrequency(k), parts().env.settings().clocks[k]) << k;
  }
  // The accepted dividers 1, 2, 4, 8 do not reach the ini: its line still has the default numbers,
  // while the new clocks live in the chip's settings.
  EXPECT_EQ(values(), FactoryLine);
  EXPECT_TRUE(bench->ui.modified());

  // Cancel: nothing changes, the ini line is written again, the modules get the same clocks.
  bench->ui.setModified(false);
  // Garbage makes the rewriting visible, since an untouched line would still read garbage
  // afterwards.
  platform::writeProfileString("Settings", "Values", "garbage", bench->iniPath());
  const ChipSettingsRecord before = chip().copyChipState(0);
  // A default result stands for Cancel, because ok is not set in it.
  bench->ui.answerElectricalParams({});
  chip().chipSettingsDialog();
  EXPECT_EQ(chip().copyChipState(0), before);
  EXPECT_EQ(values(), FactoryLine);
  EXPECT_EQ(g->getClockFrequency(2), 250.0f);
  EXPECT_FALSE(bench->ui.modified());
}

TEST_F(TwinDialogs, RefusedValuesKeepTheOldOnes) {
  make(2);
  const struct {
    const char* master;
    std::array<int, 4> dividers;
  } cases[] = {
      {"abc", {1, 1, 1, 1}}, {"-1", {1, 1, 1, 1}}, {"1000", {0, 1, 1, 1}}, {"1000", {1, 1, 64, 1}}};
  // Each case has one bad field: text that is no number, a negative master clock, a divider of 0
  // and a divider of 64. The other fields are plain valid values, so that one field alone decides
  // the refusal.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.master);
    bench->ui.setModified(false);
    const ChipSettingsRecord before = chip().copyChipState(0);
    bench->ui.answerElectricalParams(ok(c.master, c.dividers));
    chip().chipSettingsDialog();
    EXPECT_EQ(chip().copyChipState(0), before);
    EXPECT_FALSE(bench->ui.modified());
  }
}

TEST_F(TwinDialogs, SerialPortAndPreferences) {
  make(2);
  // The dialog counts ports from 0 and the settings from 1, so answer 2 becomes port 3, and the
  // next dialog opens with 2 again.
  bench->ui.answerSerialPort({true, 2});
  chip().serialPortDialog();
  EXPECT_EQ(parts().env.settings().port, 3);
  platform::writeProfileString("Settings", "Values", "garbage", bench->iniPath());
  bench->ui.answerSerialPort({});
  chip().serialPortDialog();
  EXPECT_EQ(bench->ui.calls().back(), "runSerialPortDialog(2)");
  // Cancel writes the line too, replacing the garbage; its first field is the port, now 3.
  EXPECT_EQ(values().substr(0, 2), "3 ");
  EXPECT_EQ(parts().env.settings().port, 3);

  bench->ui.answerSound({true, 0});
  chip().preferencesDialog();
  // Cleared so that only the click below is counted; with sound on, that drop would play a cue.
  bench->sound.clear();
  chip().beginPlaceIPmodule(Library, G01, "");
  const DevicePoint p = bench->cellPt(1, 1);
  ChipGestures(*bench).click(p);
  EXPECT_TRUE(bench->sound.calls().empty());
}

TEST_F(TwinDialogs, InformationText) {
  make(2);
  std::filesystem::copy(std::string(START_DIR) + "/chipdata", bench->startDirectory() + "/chipdata",
                        std::filesystem::copy_options::recursive);
  const std::string here = platform::startDirectory();
  // An index without a module gives an empty text, here in an empty design and further down for
  // index 1 beside a single module.
  EXPECT_EQ(chip().getCellInfoText(0), "");
  ASSERT_NE(bench->placeAt(Library, G01, 1, 1), nullptr);
  chip().cancelMode();
  const std::string text = chip().getCellInfoText(0);
  const std::string head =
      "Cell (D,5) - Corvane A:  (G01) Inverting Gain\n"
      "     Clock Frequency:      1000.000 KHz\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_EQ(text.substr(text.size() - 2), " \n");
  EXPECT_EQ(chip().getCellInfoText(1), "");
  EXPECT_EQ(platform::startDirectory(), here);

  make(3);
  ASSERT_NE(bench->placeAt(Library, G01, 5, 4), nullptr);
  ASSERT_NE(bench->placeAt(Library, G01, 3, 2), nullptr);
  chip().cancelMode();
  parts().env.setCalculation([](Circuit&, bool) { return std::string(); });
  // Indices follow the order of placing. Letters and numbers count back from the far corner:
  // column 5, row 4 is (A,1) and column 3, row 2 is (C,3), so the number is 5 - row and column 5
  // has the first letter.
  EXPECT_EQ(chip().getCellInfoText(0).substr(0, 13), "Cell (A,1) - ");
  EXPECT_EQ(chip().getCellInfoText(1).substr(0, 13), "Cell (C,3) - ");
}

TEST_F(TwinDialogs, CellUsage) {
  make(3);
  // The third model has no zone manager, so the command ends in an error box instead of a list.
  chip().showCellUsage();
  ASSERT_EQ(bench->sink.shown().size(), 1u);
  EXPECT_EQ(bench->sink.shown()[0].caption, "Internal Error");
  EXPECT_EQ(bench->sink.shown()[0].text, "Zone Resource Manager not initialized.");

  make(2);
  // The new bench has a sink of its own, so the third model's error box does not count in this
  // check.
  chip().showCellUsage();
  EXPECT_TRUE(bench->sink.shown().empty());
  ASSERT_FALSE(bench->ui.cellUsageLists().empty());
  const std::vector<std::string>& items = bench->ui.cellUsageLists().back();
  ASSERT_EQ(items.size(), 44u);
  EXPECT_EQ(items.front(), "0 OA1 unallocated");
  EXPECT_EQ(items.back(), "3 CLK3 unallocated");
}

}  // namespace
}  // namespace quor::testing
