#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "macros/macroHelpers.h"
#include "transferDataImpl.h"

namespace ravelin {
namespace {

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
  EXPECT_STREQ(record.getRangeText(2), "");
}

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
  getParameterInRange(record, 0, 8.0, 100, true);
  EXPECT_STREQ(record.getRangeText(0), "8.0 to 100");
  getParameterInRange(record, 0, 0.004, 0.05, true);
  EXPECT_STREQ(record.getRangeText(0), "0.0040 to 0.050");
  getParameterInRange(record, 0, -45, 0.5, true);
  EXPECT_STREQ(record.getRangeText(0), "-45.0000 to 0.50");
  getParameterInRange(record, 0, 0, 250, true);
  EXPECT_STREQ(record.getRangeText(0), "0.0000 to 250");
}

TEST(RavelinParameterInRangeText, NaNIsFlaggedAndLeftAsItIs) {
  TransferDataImpl record;
  record.setParameter(1, std::numeric_limits<double>::quiet_NaN());
  double v = getParameterInRange(record, 1, 0.004, 20, true);
  EXPECT_TRUE(std::isnan(v));
  EXPECT_TRUE(std::isnan(record.getParameter(1)));
  EXPECT_EQ(record.getAdjusted(1), 1);
  EXPECT_STREQ(record.getRangeText(1), "");
}

TEST(RavelinMaxClockFrequency, PicksTheUnitByMagnitude) {
  EXPECT_EQ(formatMaxClockFrequency(1e-6), "Max. Clock Freq.:  1.00 MHz");
  EXPECT_EQ(formatMaxClockFrequency(0), "Max. Clock Freq.:  10.00 GHz");
  EXPECT_EQ(formatMaxClockFrequency(-1), "Max. Clock Freq.:  10.00 GHz");
  EXPECT_EQ(formatMaxClockFrequency(0.004), "Max. Clock Freq.:  250.00 Hz");
  EXPECT_EQ(formatMaxClockFrequency(1e-3), "Max. Clock Freq.:  1.00 kHz");
  EXPECT_EQ(formatMaxClockFrequency(4e-6), "Max. Clock Freq.:  250.00 kHz");
  EXPECT_EQ(formatMaxClockFrequency(5e-10), "Max. Clock Freq.:  2.00 GHz");
}

}  // namespace
}  // namespace ravelin
