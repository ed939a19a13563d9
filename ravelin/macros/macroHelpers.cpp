#include "macros/macroHelpers.h"

#include <algorithm>
#include <cmath>

#include "platform/numbers.h"

namespace ravelin {

double getParameterInRange(TransferData& record, unsigned int index, double min, double max,
                           bool showRange) {
  double value = record.getParameter(index);
  record.clearAdjusted(index);
  if (std::isnan(value)) {
    record.setAdjusted(index);
    return value;
  }
  if (min - std::fabs(min) * 0.0001 > value) {
    value = min;
    record.setParameter(index, value);
    record.setAdjusted(index);
  } else if (value > max + std::fabs(max) * 0.0001) {
    value = max;
    record.setParameter(index, value);
    record.setAdjusted(index);
  }
  if (showRange) {
    std::string text = formatRangeBound(min) + " to " + formatRangeBound(max);
    record.setRangeText(index, text.c_str());
  }
  return value;
}

std::string formatRangeBound(double bound) {
  // Signed comparisons: every negative bound gets four decimals.
  if (bound < 0.01) return platform::formatNumber("%.4f", bound);
  if (bound < 0.1) return platform::formatNumber("%.3f", bound);
  if (bound < 1) return platform::formatNumber("%.2f", bound);
  if (bound < 10) return platform::formatNumber("%.1f", bound);
  return platform::formatNumber("%.0f", bound);
}

std::string formatMaxClockFrequency(double settlingTime) {
  double f = 1.0 / std::max(settlingTime, 1e-10);
  std::string text = "Max. Clock Freq.:  ";
  if (f < 1000) return text + platform::formatNumber("%.2f Hz", f);
  if (f < 1e6) return text + platform::formatNumber("%.2f kHz", f * 0.001);
  if (f < 1e9) return text + platform::formatNumber("%.2f MHz", f * 1e-6);
  return text + platform::formatNumber("%.2f GHz", f * 1e-9);
}

bool allNumbers(std::initializer_list<double> values) {
  return std::none_of(values.begin(), values.end(), [](double v) { return std::isnan(v); });
}

}  // namespace ravelin
