#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sievra/design/designPipeline.h"
#include "sievra/design/responseArrays.h"
#include "testSupport.h"

namespace sievra::design {
namespace {

using testing::defaults;
using testing::typed;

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
  const Case cases[] = {
      {defaults(LowPass), 2},
      {stop50, 3},
      {defaults(HighPass), 3},
      {typed("3", "30", "0.05", "0.1"), 1},  // "0.1" reads a little above 0.1
      {highPassSmall, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(computeTopDecade(c.r), c.decade);

  FilterRequirements noEdge = defaults(LowPass);
  noEdge.stopLow = 0.0;
  EXPECT_FALSE(computeTopDecade(noEdge));
}

TEST(Response, GridIsMultipliedStepByStep) {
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
  EXPECT_NEAR(lowPass.response.amplitudeDb[172], -3.0, Tol);
  EXPECT_NEAR(lowPass.response.amplitudeDb[198], -40.572940800, Tol);
  PipelineResult bandPass = runPipeline(defaults(BandPass, Elliptic));
  EXPECT_NEAR(bandPass.response.amplitudeDb[258], -3.0, Tol);
}

TEST(Response, PassbandGainScalesTheAmplitude) {
  FilterRequirements r = defaults(LowPass);
  r.gainDb = 6.0;
  PipelineResult result = runPipeline(r);
  EXPECT_NEAR(result.response.amplitudeDb[172], 3.0, Tol);
}

// One stage whose numerator is zero at grid point 100: s^2 + omega^2, over a constant.
FilterDesign notchAt(double omega) {
  FilterDesign d;
  d.transformed = true;
  d.numeratorSections = {{1.0, 0.0, omega * omega}};
  d.denominatorSections = {{0.0, 0.0, omega * omega}};
  return d;
}

TEST(Response, ZeroOnTheGridIsFlooredAndAddsNoPhase) {
  ResponseArrays a = allocResponseArrays(2, PlotArea{});
  evalResponse(a, notchAt(a.omega[100]), 0.0);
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
  EXPECT_GE(std::fabs(a.phase[101] - a.phase[100]), 90.0);
  EXPECT_LT(a.groupDelay[100], 0.0);
  EXPECT_EQ(a.groupDelay[101], a.groupDelay[100]);
  EXPECT_NE(a.groupDelay[102], a.groupDelay[101]);
}

TEST(Response, FailedChecksLeaveTheGridAndZeros) {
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
