/*
 * Follows requirements from the computed orders through the realisability pass to a finished
 * design, and compares each step with fixed numbers and texts. computeFilterOrders fills one slot
 * per approximation, Butterworth first and Elliptic last; showRealizability takes that result and
 * gives the texts with their marks and a legend. runPipeline goes on with the chosen approximation
 * alone, so the other slots may hold orders that could not be designed. Input without a meaningful
 * order comes back as not valid.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "sievra/design/designPipeline.h"
#include "sievra/design/filterOrders.h"
#include "testSupport.h"

namespace sievra::design {
namespace {

using testing::defaults;
using testing::typed;

// The trailing spaces matter: where both legends apply, this one comes first and the next follows
// it directly.
const std::string Multiple = "+ = Multiple FPAAs required!    ";
const std::string Rejected = "** = Filter cannot be realized!";

struct OrderCase {
  const char* name;
  FilterRequirements requirements;
  std::array<int, 4> orders;
  std::array<std::string, 4> cabs;  // after the realisability pass
  // Can name the + although no text shows one: at order 31 the Butterworth entry has become **,
  // yet both legends are expected.
  std::string legend;
};

TEST(FilterOrders, OrdersCabsAndLegends) {
  // The first case by the Butterworth formula: log10((10^4 - 1) / (10^0.1 - 1)) / (2 log10 2) =
  // 7.62, rounded up to 8.
  const OrderCase cases[] = {
      {"1/40 r 2", typed("1", "40", "1", "2"), {8, 5, 5, 4}, {"8", "5", "7", "6"}, ""},
      {"0.5/60 r 1.5", typed("0.5", "60", "1", "1.5"), {20, 9, 9, 6}, {"20", "9", "13", "9"}, ""},
      {"1/40 r 1.3",
       typed("1", "40", "1", "1.3"),
       {21, 8, 8, 5},
       {"21 +", "8", "12", "7"},
       Multiple},
      {"low-pass defaults", defaults(LowPass), {5, 4, 4, 3}, {"5", "4", "6", "4"}, ""},
      {"high-pass defaults", defaults(HighPass), {5, 4, 4, 3}, {"5", "4", "6", "4"}, ""},
      {"band-pass defaults", defaults(BandPass), {4, 3, 3, 3}, {"8", "6", "8", "8"}, ""},
      {"band-stop defaults", defaults(BandStop), {4, 3, 3, 3}, {"12", "**", "9", "**"}, Rejected},
      {"order 30",
       typed("0.1", "40", "1", "1.25"),
       {30, 11, 11, 6},
       {"30 +", "11", "16", "9"},
       Multiple},
      {"order 31",
       typed("0.5", "50", "1", "1.25"),
       {31, 11, 11, 6},
       {"**", "11", "16", "9"},
       Multiple + Rejected},
      {"adjacent floats",
       typed("3", "30", "999.99994", "1000"),
       {56619037, 11875, 11875, 19},
       {"**", "**", "**", "**"},
       Multiple + Rejected},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    FilterOrders orders = computeFilterOrders(c.requirements);
    // ASSERT leaves the whole test function, so an invalid case also ends the cases after it.
    ASSERT_TRUE(orders.valid);
    EXPECT_EQ(orders.filterOrders, c.orders);
    Realizability pass = showRealizability(c.requirements, orders);
    EXPECT_EQ(pass.cabsTexts, c.cabs);
    EXPECT_EQ(pass.legend, c.legend);
  }
}

TEST(FilterOrders, PolesAndCabsBeforeThePass) {
  FilterOrders bandPass = computeFilterOrders(defaults(BandPass));
  // A band-pass has two poles for each order of its low-pass prototype: orders 4, 3, 3, 3 give 8,
  // 6, 6, 6.
  EXPECT_EQ(bandPass.polesTexts, (std::array<std::string, 4>{"8", "6", "6", "6"}));
  FilterOrders bandStop = computeFilterOrders(defaults(BandStop));
  EXPECT_EQ(bandStop.cabsTexts, (std::array<std::string, 4>{"12", "9", "9", "9"}));
  // Elliptic needs 28 blocks before the pass rejects it.
  FilterOrders adjacent = computeFilterOrders(typed("3", "30", "999.99994", "1000"));
  EXPECT_EQ(adjacent.cabsTexts[3], "28 +");
  EXPECT_TRUE(adjacent.multipleChips);
}

TEST(FilterOrders, ChosenApproximationAboveTheCapIsNotDesigned) {
  // The Butterworth order here is 31, one above the cap; the requirements further down give
  // exactly 30, which is still designed.
  PipelineResult butterworth = runPipeline(typed("0.5", "50", "1", "1.25"));
  EXPECT_EQ(butterworth.status, DesignStatus::OrderAboveCap);
  EXPECT_EQ(butterworth.statusLine, "FILTER ORDER ABOVE 30 - UNABLE TO PLOT");
  EXPECT_FALSE(butterworth.design);
  EXPECT_TRUE(butterworth.ipmoduleTable.empty());

  PipelineResult order30 = runPipeline(typed("0.1", "40", "1", "1.25"));
  EXPECT_EQ(order30.status, DesignStatus::Ok);
  EXPECT_EQ(order30.design->order, 30);
}

TEST(FilterOrders, RejectedEllipticIsStillPlotted) {
  // The cap looks at the chosen approximation only: elliptic has order 19 and is designed, while
  // Butterworth would need 56619037. The ** in the block text does not stop the plot.
  FilterRequirements r = typed("3", "30", "999.99994", "1000", LowPass, Elliptic);
  PipelineResult elliptic = runPipeline(r);
  EXPECT_EQ(elliptic.status, DesignStatus::Ok);
  ASSERT_TRUE(elliptic.design);
  EXPECT_EQ(elliptic.design->order, 19);
  EXPECT_EQ(elliptic.cabsTexts[3], "**");
  // The first-order stage lands far above what the module reaches.
  ASSERT_FALSE(elliptic.stages.stages.empty());
  const Stage& firstOrder = elliptic.stages.stages[0];
  EXPECT_EQ(moduleName(firstOrder.module), "F09");
  EXPECT_NEAR(firstOrder.fo, 284.0, 1.0);
  EXPECT_TRUE(firstOrder.foMarked);
  EXPECT_FALSE(firstOrder.gainMarked);
  // Without a design the response stays at 0 dB throughout, as the Bessel test shows, so a nonzero
  // value means it was evaluated.
  EXPECT_NE(elliptic.response.amplitudeDb[0], 0.0);

  r.approximation = Butterworth;
  EXPECT_EQ(runPipeline(r).status, DesignStatus::OrderAboveCap);
}

TEST(FilterOrders, SymmetricBandEdgesMoveOnlyForTheDesign) {
  FilterRequirements bandPass = defaults(BandPass);
  bandPass.rippleDb = parseParameter("0.5");
  bandPass.attenuationDb = 45.0;
  bandPass.stopLow = 1.5;
  FilterOrders orders = computeFilterOrders(bandPass);
  // The upper stop moves in until the band is geometrically symmetric: 20 / 1.5 = 13.33, where 20
  // is the square of the centre, 4.47.
  EXPECT_EQ(orders.edges.stopHigh, 13.333333333333334);
  EXPECT_EQ(orders.edges.stopLow, 1.5);
  EXPECT_EQ(orders.filterOrders, (std::array<int, 4>{16, 8, 8, 5}));
  // The moved edge lives in the result's edges; the caller's requirements keep what was typed.
  EXPECT_EQ(bandPass.stopHigh, 20.0);

  FilterRequirements bandStop = defaults(BandStop);
  bandStop.rippleDb = 1.0;
  bandStop.attenuationDb = 40.0;
  bandStop.cornerLow = 2.0;
  bandStop.cornerHigh = 40.0;
  bandStop.stopLow = 3.0;
  bandStop.stopHigh = 10.0;
  orders = computeFilterOrders(bandStop);
  // For a band-stop the corner moves instead: the stops give 3 * 10 = 30, and 30 / 2 = 15 replaces
  // 40.
  EXPECT_EQ(orders.edges.cornerHigh, 15.0);
  EXPECT_EQ(orders.edges.cornerLow, 2.0);
  EXPECT_EQ(orders.filterOrders, (std::array<int, 4>{9, 5, 5, 4}));
}

// Each input breaks the order formula: no ripple makes the divisor 10^0 - 1 = 0, equal losses
// leave log 1 = 0 above the fraction, and equal edges leave it below.
TEST(FilterOrders, TheMathsRefusesWhatHasNoOrder) {
  FilterRequirements zeroRipple = defaults(LowPass);
  zeroRipple.rippleDb = 0.0;
  EXPECT_FALSE(computeFilterOrders(zeroRipple).valid);
  FilterRequirements equalLoss = defaults(LowPass);
  equalLoss.attenuationDb = equalLoss.rippleDb;
  EXPECT_FALSE(computeFilterOrders(equalLoss).valid);
  FilterRequirements noTransition = defaults(LowPass);
  noTransition.stopLow = noTransition.cornerLow;
  EXPECT_FALSE(computeFilterOrders(noTransition).valid);
}

TEST(FilterOrders, BesselIsJudgedButNotDesigned) {
  PipelineResult result = runPipeline(defaults(LowPass, Bessel));
  EXPECT_EQ(result.status, DesignStatus::NotDesigned);
  EXPECT_EQ(result.cabsTexts, (std::array<std::string, 4>{"5", "4", "6", "4"}));
  EXPECT_FALSE(result.design);
  // 4 decades of 86 points plus the closing one. The arrays are laid out even without a design,
  // starting at 10 * 2 pi.
  ASSERT_EQ(result.response.pointCount, 345);
  EXPECT_EQ(result.response.omega[0], 62.831853071796004);
  for (double db : result.response.amplitudeDb) EXPECT_EQ(db, 0.0);
}

}  // namespace
}  // namespace sievra::design
