// The macros without filter fitting.

#include <array>
#include <cmath>

#include "macros/macroFunctions.h"
#include "macros/macroHelpers.h"
#include "platform/numbers.h"

namespace ravelin {
namespace {

// A reference voltage made by a gain stage from the 2.5 V rail: cell (0, 0) only passes it on,
// cell (0, 1) holds the ratio with the codes of macro_G1.
void runReference(TransferData& record, double min, double max, double railGain) {
  if (!inputsAreUsable(record, 2, false)) return;
  double voltage = getParameterInRange(record, 0, min, max, false);
  double temperature = getParameterInRange(record, 1, -45, 105, false);
  GainRatio ratio = quantizeGainRatio(railGain * voltage);
  if (atCell(record, 0, 0)) {
    record.setCapacitorsValid();
  } else if (atCell(record, 0, 1)) {
    record.setCapacitorsValid();
    record.setCA(limitCode(ratio.denominator / 13.0));
    record.setCB(limitCode(ratio.numerator / 13.0));
    record.setCC(ratio.numerator);
    record.setCI(ratio.denominator);
  }
  setValueText(record, 0, 2, ratio.gain / railGain);
  setValueText(record, 1, 1, temperature);
  setResultLines(record, {"Max. AC Ripple: 3 mV"});
}

}  // namespace

// The IPmodules that need no capacitor codes of their own: only the temperature is echoed, and
// the codes are usable at whatever cell is asked about.
void macro_NULL(TransferData& record) {
  if (!inputsAreUsable(record, 1, false)) return;
  double temperature = getParameterInRange(record, 0, -45, 105, false);
  record.setCapacitorsValid();
  setValueText(record, 0, 1, temperature);
  setResultLines(record, {formatMaxClockFrequency(1e-6)});
}

// The five codes given directly, for any cell.
void macro_RawCodes(TransferData& record) {
  if (!inputsAreUsable(record, 5, false)) return;
  std::array<int, 5> codes{};
  for (unsigned int i = 0; i < codes.size(); ++i) {
    codes[i] = static_cast<int>(getParameterInRange(record, i, 0, 255, false) + 0.5);
    record.setValueText(i, platform::formatNumber("%d", codes[i]).c_str());
  }
  record.setCapacitorsValid();
  record.setCA(codes[0]);
  record.setCB(codes[1]);
  record.setCC(codes[2]);
  record.setCD(codes[3]);
  record.setCI(codes[4]);
}

// Fixed codes; the table is asked about whatever codes the record holds, so that a cell other
// than (0, 0) is estimated as it stands.
void macro_S1(TransferData& record) {
  if (!inputsAreUsable(record, 1, false)) return;
  double temperature = getParameterInRange(record, 0, -45, 105, false);
  if (atCell(record, 0, 0)) {
    record.setCapacitorsValid();
    record.setCA(23);
    record.setCB(255);
    record.setCI(2);
  }
  setValueText(record, 0, 1, temperature);
  Performance performance = estimateFilledPerformance(
      "S1", {double(record.getCB()), double(record.getCA()), double(record.getCI()), temperature});
  setResultLines(record, {formatMaxClockFrequency(performance.settlingTime),
                          formatDcError(performance.dcError)});
}

void macro_S2(TransferData& record) {
  if (!inputsAreUsable(record, 1, false)) return;
  double temperature = getParameterInRange(record, 0, -45, 105, false);
  if (atCell(record, 0, 0)) {
    record.setCapacitorsValid();
    record.setCA(255);
  }
  setValueText(record, 0, 1, temperature);
  Performance performance = estimateFilledPerformance("S2", {double(record.getCA()), temperature});
  setResultLines(record, {formatMaxClockFrequency(performance.settlingTime),
                          formatDcError(performance.dcError)});
}

void macro_V3(TransferData& record) { runReference(record, -2.5, -0.01, -0.4); }

void macro_V4(TransferData& record) { runReference(record, 0.01, 2.5, 0.4); }

// A step count made by repeatedly taking the fraction j / n off a charge: the pair (j, n) whose
// count comes closest to the one asked for.
void macro_M2(TransferData& record) {
  if (!inputsAreUsable(record, 2, false)) return;
  double count = getParameterInRange(record, 0, 1, 1000, false);
  double temperature = getParameterInRange(record, 1, -45, 105, false);
  const int target = static_cast<int>(count + 0.5);
  int bestJ = 1;
  int bestN = 255;
  int bestSteps = 0;
  int bestDifference = -1;
  for (int n = 255; n >= 13 && bestDifference != 0; --n) {
    const int half = n / 2;
    for (int j = 1; j <= half; ++j) {
      double m = n;
      int steps = 1;
      do {
        m = m - j * m / n;
        ++steps;
      } while (m > half);
      int difference = std::abs(steps - target);
      if (bestDifference < 0 || difference < bestDifference) {
        bestDifference = difference;
        bestJ = j;
        bestN = n;
        bestSteps = steps;
        // Nothing found later can come closer than an exact match.
        if (difference == 0) break;
      }
    }
  }
  if (atCell(record, 1, 1)) {
    record.setCapacitorsValid();
    record.setCA(bestJ);
    record.setCI(bestN);
  } else if (atCell(record, 0, 0) || atCell(record, 0, 1) || atCell(record, 1, 0)) {
    record.setCapacitorsValid();
  }
  setValueText(record, 0, 0, bestSteps);
  setValueText(record, 1, 1, temperature);
}

}  // namespace ravelin
