/*
 * Parses a spec line into a FilterRequirements by matching its first two words against fixed name
 * lists and laying the six numbers over the filter type's defaults; a line with too few words or
 * an unknown name gives an empty optional.
 */
#pragma once
// One line of bench/data/sievra_specs.txt: the filter type, the approximation and the six numbers
// as typed, read the way the form reads them.

#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "sievra/design/filterRequirements.h"

namespace sievra::design {

inline std::optional<FilterRequirements> parseDesignSpec(const std::string& line) {
  // A name's position in its list is the number handed on, so the order must match the design
  // code's numbering: "bandpass" gives 2, "elliptic" 3.
  constexpr std::array<std::string_view, 4> types = {"lowpass", "highpass", "bandpass", "bandstop"};
  constexpr std::array<std::string_view, 4> approximations = {"butterworth", "chebyshev",
                                                              "inverse-chebyshev", "elliptic"};
  std::istringstream in(line);
  std::string type, approximation;
  std::array<std::string, 6> numbers;
  if (!(in >> type >> approximation)) return std::nullopt;
  for (std::string& number : numbers)
    if (!(in >> number)) return std::nullopt;
  auto index = [](const auto& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    return -1;
  };
  int t = index(types, type);
  int a = index(approximations, approximation);
  if (t < 0 || a < 0) return std::nullopt;
  // Comes before the assignments because it sets the whole record; fields the line does not carry,
  // such as gainDb, keep these defaults.
  FilterRequirements r = defaultRequirements(t);
  r.approximation = a;
  r.rippleDb = parseParameter(numbers[0]);
  r.attenuationDb = parseParameter(numbers[1]);
  r.cornerLow = parseParameter(numbers[2]);
  r.cornerHigh = parseParameter(numbers[3]);
  r.stopLow = parseParameter(numbers[4]);
  r.stopHigh = parseParameter(numbers[5]);
  return r;
}

}  // namespace sievra::design
