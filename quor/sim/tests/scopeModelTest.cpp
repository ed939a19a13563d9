// The oscilloscope's numbers: read-out formats, the time axis and its ranges, channel scaling,
// trace points and the cursor read-outs.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "quor/sim/scope/ScopeModel.h"

namespace quor::scope {
namespace {

// Checks the numbers behind the oscilloscope without drawing anything. The tests fill a ScopeModel
// with samples, set a time index, scroll position or channel setting, and then call
// recomputeTimeAxis, recomputeScales or recomputeChannel. After that they read back texts, ranges,
// trace points and cursor values. The order matters, since the limits of the time axis follow from
// the length of the record. Times are in milliseconds, so a sample step of 0.0005 is half a
// microsecond.
struct FormatCase {
  bool time;
  double value;
  const char* text;
};

const FormatCase kFormats[] = {
    {true, 0.25, " 250.000 us"}, {true, 0.5, "   0.500 ms"},  {true, 499.9, " 499.900 ms"},
    {true, 500.0, "   0.500 s"}, {false, -0.4, "-400.00 mV"}, {false, 0.5, "   0.50  V"},
    {false, -0.5, "  -0.50  V"}, {false, 0.0, "   0.00 mV"},
};

void expectFormats() {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.time ? formatScopeTime(c.value) : formatScopeVolts(c.value), c.text);
  }
}

TEST(ScopeModel, FormatsTimesAndVoltsWhateverTheLocale) {
  expectFormats();
  // A null locale only asks for the current name. It is copied into a string because later
  // setlocale calls may overwrite the returned buffer.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // German writes a decimal comma, so a formatter that followed the locale would now give
  // "250,000" and fail the same table.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the de_DE.UTF-8 locale is missing (scripts/install-deps makes it)";
  SCOPED_TRACE("de_DE.UTF-8");
  expectFormats();
  // The locale belongs to the whole process, so it is put back for the tests that run after this
  // one.
  std::setlocale(LC_ALL, previous.c_str());
}

TEST(ScopeModel, TablesKeepTheirLabels) {
  // The blanks are part of the labels: each of these four is six characters wide.
  EXPECT_STREQ(kVoltsPerDivision.front().label, "  1 mV");
  EXPECT_STREQ(kVoltsPerDivision.back().label, "2.0 V ");
  EXPECT_STREQ(kTimePerDivision.front().label, "0.5 us");
  EXPECT_STREQ(kTimePerDivision.back().label, "1.0 s ");
}

// Records at a 5e-7 s step (0.0005 ms).
ScopeModel withRecord(int samples, int timeIndex = 3) {
  ScopeModel model;
  model.setSampleStep(0.0005);
  for (int i = 0; i < samples; ++i) model.addScopeSample(1, std::sin(i * 0.01));
  // The index is set after the samples are in and before the axis is recomputed, which is where it
  // is clamped to what the record allows.
  model.setTimeIndex(timeIndex);
  model.recomputeTimeAxis();
  return model;
}

TEST(ScopeModel, TimePerDivisionMaximumFollowsTheRecord) {
  struct Case {
    double endMs;
    int maximum;
  };
  // 0.1 x 0.1 rounds above 0.01, so a 0.1 ms record reaches index 5, not 4.
  for (Case c : {Case{2.0, 8}, Case{0.1, 5}, Case{0.005, 0}, Case{0.0, 0}, Case{20000.0, 19}}) {
    // The maximum is the first time per division that is at least a tenth of the record. For 2 ms
    // that is 0.2 ms, index 8. A record of 20000 ms would need 2 s, so it stops at the last entry,
    // 1 s.
    SCOPED_TRACE(c.endMs);
    EXPECT_EQ(timePerDivisionMaximum(c.endMs), c.maximum);
  }
  ScopeModel empty = withRecord(0);
  EXPECT_EQ(empty.timeIndexMaximum(), 0);
  EXPECT_EQ(empty.scrollMaximum(), 0);
}

TEST(ScopeModel, ScrollRangeAndClampedTimeIndex) {
  ScopeModel model = withRecord(4000);  // 2 ms at index 3 ("  5 us")
  EXPECT_EQ(model.timeIndexMaximum(), 8);
  // 2 ms at 0.005 ms a division are 400 divisions, so the last one that can start the display is
  // 399.
  EXPECT_EQ(model.scrollMaximum(), 399);
  EXPECT_EQ(model.startText(), "   0.000 us");
  EXPECT_EQ(model.endText(), "  50.000 us");

  model.setScrollPosition(1000);
  EXPECT_EQ(model.scrollPosition(), 399);
  EXPECT_EQ(model.startText(), "   1.995 ms");

  // The old start, 1.995 ms, is 9.975 divisions of 0.2 ms, which gives position 9.
  model.setTimeIndex(8);
  model.recomputeTimeAxis();
  EXPECT_EQ(model.timeIndex(), 8);
  // The start snaps to whole divisions of the new time per division.
  EXPECT_EQ(model.scrollPosition(), 9);

  // The shorter record pulls both settings back: index 8 drops to 5, and at 0.02 ms a division the
  // record has 5 divisions, so position 9 drops to 4.
  model.clearTraces();
  for (int i = 0; i < 200; ++i) model.addScopeSample(1, 0.0);  // 0.1 ms
  model.recomputeTimeAxis();
  EXPECT_EQ(model.timeIndexMaximum(), 5);
  EXPECT_EQ(model.timeIndex(), 5);
  EXPECT_EQ(model.scrollMaximum(), 4);
  EXPECT_EQ(model.scrollPosition(), 4);
}

TEST(ScopeModel, ChannelScaleAndGridFollowTheDisplay) {
  ScopeModel model;
  EXPECT_EQ(model.horizontalDivision(), 40);
  EXPECT_EQ(model.verticalDivision(), 40);
  model.channel(1).position = 14;
  model.recomputeChannel(1);
  EXPECT_NEAR(model.trace(1).origin, 0.5, 1e-9);
  // The origin is a fraction of the height: 14 units of 11.4285714 pixels are 160 of the 320
  // pixels, hence 0.5. That is why it survives the resize below.
  EXPECT_NEAR(model.positionUnit(), 11.4285714, 1e-7);
  EXPECT_DOUBLE_EQ(model.trace(1).scale, 40.0);

  model.setDisplaySize(801, 641);
  model.recomputeScales();
  EXPECT_EQ(model.horizontalDivision(), 80);
  EXPECT_EQ(model.verticalDivision(), 80);
  EXPECT_NEAR(model.trace(1).origin, 0.5, 1e-9);
}

TEST(ScopeModel, TracePointsOnePerColumnWithData) {
  ScopeModel model;
  for (int i = 0; i < 300; ++i) model.addScopeSample(1, 1.0);
  model.recomputeScales();
  model.recomputeTimeAxis();
  // Index 3: 0.005 ms a division, 0.000125 ms a pixel, four pixels a sample: 1200 columns
  // of data, more than the 401 of the display.
  std::vector<ScopePoint> points = model.tracePoints(1);
  ASSERT_EQ(points.size(), 401u);
  // The zero line lies at row 160 and 1 V is 40 pixels; rows count downwards, so 160 - 40 = 120.
  for (const ScopePoint& p : points) EXPECT_EQ(p.y, 120);

  // A shorter record (0.05 ms, still index 3) stops at its last sample.
  model.clearTraces();
  for (int i = 0; i < 100; ++i) model.addScopeSample(1, 1.0);
  model.recomputeTimeAxis();
  EXPECT_EQ(model.timeIndex(), 3);
  EXPECT_EQ(model.tracePoints(1).size(), 400u);
}

TEST(ScopeModel, HugeAndMissingSamplesAreClamped) {
  ScopeModel model;
  model.addScopeSample(1, std::numeric_limits<double>::infinity());
  model.addScopeSample(1, -std::numeric_limits<double>::infinity());
  model.addScopeSample(1, std::numeric_limits<double>::quiet_NaN());
  // Finite, but scaled to pixels it is far beyond the range of an int, so it has to be clamped
  // before the conversion.
  model.addScopeSample(1, 1e30);
  for (int i = 4; i < 100; ++i) model.addScopeSample(1, 0.0);
  model.recomputeScales();
  model.recomputeTimeAxis();
  std::vector<ScopePoint> points = model.tracePoints(1);
  ASSERT_EQ(points.size(), 400u);
  // Rows are held between -321 and 642, one display height above the picture and twice the height
  // below its top. At four columns a sample, points 0, 4, 8 and 12 belong to the four odd samples.
  EXPECT_EQ(points[0].y, -321);
  EXPECT_EQ(points[4].y, 642);
  EXPECT_EQ(points[8].y, 160);  // NaN counts as 0 V
  EXPECT_EQ(points[12].y, -321);
}

TEST(ScopeModel, NoPointsWhenAPixelSpansTheWholeRecord) {
  ScopeModel model;
  for (int i = 0; i < 4; ++i) model.addScopeSample(1, 1.0);
  model.setSampleStep(0.0000001);  // 1250 samples a pixel
  model.recomputeTimeAxis();
  EXPECT_TRUE(model.tracePoints(1).empty());
  EXPECT_TRUE(model.tracePoints(2).empty());  // no samples at all
}

TEST(ScopeModel, CursorReadOuts) {
  ScopeModel model;
  for (int i = 0; i < 100; ++i) model.addScopeSample(1, -0.4);
  model.channel(1).pressed = true;
  model.recomputeTimeAxis();
  // At 0.000125 ms a pixel, column 100 is 0.0125 ms, and at four pixels a sample it reads sample
  // 25.
  model.cursorColumn = 100;
  EXPECT_EQ(model.timeReadout(), "");  // Cursor off
  EXPECT_EQ(model.channelReadout(1), "");
  model.cursor = true;
  EXPECT_EQ(model.timeReadout(), "  12.500 us");
  EXPECT_EQ(model.channelReadout(1), "-400.00 mV");
  EXPECT_EQ(model.channelReadout(2), "");  // released
  model.cursorColumn = 400;                // sample 100, beyond the data
  EXPECT_EQ(model.channelReadout(1), "");
}

TEST(ScopeModel, SamplesOutsideTheChannelsAreRefused) {
  ScopeModel model;
  EXPECT_EQ(model.addScopeSample(5, 1.0), 0);
  EXPECT_EQ(model.addScopeSample(-1, 1.0), 0);
  EXPECT_EQ(model.addScopeSample(4, 1.0), 1);
  EXPECT_EQ(model.addScopeSample(0, 1.0), 1);
  // The refused channel 5 was not folded into channel 4, which holds just its own sample.
  EXPECT_EQ(model.trace(4).samples.size(), 1u);
}

}  // namespace
}  // namespace quor::scope
