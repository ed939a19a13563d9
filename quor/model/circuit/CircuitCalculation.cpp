// The calculation driver of an IPmodule instance: each calculation line through the macro
// library (MACRO: modules) or through the module's equations as C text in the interpreter
// (IPMODULE: modules), and the limits of the parameters.

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/numbers.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/circuit/formatSignificant.h"
#include "quor/model/circuit/macroLibrary.h"
#include "quor/model/circuit/showProblem.h"

namespace quor {
namespace {

// Names a calculation line may pass.
constexpr std::size_t MaxNames = 10;
// A limit beyond these means none on that side.
constexpr double NoLowLimit = -1e38;
constexpr double NoHighLimit = 1e38;
// This lies below the size of the no-limit values, so a side without a limit passes the test and
// is written as CALC.
constexpr double ShownAsCalc = 1e37;
// The tolerance is a fraction of the limit: a high limit of 100 lets values up to 100.05 through,
// and a limit of 0 allows no excess.
constexpr double LimitTolerance = 0.0005;

// What "%s" and "%lf" skip.
constexpr std::string_view Blanks = " \t\n\r\v\f";

// The text split at any of the separators.
std::vector<std::string> splitAt(std::string_view text, std::string_view separators) {
  std::vector<std::string> all;
  std::size_t i = 0;
  while (i < text.size()) {
    // The min turns "not found" into the end of the text. Runs of separators therefore yield no
    // empty pieces, and trailing ones end the loop.
    i = std::min(text.find_first_not_of(separators, i), text.size());
    const std::size_t end = std::min(text.find_first_of(separators, i), text.size());
    if (end > i) all.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return all;
}

// As successive "%s" conversions read it.
std::vector<std::string> words(std::string_view text) { return splitAt(text, Blanks); }

// For "1 to 10" the low side is word 0 and the high side word 2. Missing words stay empty, which
// limitOf takes as no limit.
std::array<std::string, 3> threeWords(std::string_view text) {
  std::vector<std::string> all = words(text);
  std::array<std::string, 3> three;
  for (std::size_t i = 0; i < three.size() && i < all.size(); ++i) three[i] = std::move(all[i]);
  return three;
}

// A number as "%lf" reads it in the C locale, but only a finite decimal one: what goes into C
// text must be a plain number, and infinities, NaNs and hexadecimal numbers are none.
std::optional<double> readNumber(std::string_view text) {
  std::size_t i = std::min(text.find_first_not_of(Blanks), text.size());
  // The sign is stepped over first so that "-0x10" is refused like "0x10".
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    return std::nullopt;
  }
  double value = 0.0;
  if (platform::parseDouble(text, value) == 0 || !std::isfinite(value)) return std::nullopt;
  return value;
}

int readInt(std::string_view text) {
  int value = 0;
  platform::parseInt(text, value);
  return value;
}

// Either flag makes applyParameterLimits rewrite the range text; computed also adds to the number
// of words expected from the equations.
struct Limit {
  double value = 0.0;
  bool fromClock = false;
  bool computed = false;
};

// One side of a parameter's limits from its limit word: "FcDIV<d>" (the clock in kHz over d),
// "<d>DIVFc" (d over the clock in kHz), "CALC" (computed: the range text's word until the
// equations give one) or a number. A word that says nothing usable means no limit.
Limit limitOf(const std::string& word, const std::string& rangeWord, double clockHz, double none) {
  constexpr std::string_view FcDiv = "FcDIV";
  constexpr std::string_view DivFc = "DIVFc";
  Limit limit;
  std::optional<double> value;
  if (word == "CALC") {
    limit.computed = true;
    // A range word of CALC means that no limit has been worked out yet, so the side stays open.
    if (rangeWord != "CALC") value = readNumber(rangeWord);
  } else if (word.starts_with(FcDiv)) {
    limit.fromClock = true;
    if (const auto d = readNumber(std::string_view(word).substr(FcDiv.size()))) {
      // With a clock of 250000 Hz, "FcDIV10" gives 250000 / (10 * 1000) = 25.
      value = clockHz / (*d * 1000.0);
    }
  } else if (word.size() > DivFc.size() && word.ends_with(DivFc)) {
    limit.fromClock = true;
    if (const auto d = readNumber(std::string_view(word).substr(0, word.size() - DivFc.size()))) {
      // With a clock of 250000 Hz, "50DIVFc" gives 50 * 1000 / 250000 = 0.2.
      value = *d * 1000.0 / clockHz;
    }
  } else {
    value = readNumber(word);
  }
  // A divisor or clock of zero gives an infinity or NaN, which ends here as no limit.
  limit.value = value && std::isfinite(*value) ? *value : none;
  return limit;
}

}  // namespace

// A PFUNCTION: line: "%d %d %s" and up to ten names.
struct Circuit::CalculationLine {
  bool complete = false;  // column, row and function were all read
  int column = 0;
  int row = 0;
  std::string function;
  std::vector<std::string> names;

  // "2 1 F A B" gives column 2, row 1, function F and names A and B. A line that breaks off before
  // the function leaves complete false, and names after the tenth are dropped.
  explicit CalculationLine(std::string_view text) {
    std::size_t used = platform::parseInt(text, column);
    if (used == 0) return;
    text.remove_prefix(used);
    used = platform::parseInt(text, row);
    if (used == 0) return;
    text.remove_prefix(used);
    std::vector<std::string> rest = words(text);
    if (rest.empty()) return;
    complete = true;
    function = rest.front();
    for (std::size_t i = 1; i < rest.size() && names.size() < MaxNames; ++i) {
      names.push_back(rest[i]);
    }
  }
  int count() const { return static_cast<int>(names.size()); }
};

std::string Circuit::getResultLine(int k) const {
  return k >= 0 && k < MaxResults ? resultLines_[k] : std::string();
}

double Circuit::getLimitedValue(int k) const {
  return k >= 0 && k < MaxResults ? limitedValues_[k] : 0.0;
}

// The clock of used cell 0 stands for the whole module, whichever cell a calculation line names.
double Circuit::clockHz() const {
  return static_cast<double>(getClockFrequency(getCellClock(0))) * 1000.0;
}

// Position k on the calculation line is also the index into the limit and range texts, so a line
// must name its parameters in the module's order, starting with the first. The result is the
// number of CALC limit words, which runEquationLine needs to know how much output to expect.
int Circuit::applyParameterLimits(int n, std::span<const double> values) {
  const double clock = clockHz();
  int calcWords = 0;
  n = std::min({n, static_cast<int>(values.size()), static_cast<int>(MaxResults)});
  for (int k = 0; k < n; ++k) {
    const std::array<std::string, 3> limitWords = threeWords(limitTexts_.getAt(k));
    const std::array<std::string, 3> rangeWords = threeWords(rangeTexts_.getAt(k));
    Limit low = limitOf(limitWords[0], rangeWords[0], clock, NoLowLimit);
    Limit high = limitOf(limitWords[2], rangeWords[2], clock, NoHighLimit);
    calcWords += (low.computed ? 1 : 0) + (high.computed ? 1 : 0);
    if (low.fromClock || low.computed || high.fromClock || high.computed) {
      // The limits become what the range text shows.
      auto shown = [](Limit& limit, bool calc) {
        if (calc) return std::string("CALC");
        std::string text = formatSignificant(limit.value);
        // Rounding the limit to its displayed text makes the comparison below use the same figure
        // that the range shows.
        limit.value = readNumber(text).value_or(limit.value);
        return text;
      };
      const std::string lowText = shown(low, low.value <= -ShownAsCalc);
      const std::string highText = shown(high, high.value >= ShownAsCalc);
      // The form "low to high" matters: threeWords must find the high side as the third word when
      // the range text is read again.
      rangeTexts_.setAt(k, lowText + " to " + highText);
    }
    const double value = values[k];
    limitedValues_[k] = value;
    adjusted_[k] = 0;
    // With a low limit of 10, 9.996 passes because the bound is 9.995, while 9.99 becomes 10 and
    // is flagged. The fabs keeps the tolerance outward for negative limits too: -10 gives a bound
    // of -10.005.
    if (value < low.value - std::fabs(low.value) * LimitTolerance) {
      limitedValues_[k] = low.value;
      adjusted_[k] = 1;
    } else if (value > high.value + std::fabs(high.value) * LimitTolerance) {
      limitedValues_[k] = high.value;
      adjusted_[k] = 1;
    }
  }
  return calcWords;
}

std::string Circuit::doFunctions(bool showCodes) {
  std::string returned;
  // The lines share one set of results, so a later line overwrites the value texts, ranges and
  // flags of an earlier one. Only equation lines add to the returned text.
  for (const std::string& text : calculationLines_.strings()) {
    const CalculationLine line(text);
    if (!line.complete) {
      info("Function " + line.function + " not found");
      continue;
    }
    // A name that is not found passes 0.0.
    std::array<double, MaxNames> values{};
    for (int k = 0; k < line.count(); ++k) {
      const int p = findParam(line.names[k]);
      if (p < 0) {
        info("IPmodule Library:  Parameter name '" + line.names[k] + "' not found");
        continue;
      }
      values[k] = readNumber(getParamValue(p)).value_or(0.0);
    }
    // The span covers just the names on this line, not the unused slots of the array.
    const std::span<const double> used(values.data(), line.names.size());
    if (blockKind_ == IPmoduleBlock) {
      returned += runEquationLine(line, used, showCodes);
    } else {
      runMacroLine(line, used);
    }
  }
  return returned;
}

void Circuit::runMacroLine(const CalculationLine& line, std::span<const double> values) {
  const RunFunctionFunction runFunction = bindRunFunction();
  TransferData* record = bindCreateTransferData();
  // The record is created for this one call: it is filled, run, checked, copied from and released.
  // Every return after this check must release it.
  if (record == nullptr) {
    info("Function " + line.function + " not found: the macro library made no record for it");
    return;
  }
  const int n = line.count();
  record->setLibraryName(libraryName_.c_str());
  record->setFunctionName(line.function.c_str());
  record->setCell(line.column, line.row);
  record->setParameterCount(static_cast<unsigned int>(n));
  for (int k = 0; k < n; ++k) {
    const auto index = static_cast<unsigned int>(k);
    record->setParameter(index, values[k]);
    record->setRangeText(index, rangeTexts_.getAt(k).c_str());
    record->setLimitText(index, limitTexts_.getAt(k).c_str());
  }
  record->setClock(clockHz());
  runFunction(*record);

  // Both failure exits come before anything is copied, so the module keeps its earlier codes,
  // ranges and results.
  if (record->getFunctionFound() == 0) {
    info("Function " + line.function + " not found");
    record->release();
    return;
  }
  if (record->getCapacitorsValid() == 0) {
    info("Cap values invalid.  Bad cell index.");
    record->release();
    return;
  }
  const int cell = findUsedCell(line.column, line.row);
  // The order matches the columns of codes_, and setCapValue clamps each code to 0 to 255.
  const int codes[] = {record->getCA(), record->getCB(), record->getCC(), record->getCD(),
                       record->getCI()};
  // A cell the module does not use has nowhere to keep codes.
  if (cell >= 0) {
    for (int k = 0; k < 5; ++k) setCapValue(cell, k, codes[k]);
  }
  auto text = [](const char* t) { return t != nullptr ? std::string(t) : std::string(); };
  // The counts come from the library and are held to MaxResults, the bound of the result arrays.
  const int ranges = std::clamp(record->getRangeCount(), 0, static_cast<int>(MaxResults));
  for (int k = 0; k < ranges; ++k) {
    rangeTexts_.setAt(k, text(record->getRangeText(static_cast<unsigned int>(k))));
  }
  valueTextCount_ = std::clamp(record->getValueCount(), 0, static_cast<int>(MaxResults));
  for (int k = 0; k < valueTextCount_; ++k) {
    valueTexts_[k] = text(record->getValueText(static_cast<unsigned int>(k)));
  }
  resultLineCount_ = std::clamp(record->getResultCount(), 0, static_cast<int>(MaxResults));
  for (int k = 0; k < resultLineCount_; ++k) {
    resultLines_[k] = text(record->getResultLine(static_cast<unsigned int>(k)));
  }
  // Flags are taken for as many parameters as there are range texts. The limited values are not
  // touched on this path.
  for (int k = 0; k < ranges; ++k) adjusted_[k] = record->getAdjusted(static_cast<unsigned int>(k));
  // The texts have been copied into the module's own strings by now, so nothing here still needs
  // the record.
  record->release();
}

std::string Circuit::runEquationLine(const CalculationLine& line, std::span<const double> values,
                                     bool showCodes) {
  const int n = line.count();
  const int cell = findUsedCell(line.column, line.row);
  // This first pass comes before the program is built, because the program takes its limited
  // values and the length check below takes the count of CALC words.
  const int calcWords = applyParameterLimits(n, values);

  std::string program = platform::formatNumber("int NumberOfParameters = %d;\n", n);
  for (int k = 0; k < n; ++k) {
    const std::array<std::string, 3> limitWords = threeWords(limitTexts_.getAt(k));
    // A parameter with a computed limit goes in as given: the equations hold it to that limit.
    const bool computed = limitWords[0] == "CALC" || limitWords[2] == "CALC";
    // Each name becomes a C variable, so a parameter called Gain with value 2.5 yields "double
    // Gain = 2.500000;" and names must be valid C identifiers.
    program += "double " + line.names[k] +
               platform::formatNumber(" = %f;\n", computed ? values[k] : getLimitedValue(k));
  }
  program += platform::formatNumber("double Fc = %f;\n", clockHz());
  program += platform::formatNumber("int I = %d;\n", line.column);
  program += platform::formatNumber("int J = %d;\n\n", line.row);
  program += equations_;

  const std::string result = canvas_->interpretExpression(program);
  // The interpreter's output splits at blanks, tabs and line feeds only.
  const std::vector<std::string> output = splitAt(result, " \t\n");
  // The output is n value texts, then five codes, then one word per CALC limit: three parameters
  // with one computed limit make 3 + 5 + 1 = 9 words.
  const std::size_t expected = static_cast<std::size_t>(n + calcWords + 5);
  // A wrong count is reported but does not stop the method: missing value texts become empty, and
  // the checks below keep codes and limits that were not returned.
  if (output.size() != expected) {
    showProblem(owner(),
                "doFunctions:  IPmodule calculations did not return required " +
                    std::to_string(expected) + " parameters.\n This is what was returned:\n\n" +
                    result,
                std::string_view());
  }
  auto word = [&output](std::size_t i) { return i < output.size() ? output[i] : std::string(); };

  valueTextCount_ = n;
  for (int k = 0; k < n; ++k) valueTexts_[k] = word(static_cast<std::size_t>(k));
  const auto first = static_cast<std::size_t>(n);
  // The codes are stored only if all five were returned and the module uses the cell.
  if (output.size() >= first + 5 && cell >= 0) {
    for (int k = 0; k < 5; ++k) setCapValue(cell, k, readInt(output[first + k]));
  }
  // Computed limits follow the codes, low before high, parameter by parameter.
  std::size_t next = first + 5;
  auto side = [&](const std::string& limitWord, const std::string& rangeWord) {
    if (limitWord != "CALC") return rangeWord;
    // Each CALC side takes the next output word, so the calls must run in output order. The low
    // and high calls are separate statements below for that reason.
    const std::size_t at = next++;
    return at < output.size() ? output[at] : rangeWord;
  };
  for (int k = 0; k < n; ++k) {
    const std::array<std::string, 3> limitWords = threeWords(limitTexts_.getAt(k));
    const std::array<std::string, 3> rangeWords = threeWords(rangeTexts_.getAt(k));
    const std::string low = side(limitWords[0], rangeWords[0]);
    const std::string high = side(limitWords[2], rangeWords[2]);
    rangeTexts_.setAt(k, low + "  to  " + high);
  }
  // The second pass reads the computed limits just written to the range texts, so the flags and
  // limited values now reflect them; the first pass may have had only CALC there. It also rewrites
  // the clock-dependent and computed ranges in their rounded form.
  applyParameterLimits(n, values);

  if (!showCodes) return {};
  return platform::formatNumber("%3d %3d %3d %3d %3d - ", getCapValue(cell, 0),
                                getCapValue(cell, 1), getCapValue(cell, 2), getCapValue(cell, 3),
                                getCapValue(cell, 4));
}

Circuit::CalculationState Circuit::saveCalculationState() const {
  // The values are matched by position, so this list must follow the member order of
  // CalculationState. It covers what doFunctions changes, along with the cell clocks and parameter
  // values.
  return {codes_,      cellClocks_,      values_,      rangeTexts_, valueTextCount_,
          valueTexts_, resultLineCount_, resultLines_, adjusted_,   limitedValues_};
}

// The clock frequencies are not part of the state, so a caller that changes them for a trial
// calculation has to put them back itself.
void Circuit::restoreCalculationState(const CalculationState& state) {
  codes_ = state.codes;
  cellClocks_ = state.cellClocks;
  values_ = state.values;
  rangeTexts_ = state.rangeTexts;
  valueTextCount_ = state.valueTextCount;
  valueTexts_ = state.valueTexts;
  resultLineCount_ = state.resultLineCount;
  resultLines_ = state.resultLines;
  adjusted_ = state.adjusted;
  limitedValues_ = state.limitedValues;
}

}  // namespace quor
