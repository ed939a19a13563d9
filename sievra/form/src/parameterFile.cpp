/*
 * Writes the design parameters as a text file and reads them back. The format has no field names:
 * a value is known by its line number alone, the version header first, then eight texts, then
 * eleven unsigned numbers, so writer and reader must keep the same order. The reader normalises
 * the texts, checks the version and the two enumerations, and hands back either complete
 * parameters or an error.
 */
#include "sievra/form/parameterFile.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/lineReader.h"
#include "platform/numbers.h"

namespace sievra {
namespace {

constexpr const char* FileHeader = "V100 Sievra Designer Parameters";
// Each of the first five characters may match either version.
constexpr std::string_view VersionA = "V100 ";
constexpr std::string_view VersionB = "V014 ";
// Lines longer than this were never written by the program.
constexpr std::size_t LineBuffer = 255;
constexpr int TextLines = 8;   // lines 2 to 9
constexpr int FlagLines = 11;  // lines 10 to 20

// A line break inside a text would shift all later lines, so each one becomes a blank.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t\v\f\r\n";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// The shortest text that reads back as the same single-precision number; a line without a
// number keeps its text, which the form then shows marked.
std::string parameterText(const std::string& line) {
  double value = design::parseParameter(line);
  if (std::isnan(value)) return std::string(trimmed(line));
  char buffer[32];
  // The cast to float comes first, so that to_chars looks for the shortest float text; a value of
  // 3 gives "3", not "3.0".
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
  if (ec != std::errc()) return std::string(trimmed(line));
  return std::string(buffer, end);
}

// A flag line read the way "%u" reads it: a minus wraps around, overflow saturates.
std::optional<std::uint32_t> unsignedValue(std::string_view text) {
  text = trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::uint64_t value = 0;
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    // Capping after each digit keeps the next step within 64 bits, however many digits follow.
    value = std::min<std::uint64_t>(value * 10 + static_cast<unsigned>(text[digits] - '0'),
                                    0xFFFFFFFFull);
    ++digits;
  }
  // Without a digit there is no value, and the caller keeps its default. Text after the digits is
  // ignored: "12abc" gives 12.
  if (digits == 0) return std::nullopt;
  std::uint32_t result = static_cast<std::uint32_t>(value);
  // "-1" becomes 4294967295.
  return negative ? static_cast<std::uint32_t>(0u - result) : result;
}

// Positions are matched one by one, so mixtures pass too: "V114 " is accepted, "V200 " fails at
// its second character. The rest of the line is not looked at.
bool versionMatches(const std::string& line) {
  if (line.size() < VersionA.size()) return false;
  for (std::size_t i = 0; i < VersionA.size(); ++i) {
    if (line[i] != VersionA[i] && line[i] != VersionB[i]) return false;
  }
  return true;
}

}  // namespace

std::string formatParameterFile(const FilterForm& form) {
  std::string out = std::string(FileHeader) + "\n";
  for (int id : {RippleEdit, StopLowEdit, StopHighEdit, CornerLowEdit, CornerHighEdit, GainEdit}) {
    out += oneLine(form.text(id)) + "\n";
  }
  // The clock cannot be changed; the file always says what the chip runs at.
  out += "1000.0\n";
  out += oneLine(form.text(AttenuationEdit)) + "\n";
  const PlotOptions& o = form.options();
  // The order must match flags[0] to flags[10] in readParameterFile.
  for (unsigned value :
       {static_cast<unsigned>(form.approximation()), static_cast<unsigned>(form.filterType()),
        unsigned{o.amplitudeDb}, unsigned{o.amplitudeVolts}, unsigned{o.groupDelay},
        unsigned{o.impulse}, unsigned{o.phaseDegrees}, unsigned{o.phaseRadians},
        unsigned{o.poleZero}, unsigned{o.step}, unsigned{form.smallSignal()}}) {
    out += platform::formatNumber("%10u\n", value);
  }
  return out;
}

ParameterFileRead readParameterFile(const std::string& path) {
  ParameterFileRead read;
  platform::LineReader reader(path, LineBuffer);
  if (!reader.isOpen()) {
    read.error = ParameterFileError::CannotOpen;
    return read;
  }
  platform::TextLine line;
  if (!reader.next(line)) {
    read.error = ParameterFileError::Empty;
    return read;
  }
  // Set in advance, so that each early return below reports a bad version; the error is cleared
  // only at the end.
  read.error = ParameterFileError::BadVersion;
  if (line.overlong || !versionMatches(line.text)) return read;

  std::string texts[TextLines];
  for (std::string& text : texts) {
    // All eight texts are required; a file that ends among them is refused.
    if (!reader.next(line) || line.overlong) return read;
    text = parameterText(line.text);
  }
  // Older files end early; what is missing or unreadable takes the defaults.
  std::uint32_t flags[FlagLines] = {design::Butterworth, design::LowPass, 1};
  for (std::uint32_t& flag : flags) {
    if (!reader.next(line)) break;
    if (line.overlong) return read;
    if (std::optional<std::uint32_t> value = unsignedValue(line.text)) flag = *value;
  }
  // The values are unsigned, so a wrapped minus is refused here as well, before the casts to int.
  if (flags[0] > design::Bessel || flags[1] > design::BandStop) return read;

  FilterParameters& p = read.parameters;
  p.ripple = texts[0];
  p.stopLow = texts[1];
  p.stopHigh = texts[2];
  p.cornerLow = texts[3];
  p.cornerHigh = texts[4];
  p.gain = texts[5];
  // texts[6] is the clock line, which is read to keep the count but not taken over.
  p.attenuation = texts[7];
  p.approximation = static_cast<int>(flags[0]);
  p.filterType = static_cast<int>(flags[1]);
  p.options.amplitudeDb = flags[2] != 0;
  p.options.amplitudeVolts = flags[3] != 0;
  p.options.groupDelay = flags[4] != 0;
  p.options.impulse = flags[5] != 0;
  p.options.phaseDegrees = flags[6] != 0;
  p.options.phaseRadians = flags[7] != 0;
  p.options.poleZero = flags[8] != 0;
  p.options.step = flags[9] != 0;
  p.smallSignal = flags[10] != 0;
  read.error = ParameterFileError::None;
  return read;
}

const char* parameterFileErrorText(ParameterFileError error) {
  switch (error) {
    case ParameterFileError::CannotOpen:
      return "Unable to open file for reading";
    case ParameterFileError::Empty:
      return "Save File is Empty";
    case ParameterFileError::BadVersion:
      return "Bad save file\nI can't handle this version";
    case ParameterFileError::None:
      break;
  }
  return "";
}

}  // namespace sievra
