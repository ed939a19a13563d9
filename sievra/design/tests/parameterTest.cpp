/*
 * Tests the two steps between typed text and a design: parseParameter makes a number or NaN of a
 * text, and checkParameters judges a whole set of requirements. The check answers with a status
 * and the fields concerned. Ranges come first and are all reported together; the comparisons
 * between pairs of fields run only once every range holds. Most tests start from a type's
 * defaults, which pass, and change just what should fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sievra/design/filterRequirements.h"
#include "testSupport.h"

namespace sievra::design {
namespace {

using F = ParameterField;

TEST(ParseParameter, ReadsInSinglePrecisionThenWidens) {
  struct Case {
    const char* text;
    double value;
  };
  // Reading stops at the first character that does not fit: 5abc and 5e give 5, and 0x10 gives the
  // 0 before the x. The long decimals are the nearest floats widened to double, so they compare
  // exactly.
  for (const Case& c : {Case{"0.1", 0.10000000149011612}, Case{" +4", 4.0}, Case{"-4", -4.0},
                        Case{"5abc", 5.0}, Case{"5e", 5.0}, Case{"0x10", 0.0}, Case{"\t3.5", 3.5},
                        Case{"999.99994", 999.9999389648438}}) {
    EXPECT_EQ(parseParameter(c.text), c.value) << c.text;
  }
}

TEST(ParseParameter, RefusesWhatIsNoFiniteNumber) {
  for (const char* text :
       {"", "   ", "abc", "+-4", "-+4", "+", "nan", "inf", "-inf", "1e40", "1e-50", "+ 4"}) {
    // NaN is the sign of refusal and equals nothing, itself included, hence isnan. 1e40 and 1e-50
    // are well-formed but overflow and underflow single precision.
    EXPECT_TRUE(std::isnan(parseParameter(text))) << '"' << text << '"';
  }
}

// Changes the defaults of a type through `set` and checks the result. A plain function pointer
// means that the lambdas passed in cannot capture anything.
ParameterCheck checkWith(void (*set)(FilterRequirements&), int type = LowPass) {
  FilterRequirements r = defaultRequirements(type);
  set(r);
  return checkParameters(r);
}

TEST(CheckParameters, DefaultsOfEveryTypePass) {
  // Relies on the four types being consecutive integers from LowPass to BandStop.
  for (int type = LowPass; type <= BandStop; ++type) {
    ParameterCheck check = checkParameters(defaultRequirements(type));
    EXPECT_EQ(check.status, CheckStatus::Ok) << type;
    EXPECT_TRUE(check.fields.empty());
  }
}

// Every limit a field's label shows is accepted when typed as it stands, although the text is
// read in single precision (0.01 arrives as 0.0099999998); a text just outside is refused.
TEST(CheckParameters, AdvertisedLimitsTypedAsTheyStandAreInRange) {
  struct Case {
    const char* text;
    F field;
    bool inRange;
  };
  for (const Case& c :
       {Case{"0.01", F::Ripple, true}, Case{"0.0099", F::Ripple, false},
        Case{"9.99", F::Ripple, true}, Case{"9.991", F::Ripple, false}, Case{"0", F::Ripple, false},
        Case{"0.007", F::CornerLow, true}, Case{"0.0069", F::CornerLow, false},
        Case{"1000", F::StopHigh, true}, Case{"1000.1", F::StopHigh, false},
        Case{"-10", F::Gain, true}, Case{"10", F::Gain, true}, Case{"10.01", F::Gain, false},
        Case{"5.0", F::Attenuation, true}, Case{"4.99", F::Attenuation, false},
        Case{"80", F::Attenuation, true}, Case{"abc", F::Gain, false}}) {
    FilterRequirements r = defaultRequirements(BandPass);
    double value = parseParameter(c.text);
    switch (c.field) {
      case F::Ripple:
        r.rippleDb = value;
        break;
      case F::Gain:
        r.gainDb = value;
        break;
      case F::Attenuation:
        r.attenuationDb = value;
        break;
      case F::CornerLow:
        r.cornerLow = value;
        break;
      // Stands for StopHigh, the one field of the cases without a label of its own.
      default:
        r.stopHigh = value;
        break;
    }
    ParameterCheck check = checkParameters(r);
    if (c.inRange) {
      // A value in range may still conflict with the default of its partner, as a lower corner of
      // 0.007 does with the stop beneath it, so only OutOfRange is ruled out.
      EXPECT_NE(check.status, CheckStatus::OutOfRange) << c.text;
    } else {
      EXPECT_EQ(check.status, CheckStatus::OutOfRange) << c.text;
      EXPECT_EQ(check.fields, std::vector<F>{c.field}) << c.text;
    }
  }
}

TEST(CheckParameters, RangesAreAllReportedAndPairTestsWaitForThem) {
  FilterRequirements r = defaultRequirements(LowPass);
  r.rippleDb = 0.0;      // also makes the attenuation pair fail, which must not be reported
  r.cornerLow = 2000.0;  // and a corner above the stop
  // NaN is what a refused text arrives as; it has to count as out of range.
  r.gainDb = std::nan("");
  ParameterCheck check = checkParameters(r);
  EXPECT_EQ(check.status, CheckStatus::OutOfRange);
  // The fields come in the check's own order, not in the order they were set: Gain leads although
  // it was changed last.
  EXPECT_EQ(check.fields, (std::vector<F>{F::Gain, F::Ripple, F::CornerLow}));
}

TEST(CheckParameters, PairTestsAreStrictAndNameBothFields) {
  struct Case {
    int type;
    void (*set)(FilterRequirements&);
    std::vector<F> fields;
  };
  // Each value stays within its own range, so that only the pair tests can fail. Equal values
  // already conflict: 5.0 is allowed both as ripple and as attenuation, but not as both at once.
  const Case cases[] = {
      {LowPass,
       [](FilterRequirements& r) { r.attenuationDb = r.rippleDb = 5.0; },
       {F::Ripple, F::Attenuation}},
      {LowPass, [](FilterRequirements& r) { r.stopLow = r.cornerLow; }, {F::CornerLow, F::StopLow}},
      // design arrangement: the high-pass corner must lie above its stop
      {HighPass,
       [](FilterRequirements& r) { r.stopLow = r.cornerLow; },
       {F::CornerLow, F::StopLow}},
      {BandPass,
       [](FilterRequirements& r) { r.stopHigh = r.cornerHigh; },
       {F::CornerHigh, F::StopHigh}},
      {BandPass,
       [](FilterRequirements& r) {
         r.cornerLow = 12.0;  // above the upper corner, inside the stops
       },
       {F::CornerLow, F::CornerHigh}},
      // the last band test is skipped once another pair failed
      {BandPass,
       [](FilterRequirements& r) {
         // The corners are crossed as in the case before, yet only the ripple pair is expected, 9
         // against 6.
         r.cornerLow = 12.0;
         r.rippleDb = 9.0;
         r.attenuationDb = 6.0;
       },
       {F::Ripple, F::Attenuation}},
      {BandStop,
       [](FilterRequirements& r) { r.stopLow = r.cornerLow; },
       {F::CornerLow, F::StopLow}},
      {BandStop,
       [](FilterRequirements& r) {
         r.stopLow = 12.0;
         r.stopHigh = 11.0;
       },
       {F::StopLow, F::StopHigh}},
      {BandStop,
       [](FilterRequirements& r) {
         r.stopLow = 0.5;  // below the lower corner, and both band tests fail
         r.stopHigh = 30.0;
       },
       {F::CornerLow, F::StopLow, F::CornerHigh, F::StopHigh}},
  };
  for (const Case& c : cases) {
    ParameterCheck check = checkWith(c.set, c.type);
    EXPECT_EQ(check.status, CheckStatus::Conflict) << c.type;
    // Compares the order as well: the pair of losses leads, then the lower edges, then the upper
    // ones.
    EXPECT_EQ(check.fields, c.fields) << c.type;
  }
}

TEST(CheckParameters, RefusesUnknownTypeApproximationAndClock) {
  FilterRequirements r;
  r.filterType = 4;
  r.approximation = 5;
  // A clock of 0 would leave computeTopDecade with the logarithm of 0. All three refusals are
  // expected together, as with the ranges.
  r.clockHz = 0.0;
  ParameterCheck check = checkParameters(r);
  EXPECT_EQ(check.status, CheckStatus::OutOfRange);
  EXPECT_EQ(check.fields, (std::vector<F>{F::Type, F::Approximation, F::Clock}));
}

}  // namespace
}  // namespace sievra::design
