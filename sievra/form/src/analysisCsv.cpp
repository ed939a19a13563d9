/*
 * Turns a computed response into comma-separated text, one row per frequency sample under a header
 * row.
 */
#include "sievra/form/analysisCsv.h"

#include "platform/numbers.h"

namespace sievra {

std::string formatAnalysisCsv(const design::ResponseArrays& r) {
  std::string out = "Frequency KHz, Amplitude dB, Amplitude V/V, Phase Degrees, Group Delay ms\n";
  for (std::size_t i = 0; i < r.omega.size(); ++i) {
    // An omega of 6280 prints as 1.000 in the KHz column.
    out += platform::formatNumber("%6.3f,%6.3f,%6.3f,%6.3f,", r.omega[i] / 6280.0, r.amplitudeDb[i],
                                  r.amplitude[i], r.phase[i]);
    out += i == 0 ? std::string(" 0.0\n") : platform::formatNumber("%6.3f\n", -r.groupDelay[i]);
  }
  return out;
}

}  // namespace sievra
