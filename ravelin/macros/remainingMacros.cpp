// First-order sections, oscillators, rectifiers and the other remaining macros.

#include <cmath>
#include <numbers>

#include "macros/codeSearch.h"
#include "macros/filterFitting.h"
#include "macros/macroFunctions.h"
#include "macros/macroHelpers.h"
#include "macros/performanceTable.h"
#include "platform/numbers.h"

namespace ravelin {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

double ratio(int numerator, int denominator) {
  return static_cast<double>(numerator) / denominator;
}

// The quarter-clock oscillator: m / n of a quarter of the clock, n from 255 down to 13.
struct Oscillator {
  int m = 0;
  int n = 0;
};

// Finds m / n close to 4 f / fs. For f = fs / 40 the wanted ratio is 0.1, which 25/250 meets
// exactly.
Oscillator fitOscillator(double fs, double f) {
  CodeSearch search(255, 0.0001);
  for (int n = 255; n >= 13; --n) {
    int m = limitCode(4 * f * n / fs);
    if (search.offer(n, std::fabs(fs * m / (4.0 * n) - f) / f)) break;
  }
  Oscillator o;
  o.n = search.kept();
  // Recomputed from the kept n with the formula of the loop, so m and n belong together.
  o.m = limitCode(4 * f * o.n / fs);
  return o;
}

// These IPmodules share the gain stage's tables: they are opened as the gain macros open them,
// so that missing files are reported alike, but no figure of theirs is shown.
void openGainTables() {
  CPerformanceTable settling = CPerformanceTable::open("G1", "ts");
  CPerformanceTable error = CPerformanceTable::open("G1", "dce");
}

void setEstimateLines(TransferData& record, const Performance& performance) {
  setResultLines(record, {formatMaxClockFrequency(performance.settlingTime),
                          formatDcError(performance.dcError)});
}

// The same code layout as macro_G1: the full ratio in CC and CI, and both of its parts divided by
// 13 in CB and CA. The caller checks the cell and marks the capacitors valid.
void setGainCodes(TransferData& record, const GainRatio& ratio) {
  record.setCA(limitCode(ratio.denominator / 13.0));
  record.setCB(limitCode(ratio.numerator / 13.0));
  record.setCC(ratio.numerator);
  record.setCI(ratio.denominator);
}

// What a first-order section realised: frequency (kHz) and gain go back into the parameters and
// their value texts; codes are written only for cell (0, 0).
struct FirstOrderCodes {
  // Callers fill this by position, so the order matters: macro_F9 passes its search index as ca,
  // macro_F10 passes it as ci.
  int ca, cb, ci;
};

// Expects values the codes really give, not the requested ones, since they replace parameters 0
// and 1. The temperature is only shown.
void writeFirstOrderSection(TransferData& record, double realisedKHz, double realisedGain,
                            double temperature, FirstOrderCodes codes) {
  record.setParameter(0, realisedKHz);
  record.setParameter(1, realisedGain);
  setValueText(record, 0, 1, realisedKHz);
  setValueText(record, 1, 3, realisedGain);
  setValueText(record, 2, 1, temperature);
  if (atCell(record, 0, 0)) {
    record.setCapacitorsValid();
    record.setCA(codes.ca);
    record.setCB(codes.cb);
    record.setCI(codes.ci);
  }
}

}  // namespace

// First-order section with the frequency set by the integrator's denominator.
void macro_F9(TransferData& record) {
  if (!inputsAreUsable(record, 3, true)) return;
  const double fs = record.getClock();
  // The clock is in Hz and the parameter in kHz, so the limits are a hundredth and a tenth of the
  // clock: 10 to 100 kHz at 1 MHz. They move with the clock, hence the range text.
  double frequency = getParameterInRange(record, 0, fs * 1e-5, fs * 1e-4, true);
  double gain = getParameterInRange(record, 1, 0.004, 20, false);
  double temperature = getParameterInRange(record, 2, -45, 105, false);
  const double fw = prewarp(fs, frequency * 1000);

  CodeSearch search(1, 0.0001);
  // i is the common code: b / i realises the gain and i / d the frequency. The search climbs from
  // 1 because d is the larger of the two and saturates early. With fw at a hundredth of the clock,
  // i = 16 needs d = 255, and i = 17 would need about 271.
  for (int i = 1; i <= 255; ++i) {
    int b = limitCode(gain * i);
    int d = limitCode(fs * i / (TwoPi * fw));
    // Relative errors of frequency and gain are added, so neither unit dominates.
    double error = std::fabs(fw - fs * i / (TwoPi * d)) / fw + std::fabs(gain - ratio(b, i)) / gain;
    if (search.offer(i, error)) break;
  }
  const int i = search.kept();
  const int b = limitCode(gain * i);
  const int d = limitCode(fs * i / (TwoPi * fw));
  // The arctangent converts the ratio i / d back into the frequency the section realises, divided
  // by 1000 for a parameter in kHz.
  writeFirstOrderSection(record, fs * std::atan(i / (2.0 * d)) / Pi / 1000, ratio(b, i),
                         temperature, {i, b, d});
  setEstimateLines(record, estimatePerformance("F3", {double(i), double(d), temperature}));
}

// First-order section with the frequency set by the integrator's numerator.
void macro_F10(TransferData& record) {
  if (!inputsAreUsable(record, 3, true)) return;
  const double fs = record.getClock();
  double frequency = getParameterInRange(record, 0, fs * 1e-5, fs * 1e-4, true);
  double gain = getParameterInRange(record, 1, 0.004, 4, false);
  double temperature = getParameterInRange(record, 2, -45, 105, false);
  const double fw = prewarp(fs, frequency * 1000);

  CodeSearch search(13, 0.0001);
  // Here i is the denominator of both ratios, and d carries the frequency. With fw at a hundredth
  // of the clock d is only about 0.063 i, so i = 255 gives d = 16; small i would round it
  // coarsely.
  for (int i = 13; i <= 255; ++i) {
    int b = limitCode(gain * i);
    int d = limitCode(TwoPi * fw * i / fs);
    // The frequency error counts double against the gain error.
    double error =
        2 * std::fabs(fw - fs * d / (TwoPi * i)) / fw + std::fabs(gain - ratio(b, i)) / gain;
    if (search.offer(i, error)) break;
  }
  const int i = search.kept();
  const int b = limitCode(gain * i);
  const int d = limitCode(TwoPi * fw * i / fs);
  writeFirstOrderSection(record, fs * std::atan(d / (2.0 * i)) / Pi / 1000, ratio(b, i),
                         temperature, {d, b, i});
  // The filled form fits the query to the input count of each table, where macro_F9 needs an exact
  // match.
  setEstimateLines(record, estimateFilledPerformance("F4", {double(d), double(i), temperature}));
}

// A gain of two equal halves v / n, n at most 40.
void macro_F11(TransferData& record) {
  if (!inputsAreUsable(record, 2, false)) return;
  double gain = getParameterInRange(record, 0, 0.2, 20, false);
  double temperature = getParameterInRange(record, 1, -45, 105, false);
  const double half = gain / 2;
  int bestN = 40;
  double bestError = 9.99e99;
  // Runs through all n without an early stop, and the strict comparison keeps the largest among
  // equals. A gain of 3 needs halves of 1.5 and takes 60/40 at once; a gain of 20 needs halves of
  // 10, where v saturates until n = 25 gives 250/25.
  for (int n = 40; n >= 1; --n) {
    double error = std::fabs(half - ratio(limitCode(half * n), n));
    if (error < bestError) {
      bestError = error;
      bestN = n;
    }
  }
  const int n = bestN;
  const int v = limitCode(half * n);
  // Both halves use the same v, so the realised gain is twice v / n.
  const double realised = 2.0 * v / n;
  record.setParameter(0, realised);
  setValueText(record, 0, 3, realised);
  setValueText(record, 1, 1, temperature);
  if (atCell(record, 0, 0)) {
    record.setCapacitorsValid();
    record.setCA(n);
    record.setCB(v);
    record.setCC(v);
    record.setCI(255);
  }
  // The table is asked with v over 255, the value in CI, and not with n.
  Performance performance = estimateFilledPerformance("G1", {double(v), 255.0, temperature});
  setResultLines(record,
                 {formatMaxClockFrequency(performance.settlingTime),
                  formatDcError(performance.dcError), formatInputVoltageRange(realised, "")});
}

// The quadrature oscillator: a centre frequency set by a quarter-clock integrator, and a
// frequency that moves with the input voltage.
void macro_O1(TransferData& record) {
  // Fits two ratios over a shared code k: l / k for the centre frequency, and m * n / k for the
  // shift that the input voltage v adds.
  if (!inputsAreUsable(record, 3, true)) return;
  const double fs = record.getClock();
  // As a share of the clock the frequency runs from 0.00098 to 0.25. The lower end is about 1 / (4
  // * 255), the smallest ratio two codes can give, and the upper end is l = k.
  double frequency = getParameterInRange(record, 0, fs * 9.8e-7, fs * 0.00025, true);
  double v = getParameterInRange(record, 1, 0.1, 2.5, false);
  double temperature = getParameterInRange(record, 2, -45, 105, false);
  const double f0 = frequency * 1000;

  // The starting values are the codes for k = n = 255, the first pair the loops try.
  int bestK = 255, bestL = limitCode(4 * 255 * f0 / fs), bestN = 255;
  int bestM = limitCode(10 * 255 * f0 / (fs * 255 * v));
  double best = 9.99e99;
  for (int k = 255; k >= 13; --k) {
    int l = limitCode(4 * k * f0 / fs);
    // Depends on k alone, so it is computed once before n is varied.
    double e1 = std::fabs(f0 - fs * l / (4.0 * k)) / f0;
    for (int n = 255; n >= 13; --n) {
      // m is solved so that the shift at voltage v equals the centre frequency.
      int m = limitCode(10 * k * f0 / (fs * n * v));
      double e2 = std::fabs(f0 - 0.1 * m * n * v * fs / k) / f0;
      if (e1 + e2 < best) {
        best = e1 + e2;
        bestK = k;
        bestL = l;
        bestN = n;
        bestM = m;
        // Ends the inner loop only. The remaining k are still tried, and replace the result only
        // with a smaller sum.
        if (best < 0.0001) break;
      }
    }
  }
  const double centre = bestL * fs / (4.0 * bestK);
  // With a close fit the shift equals the centre frequency, so a 10 kHz oscillator reports about
  // 20 kHz at the voltage v.
  const double atInput = centre + 0.1 * bestM * bestN * v * fs / bestK;
  // These cells take no codes from this macro, but are still marked valid.
  if (atCell(record, 0, 0) || atCell(record, 1, 0)) {
    record.setCapacitorsValid();
  } else if (atCell(record, 0, 1)) {
    record.setCapacitorsValid();
    record.setCA(bestL);
    record.setCB(bestM);
    record.setCC(bestK);
    record.setCD(bestN);
  }
  setValueText(record, 0, 1, centre / 1000);
  setValueText(record, 1, 1, v);
  setValueText(record, 2, 1, temperature);
  openGainTables();
  setResultLines(record, {platform::formatNumber("freq(Vin=%.2f) = %.1f kHz", v, atInput / 1000)});
}

// The sine oscillator.
void macro_O2(TransferData& record) {
  if (!inputsAreUsable(record, 2, true)) return;
  const double fs = record.getClock();
  double frequency = getParameterInRange(record, 0, fs * 9.8e-7, fs * 0.00025, true);
  double temperature = getParameterInRange(record, 1, -45, 105, false);
  // Fitted before the cell is known, though only cell (0, 1) uses the codes.
  Oscillator o = fitOscillator(fs, frequency * 1000);
  if (atCell(record, 0, 0)) {
    record.setCapacitorsValid();
  } else if (atCell(record, 0, 1)) {
    record.setCapacitorsValid();
    record.setCB(o.m);
    record.setCC(o.n);
    record.setCI(255);
  }
  // Shows the requested frequency after clamping; the parameter is not replaced by a fitted value.
  setValueText(record, 0, 1, frequency);
  setValueText(record, 1, 1, temperature);
  openGainTables();
  // This macro reports no result lines, so the count is reset to none.
  record.setResultCount(0);
}

// The oscillator with an amplitude-controlling resonator in the second row of cells.
void macro_O3(TransferData& record) {
  if (!inputsAreUsable(record, 4, true)) return;
  const double fs = record.getClock();
  double frequency = getParameterInRange(record, 0, fs * 9.8e-7, fs * 0.00025, true);
  // Zero is a legal amplitude here, which is why the search below treats a = 0 separately.
  double a = getParameterInRange(record, 1, 0, 5, false);
  double q = getParameterInRange(record, 2, 1, 20, false);
  double temperature = getParameterInRange(record, 3, -45, 105, false);
  const double f0 = frequency * 1000;
  if (atCell(record, 0, 0)) {
    record.setCapacitorsValid();
  } else if (atCell(record, 0, 1)) {
    Oscillator o = fitOscillator(fs, f0);
    record.setCapacitorsValid();
    record.setCB(o.m);
    record.setCC(o.n);
    record.setCI(255);
  } else if (atCell(record, 1, 0) || atCell(record, 1, 1)) {
    // Runs from 0, when a is 0, up to 1 for a = 5 and q = 1. It is the wanted ratio of the codes w
    // and v.
    const double b = 0.2 * a / q;
    CodeSearch search(255, 0.0001);
    // j serves both the frequency, through v / j, and q, through j / A. Staying at 200 or above
    // keeps the small codes finely graded: at f0 = fs / 100 and j = 255, v is 16, and for q = 20 A
    // is 13.
    for (int j = 255; j >= 200; --j) {
      int v = limitCode(TwoPi * f0 * j / fs);
      int w = limitCode(b * v);
      int A = limitCode(j / q);
      // The error in q counts double against the frequency, as does the amplitude term added
      // below.
      double error = std::fabs(f0 - fs * v / (TwoPi * j)) / f0 + 2 * std::fabs(q - ratio(j, A)) / q;
      // Without damping there is no ratio to match, and its error term would divide by zero.
      if (a != 0) error += 2 * std::fabs(b - ratio(w, v)) / b;
      if (search.offer(j, error)) break;
    }
    const int j = search.kept();
    const int v = limitCode(TwoPi * f0 * j / fs);
    record.setCapacitorsValid();
    // Cells (1, 0) and (1, 1) are served by separate calls. Both run the same search on the same
    // inputs, so they arrive at matching j and v without sharing state.
    if (atCell(record, 1, 1)) {
      record.setCC(v);
    } else {
      record.setCB(v);
      record.setCC(limitCode(b * v));
      record.setCD(limitCode(j / q));
    }
    record.setCI(j);
  }
  setValueText(record, 0, 1, frequency);
  setValueText(record, 1, 2, a);
  setValueText(record, 2, 2, q);
  setValueText(record, 3, 1, temperature);
  record.setResultCount(0);
}

// The rectifier with its smoothing section.
void macro_R1(TransferData& record) {
  if (!inputsAreUsable(record, 3, true)) return;
  const double fs = record.getClock();
  double frequency = getParameterInRange(record, 0, fs * 1e-5, fs * 0.000159, true);
  double gain = getParameterInRange(record, 1, 0.004, 20, false);
  double temperature = getParameterInRange(record, 2, -45, 105, false);
  // The codes must satisfy t / o = x / (2 pi) and n / o = gain. The branches below find which of
  // the three would be largest, give it 255 and derive the others from it, so that the ratios keep
  // the finest grading.
  const double x = fs / prewarp(fs, frequency * 1000);

  auto rounded = [](double value) { return std::floor(value + 0.5); };
  double n = 0, o = 0, t = 0;
  const bool highGain = gain > 1;
  if (x / TwoPi > 1) {
    // Reached when t exceeds o. For x = 20 and a gain of 5, n is the largest: n = 255, o = 51, t =
    // 162. With a gain of 2 the other branch applies: t = 255, o = 80, n = 160.
    if (highGain && TwoPi * gain / x > 1) {
      n = 255;
      o = rounded(255 / gain);
      t = rounded(x * o / TwoPi);
    } else {
      // The factor is 255 * 2 pi, which follows from t = 255.
      o = rounded(1602.2122533309 / x);
      n = limitCode(gain * o);
      t = 255;
    }
  } else if (highGain) {
    n = 255;
    o = rounded(255 / gain);
    t = rounded(x * o / TwoPi);
  } else {
    // Neither t nor n exceeds o here, so o takes 255 and the gain scales n directly.
    n = limitCode(255 * gain);
    t = rounded(x * 40.58451048843064);
    o = 255;
  }
  // The values above are rounded but not limited, so they pass through limitCode before use. The
  // realised figures are computed from these codes and include any limiting.
  const int codeN = limitCode(n);
  const int codeO = limitCode(o);
  const int codeT = limitCode(t);
  const double realisedGain = ratio(codeN, codeO);
  const double realisedKHz = fs * std::atan(codeO / (2.0 * codeT)) / (1000 * Pi);
  setValueText(record, 0, 2, realisedKHz);
  setValueText(record, 1, 3, realisedGain);
  setValueText(record, 2, 1, temperature);
  if (atCell(record, 0, 0)) {
    record.setCapacitorsValid();
    record.setCA(codeO);
    record.setCB(codeN);
    record.setCI(codeT);
  }
  // Four values are offered, and the filled query cuts them to the table: one with three inputs
  // receives the codes without the temperature.
  Performance performance =
      estimateFilledPerformance("G4", {double(codeN), double(codeO), double(codeT), temperature});
  setResultLines(record,
                 {formatMaxClockFrequency(performance.settlingTime),
                  formatDcError(performance.dcError), formatInputVoltageRange(realisedGain, "")});
}

// A name of its own for the same computation.
void macro_R2(TransferData& record) { macro_R1(record); }

// A level shifter over two cells: 2.51 V / v in the first, the rest of the gain in the second.
void macro_M1(TransferData& record) {
  if (!inputsAreUsable(record, 3, false)) return;
  double v = getParameterInRange(record, 0, 0.1, 2.5, false);
  double gain = getParameterInRange(record, 1, 0.004, 20, false);
  double temperature = getParameterInRange(record, 2, -45, 105, false);
  // A small v asks for more than the codes can give. For v = 0.1 the ratio 25.1 is limited to
  // 255/13, and the realised level becomes about 0.128.
  GainRatio first = quantizeGainRatio(2.51 / v);
  // Divides by the realised first gain and not by the ideal one, so the second stage makes up for
  // the rounding of the first.
  GainRatio second = quantizeGainRatio(gain / first.gain);
  const double realisedV = 2.51 / first.gain;
  const double realisedGain = second.gain * first.gain;
  record.setParameter(0, realisedV);
  record.setParameter(1, realisedGain);
  setValueText(record, 0, 3, realisedV);
  setValueText(record, 1, 3, realisedGain);
  setValueText(record, 2, 1, temperature);
  if (atCell(record, 0, 0)) {
    record.setCapacitorsValid();
    setGainCodes(record, first);
  } else if (atCell(record, 0, 1)) {
    record.setCapacitorsValid();
    setGainCodes(record, second);
  }
  // The figures are looked up for the second stage only.
  Performance performance = estimatePerformance(
      "G1", {double(second.numerator), double(second.denominator), temperature});
  setResultLines(record,
                 {formatMaxClockFrequency(performance.settlingTime),
                  formatDcError(performance.dcError), formatInputVoltageRange(realisedV, "")});
}

// A threshold: v against the 2.51 V reference, the ratio in cell (0, 1).
void macro_M3(TransferData& record) {
  if (!inputsAreUsable(record, 2, false)) return;
  double v = getParameterInRange(record, 0, 0.01, 1.0, false);
  double temperature = getParameterInRange(record, 1, -45, 105, false);
  // At the lower limit v = 0.01 the ratio is 1/251, which the search hits exactly.
  GainRatio ratio = quantizeGainRatio(v / 2.51);
  if (atCell(record, 0, 1)) {
    record.setCapacitorsValid();
    setGainCodes(record, ratio);
  } else if (atCell(record, 0, 0)) {
    record.setCapacitorsValid();
  }
  // Shows the threshold the codes give; the parameter itself keeps the clamped request.
  setValueText(record, 0, 3, ratio.gain * 2.51);
  setValueText(record, 1, 1, temperature);
  setEstimateLines(record, estimatePerformance("G1", {double(ratio.numerator),
                                                      double(ratio.denominator), temperature}));
}

// A time constant x as one integrator ratio.
void macro_M6(TransferData& record) {
  if (!inputsAreUsable(record, 2, false)) return;
  double x = getParameterInRange(record, 0, 0.01, 20, false);
  double temperature = getParameterInRange(record, 1, -45, 105, false);
  int cb = 255;
  int ci = 255;
  // The wanted ratio cb / ci is 0.6283 x. Whichever code is larger stays at 255 and the other is
  // derived: x = 2 gives 255/203, x = 1 gives 160/255. The two long factors are 255 divided by and
  // multiplied by that constant.
  if (x * 0.628318530718 > 1) {
    ci = limitCode(405.84510488430635 / x);
  } else {
    cb = limitCode(x * 160.22122533309002);
  }
  if (atCell(record, 0, 0)) {
    record.setCapacitorsValid();
    record.setCB(cb);
    record.setCI(ci);
  }
  setValueText(record, 0, 3, x);
  setValueText(record, 1, 1, temperature);
  setEstimateLines(record, estimateFilledPerformance("F4", {double(cb), double(ci), temperature}));
}

// A resistor r at the voltage v, as the ratio 1 / (r v).
void macro_M9(TransferData& record) {
  if (!inputsAreUsable(record, 3, false)) return;
  double r = getParameterInRange(record, 0, 1, 255, false);
  double v = getParameterInRange(record, 1, 0.01, 2.5, false);
  double temperature = getParameterInRange(record, 2, -45, 105, false);
  // The ratio is held between 1/255 and 255/13, so extreme products cannot be met: r = 255 at 2.5
  // V would need about 1/638 and gets 1/255.
  GainRatio ratio = quantizeGainRatio(1 / (r * v));
  // Solves the ratio for r again, to show the resistance the codes realise. For r = 10 and v = 1
  // they are 25/250, which gives 10.000.
  setValueText(record, 0, 3, ratio.denominator / v / ratio.numerator);
  setValueText(record, 1, 3, v);
  setValueText(record, 2, 1, temperature);
  if (atCell(record, 0, 0)) {
    record.setCapacitorsValid();
    record.setCB(ratio.numerator);
    record.setCI(ratio.denominator);
  }
  // Only the DC error is estimated; the clock line is the stage's fixed figure.
  Performance performance =
      estimatePerformance("F4", {double(ratio.numerator), double(ratio.denominator), temperature});
  setResultLines(record, {formatMaxClockFrequency(1e-6), formatDcError(performance.dcError)});
}

}  // namespace ravelin
