/*
 * Builds the C text that a module's equations are run from, and reads numbers back out of a result
 * text. simFixedText writes the parameters and cell codes. assemble starts from the plan's fixed
 * text and adds the voltage lines, the two integers and the equations. programText has it write
 * the current numbers into those lines, while slotProgramText has it write references into __q_v
 * and __q_i, so that text does not depend on the data of a step. quantize rounds a number to the
 * same six decimals that appendFixed writes, and the functions at the end word the problems.
 */
#include "quor/sim/engine/simText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace quor {
namespace {

// Room for "%f" of the largest double.
constexpr std::size_t FixedBuffer = 320;

// The longest value, -9223372036854775808, takes 20 characters, so the buffer holds any 64-bit
// integer. to_chars writes no terminator, which is why the end comes from result.ptr.
void appendInt(std::string& out, std::int64_t v) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, result.ptr);
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A finite decimal number at the start of text (optional sign, no hexadecimal, no "inf" or
// "nan"); the characters it takes, 0 when there is none.
std::size_t readDecimal(std::string_view text, double& value) {
  std::size_t at = 0;
  // from_chars takes no leading plus, so the sign is read here and put back at the end: "-1.5 V"
  // gives -1.5 and 4 characters.
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  const std::string_view rest = text.substr(at);
  // The character after the sign must be a digit or a point. This keeps out a second sign, as in
  // "+-5", and the words from_chars would accept.
  if (rest.empty() || !(std::isdigit(static_cast<unsigned char>(rest[0])) || rest[0] == '.')) {
    return 0;
  }
  // from_chars would read "0x10" as 0 and stop at the x, so the prefix is refused before it gets
  // there.
  if (rest.size() > 1 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) return 0;
  double v = 0.0;
  const auto result =
      std::from_chars(rest.data(), rest.data() + rest.size(), v, std::chars_format::general);
  // value is written only after this test, so the caller's number survives a refusal, including
  // that of a number too large for a double.
  if (result.ec != std::errc() || !std::isfinite(v)) return 0;
  value = negative ? -v : v;
  return at + static_cast<std::size_t>(result.ptr - rest.data());
}

// Slot 4 becomes "double VinB_0 = __q_v[4];" without data, and the same line with the number
// itself when data is given.
void appendValueLine(std::string& out, std::string_view name, const SimDataLines* data, int slot) {
  out.append("double ").append(name).append(" = ");
  if (data != nullptr) {
    appendFixed(out, data->values[static_cast<std::size_t>(slot)]);
  } else {
    out.append("__q_v[");
    appendInt(out, slot);
    out.append("]");
  }
  out.append(";\n");
}

// The integers have slots of their own, counted apart from the voltages. value matters only when
// data is given.
void appendIntLine(std::string& out, std::string_view name, const SimDataLines* data, int slot,
                   std::int32_t value) {
  out.append("int ").append(name).append(" = ");
  if (data != nullptr) {
    appendInt(out, value);
  } else {
    out.append("__q_i[");
    appendInt(out, slot);
    out.append("]");
  }
  out.append(";\n");
}

// The order of the lines fixes the meaning of each slot, and data->values must follow it: four per
// input, three for Vout, then three for each k below usedCells. Two inputs and three used cells
// make 8 + 3 + 6 = 17 slots, with V1_1 at 11 and V2_3 at 16. Both forms of the text come from this
// one walk, so their slots cannot drift apart.
std::string assemble(const SimModulePlan& module, const SimDataLines* data) {
  std::string out;
  out.reserve(module.fixedText.size() + module.equations.size() + 512);
  out.append(module.fixedText);
  int slot = 0;
  for (int i = 0; i < module.inputCount; ++i) {
    const std::string base = std::string("Vin") + (i == 0 ? "A" : "B") + "_";
    for (int j = 0; j < 4; ++j) {
      appendValueLine(out, base + char('0' + j), data, slot++);
      if (j == 0) out.append("\n");
    }
  }
  out.append("\n");
  for (int d = 1; d <= 3; ++d) appendValueLine(out, "Vout_" + std::to_string(d), data, slot++);
  // Counting starts at 1, so a module with a single used cell gets no inner voltages.
  for (int k = 1; k < module.usedCells; ++k) {
    out.append("\n");
    for (int j = 1; j <= 3; ++j) {
      appendValueLine(out, "V" + std::to_string(k) + "_" + std::to_string(j), data, slot++);
    }
  }
  out.append("\n");
  appendIntLine(out, "PHASE1", data, 0, data != nullptr ? data->phase : 0);
  appendIntLine(out, "TZERO", data, 1, data != nullptr ? data->tzero : 0);
  out.append("\n//Equations supplied by IPmodule:\n").append(module.equations);
  return out;
}

std::string duringSimulation(const std::string& moduleId) {
  return "During simulation of IPmodule:  " + moduleId + "\n\n";
}

}  // namespace

double quantize(double v) {
  if (!std::isfinite(v)) return v;
  char buffer[FixedBuffer];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
  double q = 0.0;
  std::from_chars(buffer, written.ptr, q);
  return q;
}

SimValue simValue(double raw) { return {raw, quantize(raw)}; }

void appendFixed(std::string& out, double v) {
  char buffer[FixedBuffer];
  if (!std::isfinite(v)) {
    // Never reaches C text from the simulation; kept readable should it happen.
    const int n = std::snprintf(buffer, sizeof buffer, "%f", v);
    out.append(buffer, static_cast<std::size_t>(n));
    return;
  }
  // The longest finite result has a sign, 309 digits, a point and 6 decimals, 317 characters in
  // all, which fits the buffer.
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
  out.append(buffer, written.ptr);
}

// Rewrites the number in the shortest form that reads back as the same double, so " +1.50 "
// becomes "1.5". The whole trimmed text must be the number: "5 V" gives nothing.
std::optional<std::string> parameterValueText(std::string_view value) {
  while (!value.empty() && isBlank(value.front())) value.remove_prefix(1);
  while (!value.empty() && isBlank(value.back())) value.remove_suffix(1);
  double v = 0.0;
  if (value.empty() || readDecimal(value, v) != value.size()) return std::nullopt;
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, written.ptr);
}

// On the first value that is no number, problem is filled and the text is empty; on success
// problem is left as it was.
std::string simFixedText(const std::string& moduleId, const std::vector<std::string>& names,
                         const std::vector<std::string>& values,
                         const std::vector<SimCellCodes>& cells, std::string& problem) {
  std::string out = "//" + moduleId + " IPmodule code to be interpreted.\n\n";
  out += "//Data supplied by simulator:\n\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A name without a value is treated as having an empty one, which parameterValueText refuses.
    const std::string value = i < values.size() ? values[i] : std::string();
    const std::optional<std::string> text = parameterValueText(value);
    if (!text) {
      problem = parameterProblemText(moduleId, names[i], value);
      return {};
    }
    out += "double " + names[i] + " = " + *text + ";\n";
  }
  static constexpr const char* CodeNames[5] = {"CA", "CB", "CC", "CD", "CI"};
  for (const SimCellCodes& cell : cells) {
    out += "\n";
    for (int k = 0; k < 5; ++k) {
      // The column and row follow the code name directly, so column 1, row 2 gives CA12.
      out.append("int ").append(CodeNames[k]);
      appendInt(out, cell.column);
      appendInt(out, cell.row);
      out.append(" = ");
      appendInt(out, cell.codes[static_cast<std::size_t>(k)]);
      out.append(";\n");
    }
  }
  out += "\n";
  return out;
}

std::string programText(const SimModulePlan& module, const SimDataLines& data) {
  return assemble(module, &data);
}

std::string slotProgramText(const SimModulePlan& module) { return assemble(module, nullptr); }

// Stops at the first thing that is no number or when the array is full, and returns how many were
// read. "1 2 x 3" gives 2, and entries from that count on keep their earlier contents.
int readResultNumbers(std::string_view text, std::array<double, 20>& numbers) {
  int n = 0;
  while (n < static_cast<int>(numbers.size())) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    const std::size_t used = readDecimal(text, numbers[static_cast<std::size_t>(n)]);
    if (used == 0) break;
    text.remove_prefix(used);
    ++n;
  }
  return n;
}

std::string noSourceProblem(const std::string& moduleId) {
  return "One of the input contacts of IPmodule " + moduleId +
         "\nis not connected to a signal source.";
}

std::string noEquationsProblem(const std::string& moduleId) {
  return duringSimulation(moduleId) +
         "No simulation equations were found.\n\nThe simulator cannot run with IPmodules "
         "that\ndo not contain simulation equations.";
}

// The text ends in a colon and a blank line, leaving room for something to be put after it.
std::string tooFewNumbersProblem(const std::string& moduleId, int got, int required) {
  return duringSimulation(moduleId) + "Only " + std::to_string(got) + " out of the required " +
         std::to_string(required) +
         " \nvoltage parameters were returned by the\nsimulation equations:\n\n";
}

std::string parameterProblemText(const std::string& moduleId, const std::string& name,
                                 const std::string& value) {
  return duringSimulation(moduleId) + "The value \"" + value + "\" of parameter " + name +
         " is not a number.";
}

}  // namespace quor
