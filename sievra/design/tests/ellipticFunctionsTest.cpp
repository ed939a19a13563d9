/*
 * Tests the elliptic integral and the Jacobi functions against reference values, against limits
 * where they turn into circular functions, and against the identities that tie sn, cn and dn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sievra/design/ellipticFunctions.h"
#include "testSupport.h"

namespace sievra::design {
namespace {

using testing::expectRelative;

TEST(EllipticFunctions, KnownValues) {
  expectRelative(ellipticK(0.5), 1.6857503548125961, 1e-13);
  expectRelative(jacobiSnCnDn(0.5, 0.5).sn, 0.47508293602853646, 1e-13);
  expectRelative(arcScComplement(1.0, 0.5), 0.85122374907118536, 1e-13);
}

TEST(EllipticFunctions, ArcScWithUnitModulusIsTheArcTangent) {
  for (double x : {0.1, 1.0, 10.0}) expectRelative(arcScComplement(x, 1.0), std::atan(x), 1e-13);
}

TEST(EllipticFunctions, JacobiValuesAreConsistent) {
  JacobiValues v = jacobiSnCnDn(0.7, 0.8);
  EXPECT_NEAR(v.sn * v.sn + v.cn * v.cn, 1.0, 1e-15);
  // 0.64 is 0.8 squared: dn^2 + k^2 sn^2 = 1 holds here because the second argument is the modulus
  // k, not its square.
  EXPECT_NEAR(v.dn * v.dn + 0.64 * v.sn * v.sn, 1.0, 1e-15);
  // sn reaches 1 at the quarter period
  EXPECT_NEAR(jacobiSnCnDn(ellipticK(0.8), 0.8).sn, 1.0, 1e-12);
  // modulus 0 is the circular sine
  EXPECT_NEAR(jacobiSnCnDn(0.3, 0.0).sn, std::sin(0.3), 1e-15);
}

}  // namespace
}  // namespace sievra::design
