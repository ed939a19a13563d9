#pragma once
// The elliptic-function routines behind the elliptic order and design. They keep the iteration
// limits and stopping rules the designs were tuned with, so their last digits differ slightly
// from textbook values.

namespace sievra::design {

// The value of pi the filter mathematics uses throughout.
inline constexpr double Pi = 3.1415926535898;

struct JacobiValues {
  double sn = 0.0;
  double cn = 0.0;
  double dn = 0.0;
};

// Complete elliptic integral of the first kind K(k), k the modulus (arithmetic-geometric mean).
double ellipticK(double k);

// Jacobi sn, cn, dn of argument u and modulus k (descending Landen transformation).
JacobiValues jacobiSnCnDn(double u, double k);

// F(arctan x, k') with k' = sqrt(1 - k^2): the inverse of sc with the complementary modulus.
double arcScComplement(double x, double k);

}  // namespace sievra::design
