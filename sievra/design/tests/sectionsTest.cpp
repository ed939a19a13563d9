/*
 * Checks the first- and second-order sections and the gain constant that filter design produces.
 * Most tests pass requirements through computeFilterOrders and hand the resulting orders to
 * designFilter, which returns nothing when the approximation cannot be designed. The DC test calls
 * the prototype designers directly. A section's c0, c1 and c2 multiply s^2, s and 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "sievra/design/filterDesign.h"
#include "testSupport.h"

namespace sievra::design {
namespace {

using testing::defaults;
using testing::expectRelative;

// A missing design is reported here but the test goes on with an empty one, because a function
// that returns a value cannot use ASSERT. Callers that index sections check the count first.
FilterDesign designed(const FilterRequirements& r) {
  std::optional<FilterDesign> design = designFilter(r.approximation, r, computeFilterOrders(r));
  EXPECT_TRUE(design);
  return design.value_or(FilterDesign{});
}

// The tolerance is relative, so an expected 0 allows no deviation at all.
void expectSection(const SectionCoefficients& actual, const SectionCoefficients& expected) {
  expectRelative(actual.c0, expected.c0);
  expectRelative(actual.c1, expected.c1);
  expectRelative(actual.c2, expected.c2);
}

TEST(Sections, LowPassButterworthDefault) {
  FilterDesign d = designed(defaults(LowPass));
  // Order 5 gives one first-order section and two pole pairs. Their frequency, 6286.17 rad/s, is a
  // little above 2 pi * 1000 because a 3 dB ripple is slightly less than the half-power loss of
  // 3.0103 dB.
  EXPECT_EQ(d.order, 5);
  EXPECT_EQ(d.gainConstant, 1.0);
  ASSERT_EQ(d.numeratorSections.size(), 3u);
  ASSERT_EQ(d.denominatorSections.size(), 3u);
  expectSection(d.numeratorSections[0], {0, 0, 6286.169864959289});
  expectSection(d.denominatorSections[0], {0, 1, 6286.169864959289});
  expectSection(d.numeratorSections[1], {0, 0, 39515931.571122289});
  expectSection(d.denominatorSections[1], {1, 3885.0666356002275, 39515931.571122289});
  expectSection(d.numeratorSections[2], {0, 0, 39515931.571122289});
  expectSection(d.denominatorSections[2], {1, 10171.236500559509, 39515931.571122289});
}

TEST(Sections, HighPassAndBandStopNumerators) {
  FilterDesign highPass = designed(defaults(HighPass));
  ASSERT_EQ(highPass.numeratorSections.size(), 3u);
  expectSection(highPass.numeratorSections[0], {0, 1, 0});
  expectSection(highPass.numeratorSections[1], {1, 0, 0});
  expectSection(highPass.numeratorSections[2], {1, 0, 0});
  EXPECT_DOUBLE_EQ(highPass.gainConstant, 1.0);

  FilterDesign bandStop = designed(defaults(BandStop));
  EXPECT_EQ(bandStop.order, 8);
  ASSERT_EQ(bandStop.numeratorSections.size(), 4u);
  // Each section has its zeros at the band centre: 789568352 = (2 pi)^2 * 2 kHz * 10 kHz, with the
  // frequencies in Hz.
  for (const SectionCoefficients& s : bandStop.numeratorSections)
    expectSection(s, {1, 0, 789568352.08715224});
}

TEST(Sections, BandPassChebyshevHasNSectionsOfOrderTwoN) {
  FilterDesign d = designed(defaults(BandPass, Chebyshev));
  EXPECT_EQ(d.order, 6);
  ASSERT_EQ(d.numeratorSections.size(), 3u);
  ASSERT_EQ(d.denominatorSections.size(), 3u);
  // The numerator equals the denominator's middle term, so this section's gain is exactly 1 at the
  // band centre.
  expectSection(d.numeratorSections[0], {0, 15010.288840265699, 0});
  expectSection(d.denominatorSections[0], {1, 15010.288840265699, 789568352.08715224});
  for (const SectionCoefficients& s : d.numeratorSections) {
    EXPECT_EQ(s.c0, 0.0);
    EXPECT_EQ(s.c2, 0.0);
  }
}

TEST(Sections, EllipticUsesTheReachedDiscrimination) {
  // With a 3 dB ripple this modulus stands for about 40.3 dB of stop-band loss, more than the 30
  // dB asked for, because the order is rounded up to 3.
  expectRelative(ellipticStopModulus(3, 0.5), 0.0096373703725803946);
  FilterDesign d = designed(defaults(LowPass, Elliptic));
  EXPECT_EQ(d.order, 3);
  expectRelative(d.gainConstant, 0.16743823084374884);
}

// Every prototype has its designed loss at DC: 1 for odd orders, the ripple level for even
// Chebyshev and Elliptic orders.
TEST(Sections, DirectCurrentGainOfThePrototypes) {
  auto dcGain = [](const FilterDesign& d) {
    double gain = d.gainConstant;
    // At s = 0 only the constant terms remain, so the gain is the constant times the product of
    // the c2 ratios.
    for (std::size_t k = 0; k < d.numeratorSections.size(); ++k)
      gain *= d.numeratorSections[k].c2 / d.denominatorSections[k].c2;
    return gain;
  };
  double ripple = std::pow(10.0, -0.05 * 1.0);
  for (int n : {4, 5}) {
    EXPECT_NEAR(dcGain(designButterworth(n, 1.0)), 1.0, 1e-14);
    EXPECT_NEAR(dcGain(designChebyshev(n, 1.0)), n % 2 ? 1.0 : ripple, 1e-14);
    EXPECT_NEAR(dcGain(designInverseChebyshev(n, 40.0)), 1.0, 1e-14);
    EXPECT_NEAR(dcGain(designElliptic(n, 1.0, 0.5)), n % 2 ? 1.0 : ripple, 1e-14);
  }
}

TEST(Sections, NothingIsDesignedForBesselOrAboveTheCap) {
  FilterRequirements bessel = defaults(LowPass, Bessel);
  EXPECT_FALSE(designFilter(Bessel, bessel, computeFilterOrders(bessel)));
  // Butterworth needs ln(99999 / 0.12202) / (2 ln 1.25) = 30.5, rounded up to 31, which is over
  // the cap. The cap applies to the chosen approximation alone, so the same orders still allow an
  // elliptic design.
  FilterRequirements steep = testing::typed("0.5", "50", "1", "1.25");
  FilterOrders orders = computeFilterOrders(steep);
  EXPECT_EQ(orders.filterOrders[0], 31);
  EXPECT_FALSE(designFilter(Butterworth, steep, orders));
  EXPECT_TRUE(designFilter(Elliptic, steep, orders));
}

}  // namespace
}  // namespace sievra::design
