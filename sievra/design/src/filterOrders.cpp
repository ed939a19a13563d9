/*
 * Finds the smallest order of each approximation that meets the requirements, and the block counts
 * that follow from it. Band filters first have one edge moved so that both edge pairs share a
 * geometric centre, since the band transforms can only produce such filters. The adjusted edges
 * are returned with the orders and must be used for the design, or order and selectivity would no
 * longer match.
 */
#include "sievra/design/filterOrders.h"

#include <cmath>

#include "sievra/design/ellipticFunctions.h"

namespace sievra::design {

namespace {

constexpr double OrderSaturation = 1e8;

// Ceilings are taken in double; whatever cannot be an order (infinite, NaN, huge) saturates, which
// keeps the block counts (up to three times the order) inside int.
int toOrder(double ceiling) {
  if (!std::isfinite(ceiling) || ceiling > OrderSaturation)
    return static_cast<int>(OrderSaturation);
  return static_cast<int>(ceiling);
}

double acoshOf(double x) { return std::log(x + std::sqrt(x * x - 1.0)); }

// A first-order section costs 1 block, a second-order all-pole section 2 and one with finite zeros
// 3. Low-pass with zeros and n = 5: 1 + 2 * 3 = 7, which is n + n / 2.
int cabCount(int approximation, int filterType, int n) {
  bool allPole = approximation == Butterworth || approximation == Chebyshev;
  switch (filterType) {
    case BandPass:
      if (allPole) return 2 * n;
      // For an odd order one of the n sections has no finite zeros and saves a block: n = 5 gives
      // 4 * 3 + 2 = 14.
      return n % 2 ? 3 * n - 1 : 3 * n;
    case BandStop:
      return 3 * n;
    default:
      return allPole ? n : n + n / 2;
  }
}

}  // namespace

BandEdges typedEdges(const FilterRequirements& r) {
  return BandEdges{r.cornerLow, r.cornerHigh, r.stopLow, r.stopHigh};
}

FilterOrders computeFilterOrders(const FilterRequirements& r) {
  FilterOrders result;
  BandEdges e = typedEdges(r);
  double ratio = 0.0;
  switch (r.filterType) {
    case LowPass:
      ratio = e.stopLow / e.cornerLow;
      break;
    case HighPass:
      ratio = e.cornerLow / e.stopLow;
      break;
    case BandPass: {
      double p = e.cornerLow * e.cornerHigh;
      // Moves whichever stop edge is looser towards the passband, so the typed limits still hold.
      // Corners 2 and 10 with stops 1 and 30: 20 / 30 is below 1, so the upper stop edge becomes
      // 20 and the ratio 19 / 8.
      if (p / e.stopHigh < e.stopLow)
        e.stopHigh = p / e.stopLow;
      else
        e.stopLow = p / e.stopHigh;
      ratio = (e.stopHigh - e.stopLow) / (e.cornerHigh - e.cornerLow);
      break;
    }
    case BandStop: {
      double p = e.stopLow * e.stopHigh;
      // Here the corners move towards the stopband, again the stricter direction.
      if (p / e.cornerHigh < e.cornerLow)
        e.cornerHigh = p / e.cornerLow;
      else
        e.cornerLow = p / e.cornerHigh;
      ratio = (e.cornerHigh - e.cornerLow) / (e.stopHigh - e.stopLow);
      break;
    }
    default:
      return result;
  }
  // Keeps the logarithms and roots below in range, and the negation catches NaN too.
  if (!(r.rippleDb > 0.0 && r.attenuationDb > r.rippleDb && ratio > 1.0)) return result;

  double ep = std::pow(10.0, 0.1 * r.rippleDb) - 1.0;
  double es = std::pow(10.0, 0.1 * r.attenuationDb) - 1.0;
  double d = es / ep;

  int butterworth = toOrder(std::ceil(std::log10(d) / (2.0 * std::log10(ratio))));
  int chebyshev = toOrder(std::ceil(acoshOf(std::sqrt(d)) / acoshOf(ratio)));
  double k = 1.0 / ratio;
  double kc = std::sqrt(1.0 - k * k);
  double k1 = 1.0 / std::sqrt(d);
  double k1c = std::sqrt(1.0 - k1 * k1);
  int elliptic =
      toOrder(std::ceil(ellipticK(k) * ellipticK(k1c) / (ellipticK(kc) * ellipticK(k1))));

  result.valid = true;
  result.edges = e;
  result.ratio = ratio;
  // The order of this list is the numbering of the approximations. Inverse Chebyshev needs the
  // same order as Chebyshev.
  result.filterOrders = {butterworth, chebyshev, chebyshev, elliptic};
  bool band = r.filterType == BandPass || r.filterType == BandStop;
  for (int a = 0; a < 4; ++a) {
    int n = result.filterOrders[a];
    result.polesTexts[a] = std::to_string(band ? 2 * n : n);
    int cabs = cabCount(a, r.filterType, n);
    result.cabCounts[a] = cabs;
    result.cabsTexts[a] = std::to_string(cabs);
    if (cabs > 20) {
      result.cabsTexts[a] += " +";
      result.multipleChips = true;
    }
  }
  return result;
}

}  // namespace sievra::design
