/*
 * Reads "key = value" text into FilterRequirements in two passes. The first checks each line and
 * keeps the raw texts in a map, stopping at the first error with its source name and line number.
 * The second starts from the defaults and overwrites what was given. It has to wait for the end of
 * input, because the defaults depend on the type and the type may stand on any line.
 */
#include "filterFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>

namespace sievra::design {

namespace {

std::string_view trim(std::string_view text) {
  // The carriage return is in this set because getline removes only the line feed; this is what
  // makes CRLF input work.
  constexpr std::string_view blanks = " \t\r\f\v";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::string lowered(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative char
  // values.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

template <std::size_t N>
std::optional<int> indexOf(const std::array<std::string_view, N>& names, std::string_view value) {
  // Only the value is lowered, so the names in the tables must be lower case.
  std::string key = lowered(value);
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == key) return static_cast<int>(i);
  }
  return std::nullopt;
}

// The position in this array and the next is used directly as the type or approximation number, so
// their order must follow those constants.
constexpr std::array<std::string_view, 4> TypeNames = {"lowpass", "highpass", "bandpass",
                                                       "bandstop"};
constexpr std::array<std::string_view, 5> ApproximationNames = {
    "butterworth", "chebyshev", "inverse-chebyshev", "elliptic", "bessel"};
constexpr std::array<std::string_view, 11> Keys = {
    "type",        "approximation", "ripple",    "attenuation", "gain",        "corner_low",
    "corner_high", "stop_low",      "stop_high", "clock",       "small_signal"};

}  // namespace

FilterFile readFilterFile(std::istream& in, std::string_view sourceName) {
  FilterFile parsed;
  std::map<std::string, std::string> values;
  std::string line;
  int lineNumber = 0;
  // Reads the current line number by reference and returns a copy of parsed, whose ok is still
  // false.
  auto fail = [&](std::string what) {
    parsed.error = std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + what;
    return parsed;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    std::string_view text(line);
    // The comment is cut off before the line is split, so a value cannot contain "#".
    if (std::size_t hash = text.find('#'); hash != std::string_view::npos)
      text = text.substr(0, hash);
    text = trim(text);
    if (text.empty()) continue;
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return fail("expected \"key = value\"");
    std::string key = lowered(trim(text.substr(0, equals)));
    std::string_view value = trim(text.substr(equals + 1));
    if (std::find(Keys.begin(), Keys.end(), key) == Keys.end())
      return fail("unknown key \"" + key + "\"");
    // A repeat is an error even if both values agree. An empty value passes this point and is
    // judged by the checks below or by parseParameter.
    if (values.count(key)) return fail("key \"" + key + "\" given twice");
    // The second pass dereferences the same lookup without testing it, so a bad name has to be
    // turned away here.
    if (key == "type" && !indexOf(TypeNames, value))
      return fail("type must be lowpass, highpass, bandpass or bandstop");
    if (key == "approximation" && !indexOf(ApproximationNames, value))
      return fail(
          "approximation must be butterworth, chebyshev, inverse-chebyshev, elliptic or bessel");
    if (key == "small_signal") {
      std::string v = lowered(value);
      if (v != "0" && v != "1" && v != "no" && v != "yes" && v != "false" && v != "true")
        return fail("small_signal must be 0 or 1");
    }
    values[key] = std::string(value);
  }
  // The loop also ends at a normal end of file; only bad() tells a real read error apart.
  if (in.bad()) {
    parsed.error = std::string(sourceName) + ": read error";
    return parsed;
  }

  int type = values.count("type") ? *indexOf(TypeNames, values["type"]) : LowPass;
  FilterRequirements r = defaultRequirements(type);
  if (values.count("approximation"))
    r.approximation = *indexOf(ApproximationNames, values["approximation"]);
  // A key that was not given leaves the default in target untouched.
  auto number = [&](const char* key, double& target) {
    if (auto it = values.find(key); it != values.end()) target = parseParameter(it->second);
  };
  number("ripple", r.rippleDb);
  number("attenuation", r.attenuationDb);
  number("gain", r.gainDb);
  number("corner_low", r.cornerLow);
  number("corner_high", r.cornerHigh);
  number("stop_low", r.stopLow);
  number("stop_high", r.stopHigh);
  // The file gives kHz and the field holds Hz: 1000 becomes 1000000.
  if (auto it = values.find("clock"); it != values.end())
    r.clockHz = parseParameter(it->second) * 1000.0;
  if (auto it = values.find("small_signal"); it != values.end()) {
    // The map keeps the text as typed, so upper case has to be folded again here.
    std::string v = lowered(it->second);
    r.smallSignal = v == "1" || v == "yes" || v == "true";
  }
  parsed.ok = true;
  parsed.requirements = r;
  return parsed;
}

}  // namespace sievra::design
