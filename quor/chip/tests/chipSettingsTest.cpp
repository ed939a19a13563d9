/*
 * Follows the settings record between quor.ini and a model: reading and range checking the Values
 * line, filling in defaults, and writing it back. Tests that load write the file first and then
 * make a new QXCA217, while tests that save set a record on a model and read the raw text through
 * values() and tool(). The bench's ini file is shared by all models within a test, so what one
 * step leaves there is what the next one reads.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>

#include "chipTestSupport.h"
#include "platform/ini.h"
#include "quor/chip/QXCA217.h"
#include "quor/chip/chipSettings.h"

namespace quor::testing {
namespace {

class ChipSettings : public ChipTest {
 protected:
  std::string values() {
    return platform::readProfileString("Settings", "Values", "", 256, bench.iniPath());
  }
  std::string tool(int i) {
    // The fallback "(none)" tells an absent entry from one that holds the word "unused".
    return platform::readProfileString("DynamicToolsMenu", "ToolsMenuItem" + std::to_string(i),
                                       "(none)", 256, bench.iniPath());
  }
  // What a model made now loads from the ini file with the given Values line.
  ChipSettingsRecord loadLine(const std::string& line) {
    writeText(bench.iniPath(), "[Settings]\nValues=" + line + "\n");
    QXCA217 model(bench.ui);
    return model.loadSettings(bench.iniPath());
  }
};

// Port, bias, OUTCLK, reference code, four dividers, master clock, four clocks, then sound, VREF
// enable, one more value and the baud rate: 17 fields. The clocks are 1000 divided by 1, 2, 4 and
// 8.
constexpr const char* DefaultLine =
    "1 3 4 163 1 2 4 8 1000.000000 1000.000000 500.000000 250.000000 125.000000 0 1 1 9600";

TEST_F(ChipSettings, MissingFileGivesFactoryValuesAndWritesTheDefaults) {
  // The bench started without a quor.ini: its start-up model wrote one.
  EXPECT_EQ(values(), DefaultLine);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(tool(i), "unused") << i;

  // Removes the file the bench's own model wrote, so that the new model meets a missing one again.
  std::filesystem::remove(bench.iniPath());
  QXCA217 model(bench.ui);
  EXPECT_EQ(model.loadSettings(bench.iniPath()), ChipSettingsRecord{});
  EXPECT_EQ(partsOf(model).env.iniPath(), bench.iniPath());
  // The defaults read back as the factory values.
  EXPECT_EQ(parseSettingsValues(values()), ChipSettingsRecord{});
}

TEST_F(ChipSettings, MissingValuesKeepsProgramsOnTheToolsMenu) {
  writeText(bench.iniPath(), "[DynamicToolsMenu]\nToolsMenuItem3=sievra\n");
  QXCA217 model(bench.ui);
  model.loadSettings(bench.iniPath());
  EXPECT_EQ(values(), DefaultLine);
  // Defaults are filled in entry by entry: item 3 keeps its program while its neighbours, which
  // had no entry, become "unused".
  EXPECT_EQ(tool(3), "sievra");
  EXPECT_EQ(tool(2), "unused");
  EXPECT_EQ(tool(9), "unused");
}

// The number of fields decides how a line is read. With 15, the third value is the reference code,
// 188 here; with 16 or 17 it is OUTCLK and the reference code comes fourth.
TEST_F(ChipSettings, ValuesLineByFieldCount) {
  struct Case {
    const char* line;
    ChipSettingsRecord expected;
  };
  // Each expected record starts from the factory values, so a case states only what differs from
  // them.
  auto make = [](auto&& edit) {
    ChipSettingsRecord r;
    edit(r);
    return r;
  };
  const Case cases[] = {
      // A divider of 0 is out of range.
      {"2 5 1 170 0 1 3 9 2000.0 1 1 1 1 1 0 1 19200", make([](ChipSettingsRecord& r) {
         r.port = 2;
         r.bias = 5;
         r.outclk = 1;
         r.referenceCode = 170;
         r.dividers = {1, 1, 3, 9};
         r.masterClock = 2000.0f;
         r.sound = 1;
         r.vrefEnable = 0;
         r.baud = 19200;
       })},
      // Sixteen fields: the baud rate is not reached.
      {"2 3 4 163 1 2 4 8 1000 1000 500 250 125 1 1 1", make([](ChipSettingsRecord& r) {
         r.port = 2;
         r.sound = 1;
       })},
      // The other models' fifteen fields: no OUTCLK, no baud rate.
      {"1 8 188 1 1 1 1 1000.000000 1000.000000 1000.000000 1000.000000 1000.000000 1 1 1",
       make([](ChipSettingsRecord& r) {
         r.bias = 8;
         r.referenceCode = 188;
         r.dividers = {1, 1, 1, 1};
         r.sound = 1;
       })},
      // Every field out of range takes its factory value; clocks follow master and dividers.
      {"9 3 7 300 2 0 4 64 0.0 1 1 1 1 0 2 1 0", make([](ChipSettingsRecord& r) {
         // Dividers 2 and 4 are in range and stay. The 0 in second place becomes 2 and the 64 in
         // fourth place becomes 8, each the factory value of its own position.
         r.dividers = {2, 2, 4, 8};
       })},
      // Leading fields up to the first that does not convert.
      {"4 2 x 100", make([](ChipSettingsRecord& r) {
         // Reading stops at x, so the 100 after it is not taken as a reference code.
         r.port = 4;
         r.bias = 2;
       })},
      {"", ChipSettingsRecord{}},
  };
  for (const Case& c : cases) {
    ChipSettingsRecord expected = c.expected;
    for (int k = 0; k < 4; ++k) {
      // Clock fields in the line are ignored: the first case lists 1 for each, yet expects 2000 /
      // 3 for its third clock. The division is done in double and then narrowed, to match exactly.
      expected.clocks[k] = static_cast<float>(double{expected.masterClock} / expected.dividers[k]);
    }
    EXPECT_EQ(loadLine(c.line), expected) << c.line;
  }
}

// Codes 0 and 12 replace the bias, while 20 and -1 are out of range. "abc" must leave the 3 alone
// rather than count as 0, which is a valid code.
TEST_F(ChipSettings, OverrideIbiasOnlyWithABiasCode) {
  const struct {
    const char* text;
    int bias;
  } cases[] = {{"12", 12}, {"0", 0}, {"abc", 3}, {"20", 3}, {"-1", 3}};
  for (const auto& c : cases) {
    platform::writeProfileString("Device", "OverrideIBIAS", c.text, bench.iniPath());
    QXCA217 model(bench.ui);
    model.setSettings(ChipSettingsRecord{}, bench.iniPath());
    EXPECT_EQ(partsOf(model).env.settings().bias, c.bias) << c.text;
  }
}

TEST_F(ChipSettings, SetSettingsChecksTheRecord) {
  ChipSettingsRecord record;
  record.port = 0;
  record.dividers = {2, 4, 8, 100};
  record.masterClock = 800.0f;
  record.startDirectory = "/start";
  chip().setSettings(record, bench.iniPath());
  EXPECT_EQ(parts().env.settings().port, 1);
  // The 100 falls back to the fourth factory divider, 8, and the clocks follow from the corrected
  // values: 800 / 8 gives 100.
  EXPECT_EQ(parts().env.settings().dividers, (std::array<std::int32_t, 4>{2, 4, 8, 8}));
  EXPECT_EQ(parts().env.settings().clocks, (std::array<float, 4>{400.0f, 200.0f, 100.0f, 100.0f}));
  EXPECT_EQ(chip().getStartDirectory(), "/start");
  // Here 2 means the second clock, clocks[1]; counted from 0 it would be 100.
  EXPECT_DOUBLE_EQ(parts().env.getClockFrequency(2), 200.0);
}

TEST_F(ChipSettings, CommaDecimalLocale) {
  // Copied into a string because a later setlocale call may overwrite the text returned here.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
      << "the de_DE.UTF-8 locale is missing (scripts/install-deps makes it)";
  const ChipSettingsRecord read = loadLine("1 3 4 163 1 2 4 8 1500.5 1000 500 250 125 0 1 1 9600");
  ChipSettingsRecord record = chip().copyChipState(0);
  record.masterClock = 1500.5f;
  chip().setSettings(record, bench.iniPath());
  parts().env.saveSettings(0);
  const std::string written = values();
  // The locale belongs to the whole process, so it is put back before the checks and does not
  // reach later tests.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(read.masterClock, 1500.5f);
  EXPECT_EQ(written,
            "1 3 4 163 1 2 4 8 1500.500000 1500.500000 750.250000 375.125000 187.562500 0 1 1 "
            "9600");
}

TEST_F(ChipSettings, UnwritableFolderShowsOneBoxForTheLineAndOneForTheMenu) {
  const std::string ini = bench.startDirectory() + "/nowhere/quordata/quor.ini";
  // One answer for each box, queued before the model tries to write.
  bench.sink.answer(platform::AnswerOk);
  bench.sink.answer(platform::AnswerOk);
  QXCA217 model(bench.ui);
  EXPECT_EQ(model.loadSettings(ini), ChipSettingsRecord{});
  ASSERT_EQ(bench.sink.shown().size(), 2u);
  for (const platform::MessageBox& box : bench.sink.shown()) {
    EXPECT_EQ(box.caption, "ERROR");
    EXPECT_EQ(box.text, "Could not write to  " + ini + "  file.");
    EXPECT_TRUE(box.foreground);
    // No canvas yet: no owner.
    EXPECT_EQ(box.owner, platform::MessageOwner::none());
  }
}

// saveSettings(1) writes factory values for the chip fields, so dividers 2 4 8 16 go out as 1 2 4
// 8, but keeps port, sound and baud rate. With 0, as in the locale test, the current master clock
// is written.
TEST_F(ChipSettings, SaveSettingsStoresFactoryChipFields) {
  ChipSettingsRecord record = chip().copyChipState(0);
  record.port = 3;
  record.sound = 1;
  record.baud = 19200;
  record.dividers = {2, 4, 8, 16};
  chip().setSettings(record, bench.iniPath());
  EXPECT_EQ(parts().env.saveSettings(1), 1);
  EXPECT_EQ(values(),
            "3 3 4 163 1 2 4 8 1000.000000 1000.000000 500.000000 250.000000 125.000000 1 1 1 "
            "19200");

  // Below a start directory without quordata/ the write fails with a box on the canvas.
  record.startDirectory = bench.startDirectory() + "/nowhere";
  // The file to write is found from the record's start directory, not from the ini path passed
  // here.
  chip().setSettings(record, bench.iniPath());
  bench.sink.answer(platform::AnswerOk);
  EXPECT_EQ(parts().env.saveSettings(1), 0);
  ASSERT_EQ(bench.sink.shown().size(), 1u);
  EXPECT_EQ(bench.sink.shown()[0].owner, platform::MessageOwner::of(FakeCanvasHost::OwnerToken));
}

TEST_F(ChipSettings, ReplacementKeepsPortSoundBaudAndPaths) {
  ChipSettingsRecord record = chip().copyChipState(0);
  record.port = 5;
  record.sound = 1;
  record.baud = 38400;
  record.referenceCode = 200;
  record.outclk = 2;
  record.dividers = {3, 3, 3, 3};
  chip().setSettings(record, bench.iniPath());
  chip().setPathName("/designs/amp.ckt");

  QXCA217 next(bench.ui);
  // copyChipState(1) carries over port, sound, baud rate and paths; reference code, OUTCLK and
  // dividers return to factory values.
  next.setSettings(chip().copyChipState(1), bench.iniPath());
  ChipSettingsRecord expected;
  expected.port = 5;
  expected.sound = 1;
  expected.baud = 38400;
  expected.startDirectory = bench.startDirectory();
  expected.pathName = "/designs/amp.ckt";
  expected.fileName = "amp.ckt";
  EXPECT_EQ(next.copyChipState(0), expected);
  EXPECT_EQ(next.getPathName(), "/designs/amp.ckt");
  // which 0 gives the current values.
  EXPECT_EQ(chip().copyChipState(0).referenceCode, 200);
}

}  // namespace
}  // namespace quor::testing
