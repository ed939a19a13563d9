/*
 * Formats a double as text with fewer decimals the larger its magnitude.
 */
#include "quor/model/circuit/formatSignificant.h"

#include <cmath>

#include "platform/numbers.h"

namespace quor {

std::string formatSignificant(double x) {
  // Zero and non-finite values return early because their log10 has no int value.
  if (x == 0.0) return "0";
  if (!std::isfinite(x)) return platform::formatNumber("%f", x);
  // The truncation goes toward zero: 0.05 has log10 of about -1.3, giving 2 + 1 = 3 decimals.
  const int decimals = 2 - static_cast<int>(std::trunc(std::log10(std::fabs(x))));
  return platform::formatNumber("%.*f", decimals < 0 ? 0 : decimals, x);
}

}  // namespace quor
