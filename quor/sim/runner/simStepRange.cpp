/*
 * Turns times into a whole first step and count, range-checked as doubles because converting an
 * oversized double to int is undefined; a zero step gives infinity or NaN and so nothing.
 */
#include "quor/sim/simStepRange.h"

#include <climits>
#include <cmath>

namespace quor {

std::optional<SimStepRange> simStepRange(double start, double stop, double step) {
  const double index = std::trunc(start / step + 0.5);
  const double count = std::trunc((stop - start) / step + 0.5);
  const auto fits = [](double v) { return std::isfinite(v) && v >= INT_MIN && v <= INT_MAX; };
  if (!fits(index) || !fits(count) || !fits(index + count)) return std::nullopt;
  return SimStepRange{static_cast<int>(index), static_cast<int>(count)};
}

}  // namespace quor
