/*
 * Turns macro parameters into usable ranges and capacitor codes, and computed figures into the
 * texts a macro reports. A macro first asks whether its inputs are numbers, then clamps them,
 * quantises them to codes between 1 and 255, and looks up settling time and DC error in the
 * performance tables. The functions share no state of their own: what persists is written to the
 * TransferData record passed in. The estimates fall back to the defaults of Performance wherever a
 * table yields nothing.
 */
#include "macros/macroHelpers.h"

#include <algorithm>
#include <cmath>

#include "macros/performanceTable.h"
#include "platform/numbers.h"

namespace ravelin {

double getParameterInRange(TransferData& record, unsigned int index, double min, double max,
                           bool showRange) {
  double value = record.getParameter(index);
  // Cleared before the checks, so the flag reflects this call and not an earlier one.
  record.clearAdjusted(index);
  if (std::isnan(value)) {
    record.setAdjusted(index);
    return value;
  }
  // The magnitude of the bound sets the tolerance, which keeps it positive for bounds such as -45.
  // With a maximum of 20, a value of 20.001 passes unchanged while 20.003 is moved to 20. A bound
  // of 0 has no tolerance.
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
  // The floor of 1e-10 s keeps a zero or negative estimate from producing an infinite or negative
  // frequency; the result tops out at 10 GHz.
  double f = 1.0 / std::max(settlingTime, 1e-10);
  std::string text = "Max. Clock Freq.:  ";
  if (f < 1000) return text + platform::formatNumber("%.2f Hz", f);
  if (f < 1e6) return text + platform::formatNumber("%.2f kHz", f * 0.001);
  if (f < 1e9) return text + platform::formatNumber("%.2f MHz", f * 1e-6);
  return text + platform::formatNumber("%.2f GHz", f * 1e-9);
}

std::string formatInputVoltageRange(double gain, std::string_view label) {
  std::string text = "Input ";
  if (!label.empty()) text.append(label).append(" ");
  text += "Voltage Range:  ";
  // A gain of 5 allows 0.5 V either way. Gains below 1 would allow more than 2.5 V, so the next
  // line caps the range at the rails.
  double a = 2.5 / std::fabs(gain);
  if (a > 2.5) return text + platform::formatNumber("-%.2f to %.2f V", 2.5, 2.5);
  if (a < 0.001) return text + platform::formatNumber("-%.2f to %.2f mV", a * 1000, a * 1000);
  if (a < 0.01) return text + platform::formatNumber("-%.1f to %.1f mV", a * 1000, a * 1000);
  if (a < 0.1) return text + platform::formatNumber("-%.0f to %.0f mV", a * 1000, a * 1000);
  return text + platform::formatNumber("-%.2f to %.2f V", a, a);
}

std::string formatDcError(double dcError) {
  return platform::formatNumber("DC Error:  %.2f mV", dcError * 1000);
}

bool inputsAreUsable(TransferData& record, unsigned int count, bool usesClock) {
  bool usable = true;
  for (unsigned int index = 0; index < count; ++index) {
    // No early exit, so each NaN among the inputs gets its flag in one pass.
    if (std::isnan(record.getParameter(index))) {
      record.setAdjusted(index);
      usable = false;
    }
  }
  if (usesClock) {
    double clock = record.getClock();
    // The negated comparison also rejects a NaN clock.
    if (!(clock > 0) || std::isinf(clock)) usable = false;
  }
  return usable;
}

bool atCell(TransferData& record, int x, int y) {
  return record.getCellX() == x && record.getCellY() == y;
}

int roundHalfUp(double value) { return static_cast<int>(std::floor(value + 0.5)); }

int limitCode(double value) {
  double rounded = std::floor(value + 0.5);
  // Written so that a NaN lands on 1 too instead of reaching the integer conversion.
  if (!(rounded >= 1)) return 1;
  // The upper limit is applied while the value is still a double, since converting one that does
  // not fit an int is undefined.
  if (rounded > 255) return 255;
  return static_cast<int>(rounded);
}

// Works on the magnitude, so the sign of the gain is lost.
GainRatio quantizeGainRatio(double gain) {
  double g = std::fabs(gain);
  // Negated so that a NaN becomes the smallest ratio as well.
  if (!(g >= 1.0 / 255)) g = 1.0 / 255;
  if (g > 20) g = 20;
  GainRatio best;
  // Larger than any error possible here, as neither g nor a ratio exceeds 20. The first n is
  // therefore accepted and the denominator cannot stay 0.
  double bestError = 40;
  for (int n = 255; n >= 13; --n) {
    int e = static_cast<int>(n * g + 0.5);
    if (e == 0) e = 1;
    // Near the top of the range the numerator saturates: for a gain of 20 the closest ratio is
    // 255/13, about 19.62.
    if (e > 255) e = 255;
    double error = std::fabs(g - static_cast<double>(e) / n);
    if (error < bestError) {
      bestError = error;
      best.numerator = e;
      best.denominator = n;
      if (error / g <= 0.0001) break;
    }
  }
  best.gain = static_cast<double>(best.numerator) / best.denominator;
  return best;
}

Performance estimatePerformance(const std::string& id, std::initializer_list<double> query) {
  Performance performance;
  CPerformanceTable settling = CPerformanceTable::open(id, "ts");
  CPerformanceTable error = CPerformanceTable::open(id, "dce");
  // Only the settling table is checked here; estimate itself refuses a query whose length does not
  // fit the error table. Each figure falls back to its default independently.
  if (settling.inputCount() == query.size()) {
    PerformanceRow row = CPerformanceTable::query(query);
    performance.settlingTime = settling.estimate(row).value_or(performance.settlingTime);
    performance.dcError = error.estimate(row).value_or(performance.dcError);
  }
  return performance;
}

Performance estimateFilledPerformance(const std::string& id, std::initializer_list<double> query) {
  Performance performance;
  CPerformanceTable settling = CPerformanceTable::open(id, "ts");
  CPerformanceTable error = CPerformanceTable::open(id, "dce");
  // The query is built separately for each table, as their input counts may differ.
  performance.settlingTime =
      settling.estimate(settling.filledQuery(query)).value_or(performance.settlingTime);
  performance.dcError = error.estimate(error.filledQuery(query)).value_or(performance.dcError);
  return performance;
}

void setResultLines(TransferData& record, std::initializer_list<std::string> lines) {
  record.setResultCount(static_cast<unsigned int>(lines.size()));
  unsigned int index = 0;
  for (const std::string& line : lines) record.setResultLine(index++, line.c_str());
}

void setValueText(TransferData& record, unsigned int index, int decimals, double value) {
  record.setValueText(index, platform::formatNumber("%.*f", decimals, value).c_str());
}

}  // namespace ravelin
