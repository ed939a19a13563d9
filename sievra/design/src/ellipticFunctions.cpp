/*
 * Evaluates the elliptic integral and Jacobi functions the order formula and the elliptic design
 * rest on, each by arithmetic-geometric mean iteration. The argument k is the modulus, not its
 * square. In arcScComplement it is the complementary modulus: with k = 1 the result is plain
 * atan(x).
 */
#include "sievra/design/ellipticFunctions.h"

#include <array>
#include <cmath>

namespace sievra::design {

namespace {
constexpr int MaxSteps = 100;
constexpr double Tolerance = 1e-15;
}  // namespace

double ellipticK(double k) {
  double a = 1.0;
  double b = std::sqrt(1.0 - k * k);
  for (int i = 1; i <= MaxSteps; ++i) {
    // For k = 0 both means start at 1, the first pass ends the loop and the result is Pi / 2.
    double c = (a - b) / 2.0;
    double nextB = std::sqrt(a * b);
    a = (a + b) / 2.0;
    b = nextB;
    if (c < Tolerance) break;
  }
  return Pi / (2.0 * a);
}

JacobiValues jacobiSnCnDn(double u, double k) {
  double m = k * k;
  std::array<double, MaxSteps + 1> a{};
  std::array<double, MaxSteps + 1> c{};
  a[0] = 1.0;
  c[0] = k;
  double b = std::sqrt(1.0 - m);
  int last = MaxSteps - 1;  // what a run without convergence ends on
  for (int i = 1; i <= MaxSteps; ++i) {
    a[i] = (a[i - 1] + b) / 2.0;
    c[i] = (a[i - 1] - b) / 2.0;
    b = std::sqrt(a[i - 1] * b);
    if (c[i] < Tolerance) {
      last = i;
      break;
    }
  }
  double phi = std::pow(2.0, last) * a[last] * u;
  // Walks the stored means backwards, halving the angle at each level until it is the amplitude of
  // u.
  for (int i = last; i >= 1; --i) phi = (phi + std::asin(c[i] * std::sin(phi) / a[i])) / 2.0;
  JacobiValues values;
  values.sn = std::sin(phi);
  values.cn = std::cos(phi);
  values.dn = std::sqrt(1.0 - m * values.sn * values.sn);
  return values;
}

double arcScComplement(double x, double k) {
  double a = 1.0;
  double b = k;
  double t = 1.0 / x;
  double q = 0.0;
  for (int i = 0; i < MaxSteps; ++i) {
    double ab = a * b;
    a = a + b;
    double g = std::sqrt(ab);
    b = 2.0 * g;
    t = t - ab / t;
    // Keeps the next pass from dividing by zero.
    if (t == 0.0) t = g * 1e-15;
    if (std::fabs(a - b) < a * 1e-15) break;
    q = 2.0 * q;
    if (t < 0.0) q += 1.0;
  }
  if (t < 0.0) q += 1.0;
  return (std::atan(a / t) + q * Pi) / a;
}

}  // namespace sievra::design
