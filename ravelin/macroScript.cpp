#include "macroScript.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "asciiCase.h"
#include "calc/calculator.h"
#include "calc/ref.h"
#include "macros/macroHelpers.h"
#include "platform/ini.h"
#include "platform/lineReader.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/paths.h"

namespace ravelin {
namespace {

using CalculatorRef = calc::Ref<I_QJCalculator>;
using NodeRef = calc::Ref<I_ExpressionNode>;

constexpr unsigned int ParameterCount = 20;
constexpr unsigned int MaxResultCount = 19;
// Lines are read as the designer's scripts were always read: 1023 characters and the line end.
constexpr std::size_t LineBuffer = 1024;
constexpr const char* QuorIniPath = "./quordata/quor.ini";

constexpr std::string_view Blanks = " \t\r\n\v\f";

void warn(const std::string& caption, const std::string& text) {
  platform::showMessage(platform::MessageOwner::none(), caption, text,
                        platform::MessageIcon::Warning);
}

std::string_view trim(std::string_view text) {
  std::size_t start = text.find_first_not_of(Blanks);
  if (start == std::string_view::npos) return {};
  std::size_t end = text.find_last_not_of(Blanks);
  return text.substr(start, end - start + 1);
}

// The first three words of a text separated by `delimiters`; missing ones are empty.
std::array<std::string, 3> words(std::string_view text, std::string_view delimiters) {
  std::array<std::string, 3> result;
  std::size_t pos = 0;
  for (std::string& word : result) {
    std::size_t start = text.find_first_not_of(delimiters, pos);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find_first_of(delimiters, start);
    if (end == std::string_view::npos) end = text.size();
    word = std::string(text.substr(start, end - start));
    pos = end;
  }
  return result;
}

// The number n of a script name "P<n>" (either case of P); nothing for any other name. The whole
// rest must be the number, so that "P1gain" is a variable of the script's own and not P1.
std::optional<int> parameterNumber(std::string_view name) {
  if (name.size() < 2 || (name[0] != 'P' && name[0] != 'p')) return std::nullopt;
  std::string_view digits = name.substr(1);
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int n = 0;
  if (platform::parseInt(digits, n) != digits.size()) return std::nullopt;
  return n;
}

// The libraries folder: [Libraries] LibraryPath of quor.ini, else "libraries" beside the start
// directory. A script named with a folder part is taken below the libraries folder as named;
// otherwise it is in the record's library.
std::string scriptPath(TransferData& record) {
  std::string function = record.getFunctionName();
  std::string relative = function.find_first_of("/\\") != std::string::npos
                             ? function
                             : std::string(record.getLibraryName()) + "/" + function;
  relative = platform::fromWindowsPath(relative);
  std::string libraryPath =
      platform::readProfileString("Libraries", "LibraryPath", "ERROR", 256, QuorIniPath);
  std::string root;
  // An empty LibraryPath names no folder either; it would put the libraries at the file
  // system's root.
  if (libraryPath == "ERROR" || libraryPath.empty()) {
    root = platform::startDirectory();
    relative = "../libraries/" + relative;
  } else {
    root = platform::fromWindowsPath(libraryPath);
  }
  // Every part may differ in case from what the designer's files say, the root's too.
  std::string path = platform::joinPath(root, relative);
  return platform::findPath("", path).value_or(path);
}

// One bound of a parameter from its limit word: a number, "FcDIV<n>" (the clock in kHz over n),
// "<d>DIVFc" (d over the clock in kHz) or "CALC" (the designer's computed bound, which it has put
// into the range text). Nothing when the word says nothing usable.
struct Bound {
  std::optional<double> value;
  bool fromClock = false;
};

Bound readBound(const std::string& limitWord, const std::string& rangeWord, double clock) {
  const std::string& word = limitWord == "CALC" ? rangeWord : limitWord;
  Bound bound;
  if (word.empty() || word == "CALC") return bound;
  constexpr std::string_view FcDiv = "FcDIV";
  constexpr std::string_view DivFc = "DIVFc";
  float number = 0.0f;
  if (word.starts_with(FcDiv)) {
    bound.fromClock = true;
    if (platform::parseFloat(std::string_view(word).substr(FcDiv.size()), number) == 0) {
      return bound;
    }
    if (number == 0 || !(clock > 0)) return bound;
    bound.value = clock / (number * 1000.0);
  } else if (word.size() > DivFc.size() && word.ends_with(DivFc)) {
    bound.fromClock = true;
    if (platform::parseFloat(std::string_view(word).substr(0, word.size() - DivFc.size()),
                             number) == 0 ||
        !(clock > 0)) {
      return bound;
    }
    bound.value = number * 1000.0 / clock;
  } else {
    if (platform::parseFloat(word, number) == 0) return bound;
    bound.value = number;
  }
  if (!std::isfinite(*bound.value)) bound.value.reset();
  return bound;
}

// Clamps parameter `index` to its limits text and returns the value the script sees.
double clampParameter(TransferData& record, unsigned int index, double clock) {
  std::array<std::string, 3> limit = words(record.getLimitText(index), Blanks);
  std::array<std::string, 3> range = words(record.getRangeText(index), Blanks);
  Bound low = readBound(limit[0], range[0], clock);
  Bound high = readBound(limit[2], range[2], clock);
  constexpr double Infinity = std::numeric_limits<double>::infinity();
  bool showRange = (low.fromClock || high.fromClock) && low.value && high.value;
  return getParameterInRange(record, index, low.value.value_or(-Infinity),
                             high.value.value_or(Infinity), showRange);
}

// A script value as a capacitor code. The value is rounded half up in double, so that a huge or
// negative value cannot wrap into a small code on the way; NaN, anything from 256 up and anything
// negative give 255, and 0 gives 1.
unsigned int scriptCode(double value) {
  double x = value + 0.5;
  if (std::isnan(x) || x >= 256 || std::trunc(x) < 0) return 255;
  unsigned int code = static_cast<unsigned int>(std::trunc(x));
  return code == 0 ? 1 : code;
}

// A line of the file as the runner sees it: one physical line, however long.
struct ScriptLine {
  std::string text;
  bool tooLong = false;
};

bool nextLine(platform::LineReader& reader, ScriptLine& line) {
  platform::TextLine chunk;
  if (!reader.next(chunk)) return false;
  line.text = std::move(chunk.text);
  line.tooLong = chunk.overlong;
  while (chunk.overlong && reader.next(chunk)) {
  }
  return true;
}

void syntaxError(const std::string& path, int line) {
  warn("Syntax error", platform::formatNumber("Macro script error in file \"%s\"\r\nin line %d",
                                              path.c_str(), line));
}

bool opensSection(std::string_view line) { return words(line, " \r\n")[0] == "EQUATIONS:"; }

}  // namespace

void runMacroScript(TransferData& record) {
  // A NaN has no place in any range and no code to become; the record is left as the designer
  // filled it, the offending parameters flagged.
  bool usable = true;
  for (unsigned int i = 0; i < ParameterCount; ++i) {
    if (std::isnan(record.getParameter(i))) {
      record.setAdjusted(i);
      usable = false;
    }
  }
  if (!usable) return;
  const double clock = record.getClock();

  CalculatorRef calculator;
  try {
    calculator = CalculatorRef::adopt(new calc::Calculator());
  } catch (...) {
  }
  if (!calculator) {
    warn("Required DLL missing...",
         "Error loading libravelin.so (Script Compiler).\r\nPlease contact customer support.");
    return;
  }

  const std::string path = scriptPath(record);
  platform::LineReader reader(path, LineBuffer);
  if (!reader.isOpen()) {
    warn("Error opening a .amm file", "Could not open file:\n" + path);
    return;
  }

  for (unsigned int i = 1; i <= ParameterCount; ++i) {
    double value = clampParameter(record, i - 1, clock);
    calculator->defineValue(value, platform::formatNumber("P%u", i).c_str());
  }
  calculator->defineValue(clock, "Fc");

  int highestP = 0;
  bool showValues = false;
  bool inSection = false;
  ScriptLine line;
  for (int number = 1; nextLine(reader, line); ++number) {
    if (!inSection) {
      inSection = !line.tooLong && opensSection(line.text);
      continue;
    }
    if (line.text.starts_with("ENDEQUATIONS:")) break;
    std::string_view statement = trim(line.text);
    if (!line.tooLong) {
      if (statement.empty() || statement[0] == '#' || statement[0] == ';' || statement[0] == '/') {
        continue;
      }
      if (startsWithIgnoreCase(statement, "println")) {
        printStatement("", *calculator, record);
        continue;
      }
      if (startsWithIgnoreCase(statement, "print")) {
        calc::forgetEvaluationFailure();
        printStatement(std::string(statement), *calculator, record);
        if (!calc::lastEvaluationFailed()) continue;
        syntaxError(path, number);
        return;
      }
    }
    // A line longer than the reader takes at once is never parsed in pieces.
    NodeRef node = line.tooLong
                       ? NodeRef()
                       : NodeRef::adopt(calculator->parse(std::string(statement).c_str(), nullptr));
    if (!node) {
      syntaxError(path, number);
      return;
    }
    const char* rawName = node->getName();
    std::string_view name = rawName != nullptr ? rawName : "";
    std::optional<int> p = parameterNumber(name);
    if (p && *p <= static_cast<int>(ParameterCount)) highestP = std::max(highestP, *p);
    double value = node->evaluate();
    // A statement that cannot be evaluated (too much work, a scan cut short) is as unusable as
    // one that does not parse.
    if (calc::lastEvaluationFailed()) {
      syntaxError(path, number);
      return;
    }
    if (equalsIgnoreCase(name, "ShowValues") && value != 0) showValues = true;
  }

  const int cellX = record.getCellX();
  const int cellY = record.getCellY();
  const bool firstCell = cellX == 0 && cellY == 0;
  const std::string suffix = platform::formatNumber("%d%d", cellX, cellY);
  constexpr std::string_view Letters = "ABCDI";
  std::array<unsigned int, 5> codes{};
  std::string values;
  for (NodeRef node = NodeRef::adopt(calculator->firstDefinition()); node;
       node = NodeRef::adopt(calculator->nextDefinition())) {
    const char* rawName = node->getName();
    if (rawName == nullptr || *rawName == '\0') continue;
    std::string_view name = rawName;
    double value = node->evaluate();
    std::optional<int> p = parameterNumber(name);
    if (showValues && !(p && *p > highestP)) {
      values += platform::formatNumber("%s = %.15f\r\n", rawName, value);
    }
    if (name[0] == 'C' || name[0] == 'c') {
      for (std::size_t k = 0; k < Letters.size(); ++k) {
        std::string code = std::string("C") + Letters[k];
        if (equalsIgnoreCase(name, code + suffix) || (firstCell && equalsIgnoreCase(name, code))) {
          codes[k] = scriptCode(value);
        }
      }
    }
  }

  if (showValues && firstCell) {
    platform::showMessage(platform::MessageOwner::none(), "Macro Script Values", values);
  }
  record.setCapacitorsValid();
  record.setCA(codes[0]);
  record.setCB(codes[1]);
  record.setCC(codes[2]);
  record.setCD(codes[3]);
  record.setCI(codes[4]);
  for (NodeRef node = NodeRef::adopt(calculator->firstDefinition()); node;
       node = NodeRef::adopt(calculator->nextDefinition())) {
    const char* name = node->getName();
    std::optional<int> p = parameterNumber(name != nullptr ? name : "");
    if (p && *p >= 1 && *p <= static_cast<int>(ParameterCount)) {
      record.setValueText(*p - 1, formatSiValue(node->evaluate()).c_str());
    }
  }
  const unsigned int count = static_cast<unsigned int>(record.getResultCount());
  if (*record.getResultLine(count) != '\0') record.setResultCount(count + 1);
}

void printStatement(const std::string& text, I_QJCalculator& calculator, TransferData& record) {
  const unsigned int count = static_cast<unsigned int>(record.getResultCount());
  if (count >= MaxResultCount) return;
  if (text.empty()) {
    record.setResultCount(count + 1);
    return;
  }
  std::string_view rest = std::string_view(text).substr(std::min<std::size_t>(5, text.size()));
  std::size_t start = rest.find_first_not_of(Blanks);
  if (start == std::string_view::npos) return;
  rest.remove_prefix(start);
  std::string shown;
  if (rest[0] == '"') {
    rest.remove_prefix(1);
    if (!rest.empty() && rest.back() == '"') rest.remove_suffix(1);
    shown = rest;
  } else {
    shown = formatSiValue(calculator.evaluate(std::string(rest).c_str()));
  }
  record.setResultLine(count, (record.getResultLine(count) + shown).c_str());
}

std::string formatSiValue(double value) {
  using platform::formatNumber;
  const double a = std::fabs(value);
  if (!std::isfinite(value) || a < 1e-10) return formatNumber("%.1e", value);
  if (a < 1e-9) return formatNumber("%.4fp", value * 1e12);
  if (a < 1e-8) return formatNumber("%.3fp", value * 1e12);
  if (a < 1e-7) return formatNumber("%.2fp", value * 1e12);
  if (a < 1e-6) return formatNumber("%.4fu", value * 1e6);
  if (a < 1e-5) return formatNumber("%.3fu", value * 1e6);
  if (a < 1e-4) return formatNumber("%.2fu", value * 1e6);
  if (a < 0.001) return formatNumber("%.4fm", value * 1000);
  if (a < 0.01) return formatNumber("%.3fm", value * 1000);
  if (a < 0.1) return formatNumber("%.2fm", value * 1000);
  if (a < 1) return formatNumber("%.3f", value);
  if (a < 100) return formatNumber("%.2f", value);
  if (a < 1000) return formatNumber("%.1f", value);
  if (a < 1e4) return formatNumber("%.3fk", value * 0.001);
  if (a < 1e5) return formatNumber("%.2fk", value * 0.001);
  if (a < 1e6) return formatNumber("%.1fk", value * 0.001);
  if (a < 1e7) return formatNumber("%.3fM", value * 1e-6);
  if (a < 1e8) return formatNumber("%.2fM", value * 1e-6);
  if (a < 1e9) return formatNumber("%.1fM", value * 1e-6);
  if (a < 1e10) return formatNumber("%.3fG", value * 1e-9);
  if (a < 1e11) return formatNumber("%.2fG", value * 1e-9);
  if (a < 1e12) return formatNumber("%.1fG", value * 1e-9);
  return formatNumber("%.1e", value);
}

}  // namespace ravelin
