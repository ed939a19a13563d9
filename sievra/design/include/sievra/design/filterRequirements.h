#pragma once
// The user's filter parameters as the design reads them, and their checks.
//
// Frequencies are in kHz in the design arrangement: for low pass and high pass `cornerLow` is the
// corner and `stopLow` the stop frequency (the form exchanges the high-pass texts before it
// designs); for band pass stopLow < cornerLow < cornerHigh < stopHigh, for band stop
// cornerLow < stopLow < stopHigh < cornerHigh.

#include <string_view>
#include <vector>

namespace sievra::design {

enum FilterType : int { LowPass = 0, HighPass = 1, BandPass = 2, BandStop = 3 };
enum Approximation : int {
  Butterworth = 0,
  Chebyshev = 1,
  InverseChebyshev = 2,
  Elliptic = 3,
  Bessel = 4
};

struct FilterRequirements {
  int filterType = LowPass;
  int approximation = Butterworth;
  double rippleDb = 3.0;
  double attenuationDb = 30.0;
  double gainDb = 0.0;
  double cornerLow = 1.0;
  double cornerHigh = 20.0;
  double stopLow = 2.0;
  double stopHigh = 10.0;
  double clockHz = 1000000.0;
  bool smallSignal = false;
};

// The form's defaults, laid out in the design arrangement of the given type.
FilterRequirements defaultRequirements(int filterType);

enum class ParameterField {
  Gain,
  Ripple,
  Attenuation,
  CornerLow,
  CornerHigh,
  StopLow,
  StopHigh,
  Clock,
  Type,
  Approximation
};

// "ripple", "corner_low", ...: the names the command-line tool reads and writes.
std::string_view parameterFieldName(ParameterField field);

enum class CheckStatus { Ok, OutOfRange, Conflict };

struct ParameterCheck {
  CheckStatus status = CheckStatus::Ok;
  std::vector<ParameterField> fields;  // the fields that failed, in the order they were tested
};

// Reads a typed parameter the way the form does: single precision, then widened ("0.1" becomes
// 0.10000000149011612). Leading blanks and one sign are skipped, trailing text is ignored; no
// number, overflow, underflow, NaN or infinity give NaN.
double parseParameter(std::string_view text);

// Ranges first (all of them); the pair tests only when every range holds.
ParameterCheck checkParameters(const FilterRequirements& requirements);

}  // namespace sievra::design
