/*
 * Compares computed filter responses with fixed figures and with phase sums worked out again in
 * the test. Some tests send default requirements through runPipeline and read the result's
 * response arrays. Others allocate a grid first and give evalResponse a hand-built FilterDesign,
 * because a notch can only be put on or between grid points once the grid's omega values exist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "sievra/design/designPipeline.h"
#include "sievra/design/responseArrays.h"
#include "testSupport.h"

namespace sievra::design {
namespace {

using testing::defaults;
using testing::typed;

// Absolute, in the unit of each figure (dB, degrees, ms or V/V); the expected values below are
// written to nine decimals to match.
constexpr double Tol = 1e-9;

TEST(Response, TopDecadeFollowsClockAndEdge) {
  struct Case {
    FilterRequirements r;
    int decade;
  };
  FilterRequirements stop50 = defaults(LowPass);
  stop50.stopLow = 50.0;
  FilterRequirements highPassSmall = defaults(HighPass);
  highPassSmall.cornerLow = parseParameter("0.008");
  highPassSmall.stopLow = parseParameter("0.007");
  // The expected values fit ceil(log10(edge in kHz)) + 1, with the stop frequency as the edge for
  // low pass and the corner for high pass: 2 gives 2, 50 gives 3, 20 gives 3 and 0.008 gives -1.
  // An edge of exactly 0.1 would give 0, so the fourth case depends on the single-precision
  // reading.
  const Case cases[] = {
      {defaults(LowPass), 2},
      {stop50, 3},
      {defaults(HighPass), 3},
      {typed("3", "30", "0.05", "0.1"), 1},  // "0.1" reads a little above 0.1
      {highPassSmall, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(computeTopDecade(c.r), c.decade);

  // A zero edge has no decade. The answer is then empty rather than a number, since -1 is a valid
  // decade.
  FilterRequirements noEdge = defaults(LowPass);
  noEdge.stopLow = 0.0;
  EXPECT_FALSE(computeTopDecade(noEdge));
}

TEST(Response, GridIsMultipliedStepByStep) {
  // Decade 2 spans 0.01 to 100 kHz, so the grid starts at 2 pi * 10 rad/s and holds 4 * 86 + 1 =
  // 345 points. The values are compared exactly because their last digits carry the rounding of
  // repeated multiplication; computing each point directly from its index would change them.
  ResponseArrays a = allocResponseArrays(2, PlotArea{});
  EXPECT_EQ(a.pointsPerDecade, 86);
  ASSERT_EQ(a.pointCount, 345);
  ASSERT_EQ(a.omega.size(), 345u);
  EXPECT_EQ(a.omega[0], 62.831853071796004);
  EXPECT_EQ(a.omega[172], 6283.1853071794922);
  EXPECT_EQ(a.omega[344], 628318.53071793879);
  EXPECT_EQ(a.startOmega, 62.831853071796004);
  EXPECT_EQ(a.floorDb, -100.0);
  EXPECT_EQ(a.decades, 4);
}

TEST(Response, LowPassButterworthDefault) {
  PipelineResult result = runPipeline(defaults(LowPass));
  ASSERT_EQ(result.status, DesignStatus::Ok);
  // Point 172 is two decades above 10 Hz, which is the 1 kHz corner. The loss there is the 3 dB
  // ripple, and 10^(-3/20) = 0.7079. Delay 0 has no earlier point to be differenced with, so it
  // stays zero.
  const ResponseArrays& a = result.response;
  ASSERT_EQ(a.pointCount, 345);
  EXPECT_NEAR(a.amplitudeDb[0], 0.0, Tol);
  EXPECT_NEAR(a.phase[0], -1.853273641, Tol);
  EXPECT_EQ(a.groupDelay[0], 0.0);
  EXPECT_NEAR(a.groupDelay[1], -0.514811869, Tol);
  EXPECT_NEAR(a.amplitudeDb[172], -3.000000000, Tol);
  EXPECT_NEAR(a.amplitude[172], 0.707945784, Tol);
  EXPECT_NEAR(a.phase[172], -224.864711026, Tol);
  EXPECT_NEAR(a.groupDelay[172], -0.800614060, Tol);
  EXPECT_NEAR(a.amplitudeDb[344], -199.979375601, Tol);
  EXPECT_NEAR(a.phase[344], -448.144965260, Tol);
  EXPECT_NEAR(a.minGroupDelay, -0.820807800, Tol);
  EXPECT_EQ(std::min_element(a.groupDelay.begin(), a.groupDelay.end()) - a.groupDelay.begin(), 170);
}

TEST(Response, EllipticPassbandEdgeIsAtTheRipple) {
  PipelineResult lowPass = runPipeline(defaults(LowPass, Elliptic));
  // Point 198 is the first one past the 2 kHz stop frequency: 10^(26/86) = 2.006.
  EXPECT_NEAR(lowPass.response.amplitudeDb[172], -3.0, Tol);
  EXPECT_NEAR(lowPass.response.amplitudeDb[198], -40.572940800, Tol);
  PipelineResult bandPass = runPipeline(defaults(BandPass, Elliptic));
  // Three decades above 10 Hz is 10 kHz, the upper corner of the default band pass.
  EXPECT_NEAR(bandPass.response.amplitudeDb[258], -3.0, Tol);
}

TEST(Response, PassbandGainScalesTheAmplitude) {
  FilterRequirements r = defaults(LowPass);
  r.gainDb = 6.0;
  PipelineResult result = runPipeline(r);
  // The corner lies 3 dB below the passband level, so a gain of 6 dB puts it at +3 dB.
  EXPECT_NEAR(result.response.amplitudeDb[172], 3.0, Tol);
}

// One stage whose numerator is zero at grid point 100: s^2 + omega^2, over a constant.
FilterDesign notchAt(double omega) {
  FilterDesign d;
  d.transformed = true;
  // The same product omega * omega stands in both terms, so at that grid point the real part
  // cancels to exactly zero rather than to a small remainder.
  d.numeratorSections = {{1.0, 0.0, omega * omega}};
  d.denominatorSections = {{0.0, 0.0, omega * omega}};
  return d;
}

TEST(Response, ZeroOnTheGridIsFlooredAndAddsNoPhase) {
  ResponseArrays a = allocResponseArrays(2, PlotArea{});
  evalResponse(a, notchAt(a.omega[100]), 0.0);
  // The floor keeps the logarithm finite: 20 * log10(1e-30) = -600. Below the notch the numerator
  // is positive and real (phase 0), at the notch it has no direction and adds nothing, and above
  // it is negative and real (180 degrees).
  EXPECT_EQ(a.amplitude[100], 1e-30);
  EXPECT_EQ(a.amplitudeDb[100], -600.0);
  EXPECT_EQ(a.phase[100], 0.0);
  EXPECT_EQ(a.phase[99], 0.0);
  EXPECT_NEAR(a.phase[101], 180.0, 1e-12);
}

TEST(Response, PhaseStepOfNinetyDegreesRepeatsThePreviousDelay) {
  ResponseArrays a = allocResponseArrays(2, PlotArea{});
  // A notch between grid points flips its section's phase by 180 degrees in one step; the
  // denominator adds a smooth delay to repeat.
  FilterDesign d = notchAt(std::sqrt(a.omega[100] * a.omega[101]));
  d.denominatorSections[0] = {0.0, 1.0, 10000.0};
  evalResponse(a, d, 0.0);
  // A step of 90 degrees or more counts as a jump, not as delay, so point 101 takes over the delay
  // of point 100. Ordinary differencing resumes at point 102.
  EXPECT_GE(std::fabs(a.phase[101] - a.phase[100]), 90.0);
  EXPECT_LT(a.groupDelay[100], 0.0);
  EXPECT_EQ(a.groupDelay[101], a.groupDelay[100]);
  EXPECT_NE(a.groupDelay[102], a.groupDelay[101]);
}

// The phase is the sum of every section's principal phases, counted without an atan2 per section:
// random sections with zeros, negative and signed-zero coefficients, against that sum taken
// plainly. A turn counted wrong shows as 360 degrees.
TEST(Response, PhaseIsTheSumOfTheSectionsPrincipalPhases) {
  // The fixed seed repeats the same sections on every run, so a reported trial number can be
  // reproduced.
  std::mt19937 random(11);
  auto coefficient = [&random]() {
    switch (random() % 6) {
      case 0:
        return 0.0;
      case 1:
        // The sign of a zero matters: atan2 gives +180 degrees for (+0, negative) and -180 degrees
        // for (-0, negative).
        return -0.0;
      case 2:
        return 1.0;
      case 3:
        return -1.0;
      default:
        return (static_cast<double>(random() % 2001) - 1000.0) * 17.0;
    }
  };
  ResponseArrays a = allocResponseArrays(1, PlotArea{});
  for (int trial = 0; trial < 300; ++trial) {
    FilterDesign d;
    d.gainConstant = 1.0;
    std::size_t sections = 1 + random() % 8;
    for (std::size_t k = 0; k < sections; ++k) {
      d.numeratorSections.push_back({coefficient(), coefficient(), coefficient() * 100.0});
      d.denominatorSections.push_back({coefficient(), coefficient(), coefficient() * 100.0});
    }
    evalResponse(a, d, 0.0);
    for (std::size_t i = 0; i < a.omega.size(); ++i) {
      double w = a.omega[i];
      double sum = 0.0;
      for (std::size_t k = 0; k < sections; ++k) {
        for (int side : {1, -1}) {
          const SectionCoefficients& c =
              side > 0 ? d.numeratorSections[k] : d.denominatorSections[k];
          double re = c.c2 - c.c0 * (w * w);
          double im = c.c1 * w;
          // Denominator sections subtract their phase. A section that evaluates to zero is left
          // out, as its angle has no meaning.
          if (std::sqrt(re * re + im * im) > 0.0) sum += side * std::atan2(im, re);
        }
      }
      ASSERT_NEAR(a.phase[i], sum * 57.295779513082195, 1e-9)
          << "trial " << trial << " point " << i;
    }
  }
}

TEST(Response, FailedChecksLeaveTheGridAndZeros) {
  // A ripple of zero fails the parameter check, yet the grid is still filled in so that the axes
  // can be drawn; amplitudes remain zero and the orders are marked invalid.
  FilterRequirements r = defaults(LowPass);
  r.rippleDb = 0.0;
  PipelineResult result = runPipeline(r);
  EXPECT_EQ(result.status, DesignStatus::OutOfRange);
  EXPECT_EQ(result.statusLine, "INPUT PARAMETER OUT OF RANGE - UNABLE TO PLOT");
  ASSERT_EQ(result.response.pointCount, 345);
  EXPECT_EQ(result.response.omega[344], 628318.53071793879);
  EXPECT_EQ(result.response.amplitude[172], 0.0);
  EXPECT_FALSE(result.orders.valid);
}

}  // namespace
}  // namespace sievra::design
