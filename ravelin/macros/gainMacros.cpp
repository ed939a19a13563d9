// The gain stages: a gain quantised to a ratio of two capacitors, its codes in the one cell of
// the stage, and the figures of its table.

#include <cmath>

#include "macros/macroFunctions.h"
#include "macros/macroHelpers.h"

namespace ravelin {
namespace {

// The members differ only in where the ratio's codes go and in what their tables are indexed by.
struct GainStage {
  // Id from which estimatePerformance builds the names of the settling-time and DC-error tables.
  const char* table;
  void (*setCodes)(TransferData& record, int e, int n);
  // The G4 and G5 tables are indexed by the denominator twice instead of by the temperature.
  bool queryByTemperature;
};

// Shared body of the one-gain stages. The usability check comes first, so a NaN input leaves
// parameters, codes and texts as they were. After it, the gain is clamped and quantised, and the
// realised ratio rather than the request feeds the texts, the estimate and the voltage range. Only
// the code writing depends on the cell.
void runGainStage(TransferData& record, const GainStage& stage) {
  if (!inputsAreUsable(record, 2, false)) return;
  double gain = getParameterInRange(record, 0, 0.004, 20, false);
  double temperature = getParameterInRange(record, 1, -45, 105, false);
  // A gain of 0.3 gives 77/255 at first, a relative error of about 0.65 percent; the search goes
  // on down to 75/250, which is exact, and stops there.
  GainRatio ratio = quantizeGainRatio(gain);
  // Written back so that the parameter holds the gain the codes really produce.
  record.setParameter(0, ratio.gain);
  if (atCell(record, 0, 0)) {
    record.setCapacitorsValid();
    stage.setCodes(record, ratio.numerator, ratio.denominator);
  }
  setValueText(record, 0, 3, ratio.gain);
  setValueText(record, 1, 1, temperature);
  double e = ratio.numerator;
  double n = ratio.denominator;
  // Both forms pass three inputs, because the strict estimate keeps its default figures when the
  // count differs from that of the table.
  Performance performance = stage.queryByTemperature
                                ? estimatePerformance(stage.table, {e, n, temperature})
                                : estimatePerformance(stage.table, {e, n, n});
  setResultLines(record,
                 {formatMaxClockFrequency(performance.settlingTime),
                  formatDcError(performance.dcError), formatInputVoltageRange(ratio.gain, "")});
}

}  // namespace

void macro_G1(TransferData& record) {
  runGainStage(record, {"G1",
                        [](TransferData& r, int e, int n) {
                          // CA and CB are the denominator and numerator scaled down by 13, the
                          // smallest denominator the search tries. A denominator of 255 gives 20
                          // and one of 13 gives 1; a numerator below 7 would round to 0, which
                          // limitCode lifts to 1.
                          r.setCA(limitCode(n / 13.0));
                          r.setCB(limitCode(e / 13.0));
                          r.setCC(e);
                          r.setCI(n);
                        },
                        true});
}

void macro_G2(TransferData& record) {
  runGainStage(record, {"G2",
                        [](TransferData& r, int e, int n) {
                          r.setCB(e);
                          r.setCI(n);
                        },
                        true});
}

void macro_G3(TransferData& record) {
  runGainStage(record, {"G3",
                        [](TransferData& r, int e, int n) {
                          r.setCB(e);
                          r.setCI(n);
                        },
                        true});
}

void macro_G4(TransferData& record) {
  runGainStage(record, {"G4",
                        [](TransferData& r, int e, int n) {
                          r.setCA(n);
                          r.setCB(e);
                          r.setCI(n);
                        },
                        false});
}

void macro_G5(TransferData& record) {
  runGainStage(record, {"G5",
                        [](TransferData& r, int e, int n) {
                          // Integer division drops the half, so 255 gives 127. The denominator is
                          // at least 13, so the code is at least 6.
                          r.setCA(n / 2);
                          r.setCB(e);
                          r.setCI(n);
                        },
                        false});
}

// Two gains over one common denominator, the first gain's numerator in cell (0, 0) and the rest
// in cell (0, 1).
void macro_G6(TransferData& record) {
  if (!inputsAreUsable(record, 3, false)) return;
  double g1 = getParameterInRange(record, 0, 0.004, 4, false);
  double g2 = getParameterInRange(record, 1, 0.004, 4, false);
  double temperature = getParameterInRange(record, 2, -45, 105, false);
  int best = 255;
  double bestError = 1e4;
  // Both gains must share n, so the sum of their relative errors is minimised. For gains 0.5 and
  // 0.25 the first try, 128/255 and 64/255, is off by about 0.8 percent in total; n = 252 gives
  // 126 and 63 exactly and ends the search. The strict comparison keeps the larger n on a tie.
  for (int n = 255; n >= 13; --n) {
    int e1 = limitCode(n * g1);
    int e2 = limitCode(n * g2);
    double error = std::abs(g1 - static_cast<double>(e1) / n) / g1 +
                   std::abs(g2 - static_cast<double>(e2) / n) / g2;
    if (error < bestError) {
      bestError = error;
      best = n;
      if (error <= 0.0001) break;
    }
  }
  // The numerators are derived again with the formula of the loop, so they match the error that
  // was accepted for this n.
  const int n = best;
  const int e1 = limitCode(n * g1);
  const int e2 = limitCode(n * g2);
  const double gain1 = static_cast<double>(e1) / n;
  const double gain2 = static_cast<double>(e2) / n;
  record.setParameter(0, gain1);
  record.setParameter(1, gain2);
  if (atCell(record, 0, 1)) {
    record.setCapacitorsValid();
    record.setCA(limitCode(n / 13.0));
    record.setCB(limitCode(e2 / 13.0));
    record.setCD(e2);
    record.setCI(n);
  } else if (atCell(record, 0, 0)) {
    record.setCapacitorsValid();
    record.setCB(limitCode(e1 / 13.0));
    record.setCC(e1);
  }
  setValueText(record, 0, 3, gain1);
  setValueText(record, 1, 3, gain2);
  setValueText(record, 2, 1, temperature);
  // One lookup stands for both gains, with the mean of the two numerators as its first input.
  Performance performance = estimatePerformance("G1", {(e1 + e2) / 2.0, double(n), temperature});
  setResultLines(record, {formatMaxClockFrequency(performance.settlingTime),
                          formatDcError(performance.dcError), formatInputVoltageRange(gain1, "1"),
                          formatInputVoltageRange(gain2, "2")});
}

}  // namespace ravelin
