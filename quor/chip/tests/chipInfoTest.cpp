// The IPmodule information text and the chip settings dialog with its clocks.

#include <gtest/gtest.h>

#include <filesystem>

#include "chipEditSupport.h"
#include "platform/ini.h"
#include "quor/chip/chipSettings.h"
#include "quor/model/placed/GWire.h"

namespace quor::testing {
namespace {

// Checks the text shown for a placed module and what the settings dialog does with its result. The
// text is split into lines here and compared by content and column, on benches that mostly get a
// copy of the chip data first. For the dialog, a test queues an ElectricalParamsResult, runs
// chipSettingsDialog and then reads the environment, the modules, the reference wire, the ini file
// and the modified flag. The result must be queued before the dialog is run.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Text after the last newline is dropped, so the text has to end with one for its last line to
  // count.
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// The performance tables the gain macros read, beside the bench's quordata/.
void copyChipData(const ChipBench& b) {
  // Without an overwrite option, copying onto existing files is an error, so this can be done once
  // for each bench.
  std::filesystem::copy(std::string(START_DIR) + "/chipdata", b.startDirectory() + "/chipdata",
                        std::filesystem::copy_options::recursive);
}

class ChipInfo : public ChipTest {
 protected:
  ChipInfo() { copyChipData(bench); }
};

TEST_F(ChipInfo, NoModuleGivesNoText) {
  EXPECT_EQ(chip().getCellInfoText(0), "");
  ASSERT_NE(bench.placeAt(Library, G01, 1, 1), nullptr);
  // One module is placed and its index is 0, so 1 is just past the end.
  EXPECT_EQ(chip().getCellInfoText(1), "");
  EXPECT_EQ(chip().getCellInfoText(-1), "");
}

TEST_F(ChipInfo, GainAtTheTopLeftCell) {
  ASSERT_NE(bench.placeAt(Library, G01, 1, 1), nullptr);
  const std::string text = chip().getCellInfoText(0);
  const std::string head =
      "Cell(D,5) - Corvane A:  (G01) Inverting Gain\n"
      "     Clock Frequency:      1000.000 KHz\n"
      "     Gain                  Desired:  1";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // The text closes with a line that holds a single space.
  EXPECT_EQ(text.substr(text.size() - 3), "\n \n");
  // A parameter line: description, desired and realised values in their columns.
  const std::vector<std::string> l = lines(text);
  ASSERT_GE(l.size(), 4u);
  // The columns are 5 of indent, 20 for the description, 12 for the label, 10 for the desired
  // value, 11 for the second label and 20 for the realised value, 78 in all. Padding keeps the
  // length fixed whatever the values are.
  EXPECT_EQ(l[2].substr(0, 5 + 20 + 12), "     Gain                  Desired:  ");
  EXPECT_EQ(l[2].substr(37 + 10, 11), "Realized:  ");
  EXPECT_EQ(l[2].size(), 37u + 10 + 11 + 20);
}

TEST(ChipInfoCells, ParameterLinesStopAtTheResults) {
  ChipBenchOptions options;
  options.testLibraries = {testLibrary()};
  ChipBench b(options);
  copyChipData(b);
  Circuit* three = b.placeAt("Test Modules", "(PAR03) Three Parameters", 5, 3);
  ASSERT_NE(three, nullptr);
  const std::vector<std::string> l = lines(b.chip().getCellInfoText(0));
  ASSERT_EQ(three->getParamCount(), 3);
  ASSERT_EQ(three->getResultCount(), 2);
  // Heading, clock, two parameter lines and the closing line. The module has three parameters but
  // two results, so the third parameter gets no line.
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0], "Cell(B,1) - Test Modules:  (PAR03) Three Parameters");
  EXPECT_EQ(l[3].substr(0, 9), "     Temp");
  EXPECT_EQ(l[4], " ");
  Circuit* corner = b.placeAt(Library, G01, 5, 4);
  ASSERT_NE(corner, nullptr);
  // Modules are indexed in the order they were placed, so the second one is 1.
  EXPECT_EQ(b.chip().getCellInfoText(1).substr(0, 12), "Cell(A,1) - ");
}

TEST(ChipInfoCells, AModuleWithoutItsReferenceCellShowsItsOwnCellsClock) {
  ChipBenchOptions options;
  options.testLibraries = {testLibrary()};
  ChipBench b(options);
  Circuit* low = b.placeAt("Test Modules", "(LOW01) Lower Cell Codes", 2, 2);
  ASSERT_NE(low, nullptr);
  ASSERT_EQ(low->getUsedCellCount(), 1);
  // Four different frequencies let the printed value tell which clock was used. Clock indexes
  // start at 0, so index 2 is the third, 250.
  low->setClockFrequencies(1000.0f, 500.0f, 250.0f, 125.0f);
  low->setCellClock(0, 2);
  const std::vector<std::string> l = lines(b.chip().getCellInfoText(0));
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[1], "     Clock Frequency:       250.000 KHz");
}

class ChipClock : public ChipTest {
 protected:
  // An accepted dialog with the factory master clock, so that a test changes just the fields it
  // sets itself.
  static ElectricalParamsResult ok() {
    ElectricalParamsResult r;
    r.ok = true;
    r.masterClockText = "1000";
    return r;
  }
  // Finds the first global wire whose label is shown. The layout keeps ownership, and the result
  // is null if there is none, so callers check it first.
  GWire* referenceWire() {
    for (const auto& g : parts().layout.globalWires()) {
      if (g->getShowLabel() != 0) return g.get();
    }
    return nullptr;
  }
  // Reads the ini file itself, so it shows what was really saved and not what the chip holds in
  // memory.
  std::string valuesLine() {
    return platform::readProfileString("Settings", "Values", "", 256, bench.iniPath());
  }
};

TEST_F(ChipClock, FactoryClocks) {
  EXPECT_EQ(parts().env.getClockDivider3(), 4);
  EXPECT_EQ(parts().env.getClockFrequency1(), 1000.0);
  EXPECT_EQ(parts().env.getClockFrequency2(), 500.0);
  // The master clock of 1000 divided by 4; the factory dividers are 1, 2, 4 and 8.
  EXPECT_EQ(parts().env.getClockFrequency3(), 250.0);
  EXPECT_EQ(parts().env.getClockFrequency4(), 125.0);
}

TEST_F(ChipClock, OutclkOnlyMarksModifiedAndKeepsTheClocks) {
  ElectricalParamsResult r = ok();
  r.outclk = 2;
  bench.ui.answerElectricalParams(r);
  chip().chipSettingsDialog();
  EXPECT_TRUE(bench.ui.modified());
  EXPECT_EQ(parts().env.settings().outclk, 2);
  EXPECT_EQ(parts().env.settings().clocks, (std::array<float, 4>{1000.0f, 500.0f, 250.0f, 125.0f}));
}

TEST_F(ChipClock, NewDividersReachEveryModule) {
  Circuit* a = bench.placeAt(Library, G01, 1, 1);
  Circuit* b = bench.placeAt(Library, G01, 3, 3);
  ASSERT_TRUE(a != nullptr && b != nullptr);
  b->setCellClock(0, 2);
  ElectricalParamsResult r = ok();
  r.masterClockText = "2000";
  r.dividers = {2, 4, 5, 10};
  bench.ui.answerElectricalParams(r);
  chip().chipSettingsDialog();
  EXPECT_TRUE(bench.ui.modified());
  // Master clock 2000 over the dividers 2, 4, 5 and 10 gives 1000, 500, 400 and 200. The
  // environment numbers its clocks from 1 and the modules from 0, so this is index 2 below.
  EXPECT_EQ(parts().env.getClockFrequency3(), 400.0);
  for (Circuit* c : {a, b}) {
    EXPECT_EQ(c->getClockFrequency(0), 1000.0f);
    EXPECT_EQ(c->getClockFrequency(1), 500.0f);
    EXPECT_EQ(c->getClockFrequency(2), 400.0f);
    EXPECT_EQ(c->getClockFrequency(3), 200.0f);
  }
  // Clock 3 is the one the second module's cell runs on.
  EXPECT_EQ(b->getCellClock(0), 2);
}

TEST_F(ChipClock, CancelStillSavesAndUpdatesTheModules) {
  Circuit* a = bench.placeAt(Library, G01, 1, 1);
  ASSERT_NE(a, nullptr);
  // Wrong frequencies in the module and garbage in the ini file make both updates visible; with
  // the right values already there the checks below would pass even if nothing was done.
  a->setClockFrequencies(1.0f, 1.0f, 1.0f, 1.0f);
  platform::writeProfileString("Settings", "Values", "garbage", bench.iniPath());
  // A default result has ok unset, which stands for Cancel.
  bench.ui.answerElectricalParams({});
  chip().chipSettingsDialog();
  EXPECT_FALSE(bench.ui.modified());
  EXPECT_EQ(valuesLine(), formatSettingsValues(chip().copyChipState(1)));
  EXPECT_EQ(a->getClockFrequency(3), 125.0f);
}

TEST_F(ChipClock, BadMasterTextAndOutOfRangeValuesChangeNothing) {
  ElectricalParamsResult r = ok();
  r.masterClockText = "abc";
  bench.ui.answerElectricalParams(r);
  chip().chipSettingsDialog();
  EXPECT_EQ(parts().env.settings().masterClock, 1000.0f);
  EXPECT_FALSE(bench.ui.modified());
  for (const char* text : {"-5", "0"}) {
    // The master text is a number this time but not a positive one, and the other fields are out
    // of range as well: dividers 0 and 64, outclk 7, reference code 300, enable 2. The values in
    // force stay, and the design is not marked modified.
    r.masterClockText = text;
    r.dividers = {0, 64, 4, 8};
    r.outclk = 7;
    r.referenceCode = 300;
    r.vrefEnable = 2;
    bench.ui.answerElectricalParams(r);
    chip().chipSettingsDialog();
    EXPECT_EQ(parts().env.settings(), bench.chip().copyChipState(0));
    EXPECT_EQ(parts().env.settings().dividers, (std::array<std::int32_t, 4>{1, 2, 4, 8}));
    EXPECT_EQ(parts().env.settings().outclk, 4);
    EXPECT_EQ(parts().env.settings().referenceCode, 163);
    EXPECT_EQ(parts().env.settings().vrefEnable, 1);
    EXPECT_EQ(parts().env.settings().masterClock, 1000.0f);
  }
  EXPECT_FALSE(bench.ui.modified());
}

TEST_F(ChipClock, TheReferenceWireTakesTheNewCodes) {
  // Fetched before the dialog and read after it, so the test needs the codes to be changed in the
  // existing wire.
  GWire* wire = referenceWire();
  ASSERT_NE(wire, nullptr);
  ElectricalParamsResult r = ok();
  r.referenceCode = 100;
  r.vrefEnable = 0;
  r.vmrEnable = 0;
  bench.ui.answerElectricalParams(r);
  chip().chipSettingsDialog();
  EXPECT_EQ(wire->getLevelCode(), 100);
  EXPECT_EQ(wire->getCode2(), 0);
  EXPECT_EQ(wire->getCode3(), 0);
  EXPECT_TRUE(bench.ui.modified());
}

}  // namespace
}  // namespace quor::testing
