#pragma once
// Building requirements from typed texts, as the form reads them, and tolerances.

#include <gtest/gtest.h>

#include <cmath>

#include "sievra/design/filterRequirements.h"

namespace sievra::design::testing {

// Ripple, attenuation, corner and stop as typed; low pass unless a type is given.
inline FilterRequirements typed(const char* ripple, const char* attenuation, const char* corner,
                                const char* stop, int type = LowPass,
                                int approximation = Butterworth) {
  FilterRequirements r = defaultRequirements(type);
  r.approximation = approximation;
  r.rippleDb = parseParameter(ripple);
  r.attenuationDb = parseParameter(attenuation);
  r.cornerLow = parseParameter(corner);
  r.stopLow = parseParameter(stop);
  return r;
}

inline FilterRequirements defaults(int type, int approximation = Butterworth) {
  FilterRequirements r = defaultRequirements(type);
  r.approximation = approximation;
  return r;
}

inline void expectRelative(double actual, double expected, double tolerance = 1e-12) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * tolerance) << "expected " << expected;
}

}  // namespace sievra::design::testing
