/*
 * Checks how the chip models read, default and write the Values line of the settings file. The
 * TwinSettings tests run once for each twin on a bench whose construction already performs the
 * first run, and fresh() supplies a second model that reads the file again. The ValuesLine test
 * feeds lines in two layouts, complete, short, long or damaged, to all three models and compares a
 * one-line summary of each result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ini.h"
#include "platform/numbers.h"
#include "twinSupport.h"

namespace quor::testing {
namespace {

// Fifteen words: port, bias, reference code, four dividers, master clock, four clocks, sound, VREF
// and VMR. OUTCLK and baud have no place in this layout.
constexpr const char* TwinLine =
    "1 8 188 1 1 1 1 1000.000000 1000.000000 1000.000000 1000.000000 1000.000000 1 1 1";

class TwinSettings : public ::testing::TestWithParam<int> {
 protected:
  std::string values() {
    return platform::readProfileString("Settings", "Values", "", 256, bench.iniPath());
  }
  // A new model on the same bench, so a test can load a file without the settings the bench's own
  // model already holds.
  std::unique_ptr<ChipModel> fresh() { return twinMaker(GetParam())(bench.ui); }

  ChipBench bench{{}, twinMaker(GetParam())};
};

// Covers the chip's own values only. Port, sound, OUTCLK and baud are left to the callers, because
// they can differ from the defaults when a test carries them over.
void expectChipDefaults(const ChipSettingsRecord& r) {
  EXPECT_EQ(r.bias, 3);
  EXPECT_EQ(r.referenceCode, 188);
  EXPECT_EQ(r.vrefEnable, 1);
  EXPECT_EQ(r.vmrEnable, 1);
  EXPECT_EQ(r.dividers, (std::array<std::int32_t, 4>{1, 1, 1, 1}));
  EXPECT_EQ(r.masterClock, 1000.0f);
  EXPECT_EQ(r.clocks, (std::array<float, 4>{1000.0f, 1000.0f, 1000.0f, 1000.0f}));
}

TEST_P(TwinSettings, FirstRunWritesTheDefaultLineAndStartsFromChipDefaults) {
  EXPECT_EQ(values(), TwinLine);
  // The first run also fills tools menu entries 0 to 9 with a placeholder word.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(platform::readProfileString("DynamicToolsMenu", "ToolsMenuItem" + std::to_string(i),
                                          "", 256, bench.iniPath()),
              "unused");
  }
  const ChipSettingsRecord& s = bench.parts().env.settings();
  // The bias in use is 3 although the line just written says 8, so the two only agree after the
  // file is read again.
  expectChipDefaults(s);
  EXPECT_EQ(s.port, 1);
  EXPECT_EQ(s.sound, 1);
  EXPECT_EQ(s.outclk, 4);
  EXPECT_EQ(s.baud, 9600);

  // Later runs read the line as it stands: word 1 is 8 there.
  EXPECT_EQ(fresh()->loadSettings(bench.iniPath()).bias, 8);
}

TEST_P(TwinSettings, BadFieldsTakeTheChipDefaults) {
  // Each number out of range is replaced alone and reading goes on: port 9 becomes 1, bias 20
  // becomes 3, dividers 0 and 70 become 1, while the dividers 2 and 4 after them are kept.
  platform::writeProfileString("Settings", "Values", "9 20 300 0 70 2 4 -5.0 1 1 1 1 1 2 1",
                               bench.iniPath());
  const ChipSettingsRecord r = fresh()->loadSettings(bench.iniPath());
  EXPECT_EQ(r.port, 1);
  EXPECT_EQ(r.bias, 3);
  EXPECT_EQ(r.referenceCode, 188);
  EXPECT_EQ(r.dividers, (std::array<std::int32_t, 4>{1, 1, 2, 4}));
  EXPECT_EQ(r.masterClock, 1000.0f);
  // The line says 1 for this clock, but the result is the master clock over its divider, 1000 / 4
  // = 250, so the stored clock is not what counts.
  EXPECT_EQ(r.clocks[3], 250.0f);
  EXPECT_EQ(r.vrefEnable, 1);
}

TEST_P(TwinSettings, ChipDefaultsHandOnPortAndSound) {
  ChipModel& chip = bench.chip();
  ChipSettingsRecord r = chip.copyChipState(0);
  r.port = 3;
  r.sound = 0;
  r.dividers = {2, 4, 8, 16};
  r.outclk = 2;
  chip.setSettings(r, bench.iniPath());
  // Argument 1 asks for the defaults with port, sound and OUTCLK carried over; argument 0 gives
  // the current settings. The dividers read back below prove that asking for defaults does not
  // change the current ones.
  const ChipSettingsRecord kept = chip.copyChipState(1);
  expectChipDefaults(kept);
  EXPECT_EQ(kept.port, 3);
  EXPECT_EQ(kept.sound, 0);
  EXPECT_EQ(kept.outclk, 2);
  EXPECT_EQ(chip.copyChipState(0).dividers, (std::array<std::int32_t, 4>{2, 4, 8, 16}));

  // Saving with 1 writes the defaults, not the current dividers 2, 4, 8 and 16. Port 3 and sound 0
  // survive in the line; OUTCLK 2 is not written.
  ASSERT_EQ(partsOf(chip).env.saveSettings(1), 1);
  EXPECT_EQ(values(),
            "3 3 188 1 1 1 1 1000.000000 1000.000000 1000.000000 1000.000000 1000.000000 0 1 1");
}

TEST_P(TwinSettings, UnwritableIniGivesTwoBoxesNamingTheStartDirectory) {
  const std::string ini = bench.startDirectory() + "/nowhere/quordata/quor.ini";
  // Both answers must be queued before the load, which shows two boxes.
  bench.sink.answer(platform::AnswerOk);
  bench.sink.answer(platform::AnswerOk);
  const ChipSettingsRecord r = fresh()->loadSettings(ini);
  expectChipDefaults(r);
  EXPECT_EQ(r.port, 1);
  EXPECT_EQ(r.sound, 1);
  ASSERT_EQ(bench.sink.shown().size(), 2u);
  for (const platform::MessageBox& box : bench.sink.shown()) {
    // The directory in the text is the ini path without its /quordata/quor.ini ending, followed by
    // a space.
    EXPECT_EQ(box.text, "Could not write to  " + bench.startDirectory() +
                            "/nowhere /quordata/quor.ini file.");
    EXPECT_EQ(box.caption, "ERROR");
  }
}

INSTANTIATE_TEST_SUITE_P(Models, TwinSettings, ::testing::Values(2, 3));

// Port, bias, OUTCLK, reference, dividers, master clock, sound, VREF, VMR, baud.
std::string summary(const ChipSettingsRecord& r) {
  // The four clocks are not part of the text, so the table below does not check them.
  return platform::formatNumber("%d %d %d %d %d/%d/%d/%d %g %d %d %d %d", r.port, r.bias, r.outclk,
                                r.referenceCode, r.dividers[0], r.dividers[1], r.dividers[2],
                                r.dividers[3], static_cast<double>(r.masterClock), r.sound,
                                r.vrefEnable, r.vmrEnable, r.baud);
}

TEST(ValuesLine, IsReadInTheLayoutOfTheChipModel) {
  const std::string twin = "2 5 188 2 2 2 2 500.0 250.0 250.0 250.0 250.0 0 1 0";
  // Seventeen words: OUTCLK comes third, before the reference code, and baud is added at the end.
  const std::string first = "3 6 2 150 1 2 4 8 2000.0 2000.0 1000.0 500.0 250.0 0 0 1 19200";
  const std::string twinRead = "2 5 4 188 2/2/2/2 500 0 1 0 9600";
  const std::string firstRead = "3 6 2 150 1/2/4/8 2000 0 0 1 19200";
  struct Case {
    const char* name;
    int model;  // 1 the first, 2 and 3 the twins
    std::string line;
    std::string read;
  };
  // Missing words take the defaults of the model that reads: dividers 1/1/1/1 and sound 1 on a
  // twin, 1/2/4/8 and 0 on the first model. Words past the layout's end are ignored. Length alone
  // does not settle the layout, since both long lines have 18 words and are read differently. An
  // unreadable word ends the reading, so the 2 after x is not taken.
  const std::vector<Case> cases{
      {"twins' line", 2, twin, twinRead},
      {"short twins' line", 2, "1 3 188 2 2 2 2 500.0 250.0 250.0 250.0 250.0 1 1",
       "1 3 4 188 2/2/2/2 500 1 1 1 9600"},
      {"very short twins' line", 3, "2 5 200", "2 5 4 200 1/1/1/1 1000 1 1 1 9600"},
      {"long twins' line", 3, twin + " 7 7 7", twinRead},
      {"a bad field stops a short line", 3, "2 5 188 x 2", "2 5 4 188 1/1/1/1 1000 1 1 1 9600"},
      // quor.ini is shared: the first model's full line keeps its meaning on the twins.
      {"first model's line on a twin", 2, first, firstRead},
      {"first model's line", 1, first, firstRead},
      {"short first model's line", 1, "2 5 1 200", "2 5 1 200 1/2/4/8 1000 0 1 1 9600"},
      {"first model's line without baud", 1, first.substr(0, first.rfind(' ')),
       "3 6 2 150 1/2/4/8 2000 0 0 1 9600"},
      {"long first model's line", 1, first + " 7", firstRead},
      {"twins' line on the first model", 1, twin, twinRead},
  };
  ChipBench bench;
  const std::string ini = bench.startDirectory() + "/values.ini";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::writeProfileString("Settings", "Values", c.line, ini);
    // A new model for each case, so nothing read from one line can fill a gap in the next.
    std::unique_ptr<ChipModel> model =
        c.model == 1 ? std::make_unique<QXCA217>(bench.ui) : twinMaker(c.model)(bench.ui);
    EXPECT_EQ(summary(model->loadSettings(ini)), c.read);
  }
}

}  // namespace
}  // namespace quor::testing
