/*
 * Checks the helpers the macros share: clamping a parameter in its record, wording ranges and
 * result lines, and turning gains and values into integer codes. The clamping tests fill a
 * TransferDataImpl, call getParameterInRange and then read the value, flag and range text back
 * from the same record. The other helpers take plain numbers, so their tests are tables of inputs
 * with exact expected outputs, chosen around the points where a unit, a rounding or a limit
 * changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <utility>

#include "macros/macroHelpers.h"
#include "transferDataImpl.h"

namespace ravelin {
namespace {

// One clamping case. The expected value is checked twice, as the function's result and as what the
// record holds afterwards; adjusted is 1 only where the value was moved to a bound.
struct RangeCase {
  const char* name;
  double value;
  double min;
  double max;
  double expected;
  int adjusted;
};

// Test names and failure messages show the case by its name, not its bytes.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class RavelinParameterInRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RavelinParameterInRange, ClampsOutsideTheTolerance) {
  const RangeCase& c = GetParam();
  TransferDataImpl record;
  record.setParameter(2, c.value);
  record.setAdjusted(2);  // a flag left from an earlier call must not survive
  double v = getParameterInRange(record, 2, c.min, c.max, false);
  EXPECT_EQ(v, c.expected);
  EXPECT_EQ(record.getParameter(2), c.expected);
  EXPECT_EQ(record.getAdjusted(2), c.adjusted);
  // With false as the last argument no range text is written, even when the value is clamped.
  EXPECT_STREQ(record.getRangeText(2), "");
}

// The tolerance is relative to the bound: at 20 it is 20 * 0.0001 = 0.002, so 20.0019 stays as
// given and 20.0021 becomes 20. At a bound of 0 it shrinks to nothing, so even -1e-9 is moved.
INSTANTIATE_TEST_SUITE_P(
    Cases, RavelinParameterInRange,
    ::testing::Values(RangeCase{"Inside", 25, -45, 105, 25, 0},
                      RangeCase{"AboveMax", 200, -45, 105, 105, 1},
                      RangeCase{"BelowMin", -50, -45, 105, -45, 1},
                      RangeCase{"BelowSmallMin", 0.001, 0.004, 20, 0.004, 1},
                      // Within the relative tolerance of 0.0001: kept as given.
                      RangeCase{"WithinToleranceOfMin", 0.0039999996, 0.004, 20, 0.0039999996, 0},
                      RangeCase{"WithinToleranceOfMax", 20.0019, 0.004, 20, 20.0019, 0},
                      RangeCase{"JustPastTolerance", 20.0021, 0.004, 20, 20, 1},
                      // A zero bound has no tolerance.
                      RangeCase{"BelowZeroBound", -1e-9, 0, 255, 0, 1}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

TEST(RavelinParameterInRangeText, ShowsTheRangeWithDecimalsByMagnitude) {
  TransferDataImpl record;
  record.setParameter(0, 5);
  // Each bound gets its own number of decimals, more for smaller numbers: 100 has none, 8.0 one,
  // 0.50 two, 0.050 three and 0.0040 four. The sign counts in the comparison, so -45 is treated as
  // small and gets four. Every call replaces the text of the one before.
  getParameterInRange(record, 0, 8.0, 100, true);
  EXPECT_STREQ(record.getRangeText(0), "8.0 to 100");
  getParameterInRange(record, 0, 0.004, 0.05, true);
  EXPECT_STREQ(record.getRangeText(0), "0.0040 to 0.050");
  getParameterInRange(record, 0, -45, 0.5, true);
  EXPECT_STREQ(record.getRangeText(0), "-45.0000 to 0.50");
  getParameterInRange(record, 0, 0, 250, true);
  EXPECT_STREQ(record.getRangeText(0), "0.0000 to 250");
  getParameterInRange(record, 0, -1, 0.05, true);
  EXPECT_STREQ(record.getRangeText(0), "-1.0000 to 0.050");
}

TEST(RavelinParameterInRangeText, NaNIsFlaggedAndLeftAsItIs) {
  TransferDataImpl record;
  record.setParameter(1, std::numeric_limits<double>::quiet_NaN());
  // NaN fails every comparison with a bound, so clamping alone would let it through unmarked. It
  // is flagged instead, and no range text is written although it was asked for.
  double v = getParameterInRange(record, 1, 0.004, 20, true);
  EXPECT_TRUE(std::isnan(v));
  EXPECT_TRUE(std::isnan(record.getParameter(1)));
  EXPECT_EQ(record.getAdjusted(1), 1);
  EXPECT_STREQ(record.getRangeText(1), "");
}

TEST(RavelinMaxClockFrequency, PicksTheUnitByMagnitude) {
  // The argument is a time in seconds and the frequency its reciprocal: 4e-6 gives 250.00 kHz.
  // Zero and negative times give 10.00 GHz, which avoids a division by zero.
  EXPECT_EQ(formatMaxClockFrequency(1e-6), "Max. Clock Freq.:  1.00 MHz");
  EXPECT_EQ(formatMaxClockFrequency(0), "Max. Clock Freq.:  10.00 GHz");
  EXPECT_EQ(formatMaxClockFrequency(-1), "Max. Clock Freq.:  10.00 GHz");
  EXPECT_EQ(formatMaxClockFrequency(0.004), "Max. Clock Freq.:  250.00 Hz");
  EXPECT_EQ(formatMaxClockFrequency(1e-3), "Max. Clock Freq.:  1.00 kHz");
  EXPECT_EQ(formatMaxClockFrequency(4e-6), "Max. Clock Freq.:  250.00 kHz");
  EXPECT_EQ(formatMaxClockFrequency(5e-10), "Max. Clock Freq.:  2.00 GHz");
}

TEST(RavelinGainRatio, NearestRatioWithTheLargestDenominator) {
  struct Case {
    double gain;
    int e;
    int n;
  };
  // 0.5 is first met at 128/255 and then exactly at 127/254; gains below 1/255 or above 20 are
  // moved to those bounds, and the sign does not matter.
  const Case cases[] = {{0.5, 127, 254}, {3.3, 231, 70}, {0.001, 1, 255},  {1, 255, 255},
                        {2, 254, 127},   {20, 255, 13},  {-0.4, 102, 255}, {100, 255, 13}};
  for (const Case& c : cases) {
    GainRatio ratio = quantizeGainRatio(c.gain);
    EXPECT_EQ(ratio.numerator, c.e) << c.gain;
    EXPECT_EQ(ratio.denominator, c.n) << c.gain;
    // The returned gain is the quotient of the two codes and not the gain passed in; the same
    // division on both sides makes exact equality valid.
    EXPECT_EQ(ratio.gain, static_cast<double>(c.e) / c.n) << c.gain;
  }
}

TEST(RavelinInputVoltageRange, SpanShrinksWithTheGain) {
  // The half span is 2.5 V divided by the magnitude of the gain, and gains below 1 do not widen
  // it. Small spans change to mV: gain 25 shows 0.10 V, gain 50 shows 50 mV.
  const std::pair<double, const char*> cases[] = {{1, "Input Voltage Range:  -2.50 to 2.50 V"},
                                                  {0.5, "Input Voltage Range:  -2.50 to 2.50 V"},
                                                  {2, "Input Voltage Range:  -1.25 to 1.25 V"},
                                                  {25, "Input Voltage Range:  -0.10 to 0.10 V"},
                                                  {50, "Input Voltage Range:  -50 to 50 mV"},
                                                  {500, "Input Voltage Range:  -5.0 to 5.0 mV"},
                                                  {5000, "Input Voltage Range:  -0.50 to 0.50 mV"},
                                                  {-2, "Input Voltage Range:  -1.25 to 1.25 V"}};
  for (const auto& [gain, text] : cases) EXPECT_EQ(formatInputVoltageRange(gain, ""), text) << gain;
  // A non-empty second argument is placed after the word Input, which tells the inputs of a
  // two-input macro apart.
  EXPECT_EQ(formatInputVoltageRange(2, "1"), "Input 1 Voltage Range:  -1.25 to 1.25 V");
}

TEST(RavelinCodes, RoundHalfUpIntoOneTo255) {
  // The result stays within 1 to 255: 0 and -3 give 1, and 1e9 gives 255. Halves go up, so 254.49
  // gives 254 but 254.5 gives 255.
  const std::pair<double, int> cases[] = {{0, 1},        {0.49, 1},    {0.5, 1},   {1.5, 2},
                                          {254.49, 254}, {254.5, 255}, {1e9, 255}, {-3, 1}};
  for (const auto& [value, code] : cases) EXPECT_EQ(limitCode(value), code) << value;
}

}  // namespace
}  // namespace ravelin
