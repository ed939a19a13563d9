/*
 * Builds the normalised low-pass prototype of an approximation as a list of sections c0 s^2 + c1 s
 * + c2, numerator and denominator side by side, and then has transformPrototype turn it into the
 * requested filter. An odd order puts its single first-order section at index 0, and both the
 * transforms and the stage mapping depend on that place. Each design function scales its sections
 * and gainConstant together, so the gain at zero frequency is 1, or the bottom of the ripple for
 * even Chebyshev and elliptic orders.
 */
#include "sievra/design/filterDesign.h"

#include <cmath>

#include "sievra/design/ellipticFunctions.h"

namespace sievra::design {

namespace {

FilterDesign emptyDesign(int approximation, int n) {
  FilterDesign design;
  design.approximation = approximation;
  design.order = n;
  std::size_t sections = static_cast<std::size_t>((n + 1) / 2);
  design.numeratorSections.reserve(sections);
  design.denominatorSections.reserve(sections);
  return design;
}

void addSection(FilterDesign& design, SectionCoefficients numerator,
                SectionCoefficients denominator) {
  design.numeratorSections.push_back(numerator);
  design.denominatorSections.push_back(denominator);
}

// Squared ripple factor for a loss in dB: 3.01 dB gives about 1, 10 dB gives 9.
double powerRatio(double db) { return std::pow(10.0, 0.1 * db) - 1.0; }

}  // namespace

FilterDesign designButterworth(int n, double rippleDb) {
  FilterDesign design = emptyDesign(Butterworth, n);
  double epsilon = std::sqrt(powerRatio(rippleDb));
  // Pole radius that puts the loss at 1 rad/s at exactly rippleDb; a ripple factor of 1 gives the
  // unit circle.
  double rho = std::pow(epsilon, -1.0 / n);
  design.gainConstant = 1.0;
  if (n % 2) addSection(design, {0.0, 0.0, rho}, {0.0, 1.0, rho});
  for (int j = 0; j < n / 2; ++j) {
    // Angles lie in the left half plane, so sigma is negative and -2 sigma positive. For n = 2 and
    // rho = 1 the angle is 135 degrees and the denominator becomes s^2 + 1.414 s + 1.
    double theta = (n + 2 * j + 1) * Pi / (2.0 * n);
    double sigma = rho * std::cos(theta);
    double omega = rho * std::sin(theta);
    double square = sigma * sigma + omega * omega;
    addSection(design, {0.0, 0.0, square}, {1.0, -2.0 * sigma, square});
  }
  return design;
}

FilterDesign designChebyshev(int n, double rippleDb) {
  FilterDesign design = emptyDesign(Chebyshev, n);
  double x = 1.0 / std::sqrt(powerRatio(rippleDb));
  // The logarithm is asinh(x) written out; sinh and cosh of alpha are the half axes of the ellipse
  // the poles lie on.
  double alpha = std::log(x + std::sqrt(x * x + 1.0)) / n;
  double sinhAlpha = std::sinh(alpha);
  double coshAlpha = std::cosh(alpha);
  if (n % 2) {
    design.gainConstant = 1.0;
    addSection(design, {0.0, 0.0, sinhAlpha}, {0.0, 1.0, sinhAlpha});
  } else {
    // An even order starts at the bottom of the ripple at zero frequency: 1 dB gives a constant of
    // 0.891.
    design.gainConstant = std::pow(10.0, -0.05 * rippleDb);
  }
  for (int j = 0; j < n / 2; ++j) {
    double theta = (2 * j + 1) * Pi / (2.0 * n);
    double sigma = -sinhAlpha * std::sin(theta);
    double omega = coshAlpha * std::cos(theta);
    double square = sigma * sigma + omega * omega;
    addSection(design, {0.0, 0.0, square}, {1.0, -2.0 * sigma, square});
  }
  return design;
}

FilterDesign designInverseChebyshev(int n, double attenuationDb) {
  FilterDesign design = emptyDesign(InverseChebyshev, n);
  // Takes the stopband attenuation, not the ripple, because this prototype has its stopband edge
  // at 1 rad/s.
  double e = std::sqrt(powerRatio(attenuationDb));
  double alpha = std::log(e + std::sqrt(e * e + 1.0)) / n;
  double sinhAlpha = std::sinh(alpha);
  double coshAlpha = std::cosh(alpha);
  design.gainConstant = 1.0;
  if (n % 2) addSection(design, {0.0, 0.0, 1.0 / sinhAlpha}, {0.0, 1.0, 1.0 / sinhAlpha});
  for (int j = 0; j < n / 2; ++j) {
    double theta = (2 * j + 1) * Pi / (2.0 * n);
    double sigmaPrime = -sinhAlpha * std::sin(theta);
    double omegaPrime = coshAlpha * std::cos(theta);
    double d = sigmaPrime * sigmaPrime + omegaPrime * omegaPrime;
    // The poles are the reciprocals of Chebyshev poles, hence the division by the squared
    // magnitude.
    double sigma = sigmaPrime / d;
    double omega = -omegaPrime / d;
    // The cosine cannot be zero: 2j + 1 stays below n, so theta stays below 90 degrees. The middle
    // angle of an odd order belongs to the first-order section, which has no finite zero.
    double zero = 1.0 / std::cos(theta);
    double zeroSquare = zero * zero;
    double square = sigma * sigma + omega * omega;
    addSection(design, {1.0, 0.0, zeroSquare}, {1.0, -2.0 * sigma, square});
    // The section's gain at zero frequency is zeroSquare / square; multiplying by the inverse
    // brings the total back to 1.
    design.gainConstant = design.gainConstant * square / zeroSquare;
  }
  return design;
}

// Solves the degree equation for the modulus k1 that order n reaches with selectivity k. The
// attenuation therefore follows from the rounded-up order and is not passed to designElliptic.
double ellipticStopModulus(int n, double k) {
  double bigK = ellipticK(k);
  double k1 = std::pow(k, n);
  for (int i = 1; i <= n / 2; ++i) {
    double sn = jacobiSnCnDn((2 * i - 1) * bigK / n, k).sn;
    k1 = k1 * (sn * sn * sn * sn);
  }
  return k1;
}

FilterDesign designElliptic(int n, double rippleDb, double k) {
  FilterDesign design = emptyDesign(Elliptic, n);
  double epsilon = std::sqrt(powerRatio(rippleDb));
  double bigK = ellipticK(k);
  double k1 = ellipticStopModulus(n, k);
  double bigK1 = ellipticK(k1);
  double u0 = (bigK / (n * bigK1)) * arcScComplement(1.0 / epsilon, k1);
  // The pole shift u0 is evaluated with the complementary modulus, while the loop below uses k
  // itself.
  JacobiValues v0 = jacobiSnCnDn(u0, std::sqrt(1.0 - k * k));
  double s0 = v0.sn;
  double c0 = v0.cn;
  double d0 = v0.dn;
  if (n % 2) {
    design.gainConstant = 1.0;
    double sigma0 = s0 * c0 / (1.0 - s0 * s0);
    addSection(design, {0.0, 0.0, sigma0}, {0.0, 1.0, sigma0});
  } else {
    design.gainConstant = std::pow(10.0, -0.05 * rippleDb);
  }
  for (int i = 0; i < n / 2; ++i) {
    // Even multiples of K / n for odd orders, odd ones for even orders: n = 3 gives m = 2, n = 4
    // gives 1 and 3.
    int m = (n % 2) + 1 + 2 * i;
    JacobiValues v = jacobiSnCnDn(m * bigK / n, k);
    double d = 1.0 - s0 * s0 * v.dn * v.dn;
    double sigma = -(s0 * c0 * v.cn * v.dn) / d;
    double omega = v.sn * d0 / d;
    double zero = 1.0 / (k * v.sn);
    double zeroSquare = zero * zero;
    double square = sigma * sigma + omega * omega;
    addSection(design, {1.0, 0.0, zeroSquare}, {1.0, -2.0 * sigma, square});
    design.gainConstant = design.gainConstant * square / zeroSquare;
  }
  return design;
}

// The reciprocal of the ratio in computeFilterOrders, and it must be fed the same adjusted edges.
// An unknown type gives 0, which designPrototype turns away.
double ellipticSelectivity(int filterType, const BandEdges& e) {
  switch (filterType) {
    case LowPass:
      return e.cornerLow / e.stopLow;
    case HighPass:
      return e.stopLow / e.cornerLow;
    case BandPass:
      return (e.cornerHigh - e.cornerLow) / (e.stopHigh - e.stopLow);
    case BandStop:
      return (e.stopHigh - e.stopLow) / (e.cornerHigh - e.cornerLow);
    default:
      return 0.0;
  }
}

std::optional<FilterDesign> designPrototype(int approximation, const FilterRequirements& r,
                                            const FilterOrders& orders) {
  if (!orders.valid || approximation < Butterworth || approximation > Elliptic) return std::nullopt;
  int n = orders.filterOrders[approximation];
  if (n < 1 || orderAboveCap(n)) return std::nullopt;
  FilterDesign design;
  switch (approximation) {
    case Butterworth:
      design = designButterworth(n, r.rippleDb);
      break;
    case Chebyshev:
      design = designChebyshev(n, r.rippleDb);
      break;
    case InverseChebyshev:
      design = designInverseChebyshev(n, r.attenuationDb);
      break;
    case Elliptic: {
      double k = ellipticSelectivity(r.filterType, orders.edges);
      // Written as a negation so that NaN is refused as well; k = 1 would make ellipticK divide by
      // zero.
      if (!(k > 0.0 && k < 1.0)) return std::nullopt;
      design = designElliptic(n, r.rippleDb, k);
      break;
    }
  }
  return design;
}

std::optional<FilterDesign> designFilter(int approximation, const FilterRequirements& r,
                                         const FilterOrders& orders) {
  std::optional<FilterDesign> design = designPrototype(approximation, r, orders);
  if (design) transformPrototype(*design, r.filterType, orders.edges);
  return design;
}

}  // namespace sievra::design
