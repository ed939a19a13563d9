/*
 * Supplies default requirements, turns typed text into numbers and decides whether a set of
 * requirements can be designed. parseParameter reports unreadable text as NaN, which the range
 * checks later reject, so it needs no error channel of its own. checkParameters works in two
 * rounds, first each value against its limits and then the values against each other, and collects
 * the failing fields of a round instead of stopping at the first.
 */
#include "sievra/design/filterRequirements.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace sievra::design {

FilterRequirements defaultRequirements(int filterType) {
  FilterRequirements requirements;
  requirements.filterType = filterType;
  switch (filterType) {
    case HighPass:
      requirements.cornerLow = 20.0;
      requirements.cornerHigh = 1.0;
      requirements.stopLow = 10.0;
      requirements.stopHigh = 2.0;
      break;
    case BandPass:
      requirements.cornerLow = 2.0;
      requirements.cornerHigh = 10.0;
      requirements.stopLow = 1.0;
      requirements.stopHigh = 20.0;
      break;
    // Other types keep the values the struct itself starts with.
    default:
      break;
  }
  return requirements;
}

std::string_view parameterFieldName(ParameterField field) {
  switch (field) {
    case ParameterField::Gain:
      return "gain";
    case ParameterField::Ripple:
      return "ripple";
    case ParameterField::Attenuation:
      return "attenuation";
    case ParameterField::CornerLow:
      return "corner_low";
    case ParameterField::CornerHigh:
      return "corner_high";
    case ParameterField::StopLow:
      return "stop_low";
    case ParameterField::StopHigh:
      return "stop_high";
    case ParameterField::Clock:
      return "clock";
    case ParameterField::Type:
      return "type";
    case ParameterField::Approximation:
      return "approximation";
  }
  return "";
}

// Reads the number at the start of the text and ignores what follows it, so " -2.5 dB" gives -2.5.
double parseParameter(std::string_view text) {
  constexpr double invalid = std::numeric_limits<double>::quiet_NaN();
  std::size_t pos = text.find_first_not_of(" \t\n\v\f\r");
  if (pos == std::string_view::npos) return invalid;
  text.remove_prefix(pos);
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // One sign has been removed already. from_chars accepts a minus of its own, so without this test
  // "+-5" would be read as -5.
  if (text.empty() || text.front() == '+' || text.front() == '-') return invalid;
  // Parsed as float and widened afterwards, so "0.01" becomes 0.0099999998, the case the range
  // check allows for.
  float value = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  // from_chars also accepts "inf" and "nan", which isfinite turns away; a number beyond the float
  // range, such as 1e50, comes back as an error code.
  if (ec != std::errc() || !std::isfinite(value)) return invalid;
  return negative ? -static_cast<double>(value) : static_cast<double>(value);
}

namespace {

class CheckCollector {
 public:
  explicit CheckCollector(ParameterCheck& check) : check_(check) {}

  // NaN fails: it is what an unreadable text turns into. Typed values are read in single
  // precision, so a limit typed as it stands ("0.01") may arrive a float step outside the double
  // limit; the limit's own single-precision value counts as inside too.
  void range(double value, double low, double high, ParameterField field) {
    double lowest = std::min(low, static_cast<double>(static_cast<float>(low)));
    double highest = std::max(high, static_cast<double>(static_cast<float>(high)));
    if (!(value >= lowest && value <= highest)) fail(CheckStatus::OutOfRange, {field});
  }

  // Hands the condition back so that the caller can make later tests depend on it.
  bool pair(bool holds, ParameterField first, ParameterField second) {
    if (!holds) fail(CheckStatus::Conflict, {first, second});
    return holds;
  }

  // The last call decides the status. Range failures and conflicts never mix, because
  // checkParameters returns between the two rounds.
  void fail(CheckStatus status, std::initializer_list<ParameterField> fields) {
    check_.status = status;
    for (ParameterField field : fields) {
      if (std::find(check_.fields.begin(), check_.fields.end(), field) == check_.fields.end())
        check_.fields.push_back(field);
    }
  }

 private:
  // Refers to the caller's object, which has to outlive the collector.
  ParameterCheck& check_;
};

}  // namespace

ParameterCheck checkParameters(const FilterRequirements& r) {
  ParameterCheck check;
  CheckCollector collect(check);
  if (r.filterType < LowPass || r.filterType > BandStop)
    collect.fail(CheckStatus::OutOfRange, {ParameterField::Type});
  if (r.approximation < Butterworth || r.approximation > Bessel)
    collect.fail(CheckStatus::OutOfRange, {ParameterField::Approximation});
  // All four edges are checked whatever the filter type, so a low-pass with an unusable upper
  // corner is refused even though its order does not depend on it.
  collect.range(r.gainDb, -10.0, 10.0, ParameterField::Gain);
  collect.range(r.rippleDb, 0.01, 9.99, ParameterField::Ripple);
  collect.range(r.attenuationDb, 5.0, 80.0, ParameterField::Attenuation);
  collect.range(r.cornerLow, 0.007, 1000.0, ParameterField::CornerLow);
  collect.range(r.cornerHigh, 0.007, 1000.0, ParameterField::CornerHigh);
  collect.range(r.stopLow, 0.007, 1000.0, ParameterField::StopLow);
  collect.range(r.stopHigh, 0.007, 1000.0, ParameterField::StopHigh);
  // The form never lets the clock be edited; a caller that sets it must not break the frequency
  // span, which divides it down to kHz and takes its logarithm.
  if (!(std::isfinite(r.clockHz) && r.clockHz > 0.0))
    collect.fail(CheckStatus::OutOfRange, {ParameterField::Clock});
  // Without this return a NaN would also fail the comparisons below and be reported as a conflict.
  if (check.status != CheckStatus::Ok) return check;

  using F = ParameterField;
  bool passed = collect.pair(r.attenuationDb > r.rippleDb, F::Ripple, F::Attenuation);
  switch (r.filterType) {
    case LowPass:
      collect.pair(r.cornerLow < r.stopLow, F::CornerLow, F::StopLow);
      break;
    case HighPass:
      collect.pair(r.cornerLow > r.stopLow, F::CornerLow, F::StopLow);
      break;
    case BandPass:
      // The call stands left of && so that it runs even after an earlier failure and its fields
      // are reported too.
      passed = collect.pair(r.cornerLow > r.stopLow, F::CornerLow, F::StopLow) && passed;
      passed = collect.pair(r.cornerHigh < r.stopHigh, F::CornerHigh, F::StopHigh) && passed;
      // Tested only once the outer pairs hold. Together they give stopLow < cornerLow < cornerHigh
      // < stopHigh.
      if (passed) collect.pair(r.cornerLow < r.cornerHigh, F::CornerLow, F::CornerHigh);
      break;
    case BandStop:
      // Band-stop nests the other way round: cornerLow < stopLow < stopHigh < cornerHigh.
      passed = collect.pair(r.cornerLow < r.stopLow, F::CornerLow, F::StopLow) && passed;
      passed = collect.pair(r.cornerHigh > r.stopHigh, F::CornerHigh, F::StopHigh) && passed;
      if (passed) collect.pair(r.stopLow < r.stopHigh, F::StopLow, F::StopHigh);
      break;
  }
  return check;
}

}  // namespace sievra::design
