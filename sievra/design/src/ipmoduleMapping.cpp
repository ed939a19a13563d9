/*
 * Maps each section of a transformed design to a hardware module with its frequency, gain and Q,
 * and prints the result as a table. mapStages spreads the gain constant evenly over the stages,
 * evaluates them, chooses their listing order from their gains, and then evaluates the first
 * listed stage again with the passband gain on top. The stages vector stays in section order;
 * listing holds indexes into it in table order. Range marks, flag and block budget are taken after
 * that second evaluation, so they describe the values that are printed.
 */
#include "sievra/design/ipmoduleMapping.h"

#include <array>
#include <charconv>
#include <cmath>

namespace sievra::design {

namespace {

constexpr double KHzPerRadPerSecond = 0.000159154943091895;
constexpr double ConsumedGain = -2.0;
constexpr double HighFrequencyEmpty = -9999.0;
constexpr int ChipBlocks = 20;

const std::array<std::string_view, 11> ModuleTexts = {
    "",
    "F01   LoPass   LoQ \t",
    "F02   LoPass   HiQ \t",
    "F03   HiPass   LoQ \t",
    "F04   HiPass   HiQ \t",
    "F05   BandPass LoQ \t",
    "F06   BandPass HiQ \t",
    "F07   BandStop LoQ \t",
    "F08   BandStop HiQ \t",
    "F09   LoPass BiLin \t",
    "F10   HiPass BiLin \t",
};

// Negated so that NaN counts as outside.
bool outside(double value, double low, double high) { return !(value >= low && value <= high); }
bool foOutside(double fo) { return outside(fo, 0.007, 100.0); }
bool gainOutside(double gain) { return outside(gain, 0.01, 20.0); }
bool qOutside(double q) { return outside(q, 0.1, 100.0); }

// printf's "%-6.3g" without the locale: three significant digits, left-aligned in six.
void appendPadded(std::string& out, double value) {
  std::array<char, 64> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                              std::chars_format::general, 3);
  std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  out += text;
  // Longer texts are not cut: 1234 prints as "1.23e+03", eight characters, and gets no padding.
  if (text.size() < 6) out.append(6 - text.size(), ' ');
}

enum class SectionKind { FirstOrder, AllPole, FiniteZeros };

SectionKind kindOf(const FilterDesign& design, std::size_t i, std::size_t sectionCount) {
  bool lowOrHigh = design.filterType == LowPass || design.filterType == HighPass;
  // Band designs have an even order after the transform, so only low-pass and high-pass can have a
  // first-order section, and it is at index 0.
  if (design.order % 2 && i == 0 && lowOrHigh) return SectionKind::FirstOrder;
  bool allPoleDesign = design.approximation == Butterworth || design.approximation == Chebyshev;
  // Comes before the all-pole test because band-stop sections have zeros at or around the centre
  // even for Butterworth and Chebyshev.
  if (design.filterType == BandStop) return SectionKind::FiniteZeros;
  if (allPoleDesign) return SectionKind::AllPole;
  // An odd section count means an odd prototype order; its first-order section became a band-pass
  // section in front without finite zeros.
  if (design.filterType == BandPass && i == 0 && sectionCount % 2) return SectionKind::AllPole;
  return SectionKind::FiniteZeros;
}

// One section's module and values for the stage factor e (negative, as the gains take its
// magnitude).
Stage evaluateSection(const FilterDesign& design, std::size_t i, std::size_t sectionCount,
                      double e) {
  const SectionCoefficients& num = design.numeratorSections[i];
  const SectionCoefficients& den = design.denominatorSections[i];
  Stage stage;
  stage.section = static_cast<int>(i);
  SectionKind kind = kindOf(design, i, sectionCount);
  if (kind == SectionKind::FirstOrder) {
    stage.blocks = 1;
    if (design.filterType == LowPass) {
      stage.module = 9;
      stage.gain = std::fabs(e * den.c1);
      // Numerator and denominator hold the same corner here, so either could supply it.
      stage.fo = num.c2 * KHzPerRadPerSecond;
    } else {
      stage.module = 10;
      stage.gain = std::fabs(e * num.c1);
      stage.fo = den.c2 * KHzPerRadPerSecond;
    }
    stage.sectionGain = stage.gain;
    stage.gainMarked = gainOutside(stage.gain);
    stage.foMarked = foOutside(stage.fo);
    return stage;
  }

  double root = std::sqrt(std::fabs(den.c2));
  // For s^2 + c1 s + c2 the frequency is sqrt(c2) and Q is sqrt(c2) / c1: {1, 1414, 1e6} gives Q
  // 0.707 and 0.159 kHz.
  stage.q = std::fabs(root / den.c1);
  stage.hasQ = true;
  stage.fo = root * KHzPerRadPerSecond;
  // A Q of exactly 1 still takes the low-Q module.
  bool highQ = stage.q > 1.0;
  if (kind == SectionKind::AllPole) {
    stage.blocks = 2;
    switch (design.filterType) {
      case LowPass:
        stage.module = highQ ? 2 : 1;
        stage.gain = std::fabs(e * num.c2 / den.c2);
        break;
      case HighPass:
        stage.module = highQ ? 4 : 3;
        // High-pass gain is read at high frequency, where only the leading coefficients count; the
        // low-pass case uses zero frequency.
        stage.gain = std::fabs(e * num.c0);
        break;
      default: {
        stage.module = highQ ? 6 : 5;
        double imaginary = num.c1 / root;
        double real = num.c0 - num.c2 / std::fabs(den.c2);
        // Magnitude of the section at its own centre frequency, where the s^2 and constant terms
        // of the denominator cancel and only c1 is left, which Q brings in.
        stage.gain = std::fabs(std::sqrt(real * real + imaginary * imaginary) * stage.q * e);
        break;
      }
    }
    bool zerosElsewhere =
        design.approximation == InverseChebyshev || design.approximation == Elliptic;
    // The table has a high-frequency column for this design, so the stage needs an empty cell to
    // keep its Q in the right place.
    if (design.filterType == BandPass && zerosElsewhere)
      stage.highFrequencyColumn = HighFrequencyColumn::Empty;
  } else {
    stage.blocks = 3;
    stage.module = highQ ? 8 : 7;
    stage.gain = std::fabs(e * num.c2 / den.c2);
    stage.highFrequencyGain = std::fabs(e * num.c0);
    stage.highFrequencyColumn = HighFrequencyColumn::Value;
  }
  // Approximates the section's peak and serves only to order the stages; a first-order stage uses
  // its plain gain.
  stage.sectionGain = stage.q * stage.gain;
  stage.qMarked = qOutside(stage.q);
  stage.gainMarked = gainOutside(stage.gain);
  stage.foMarked = foOutside(stage.fo);
  stage.highFrequencyGainMarked = stage.highFrequencyColumn == HighFrequencyColumn::Value &&
                                  gainOutside(stage.highFrequencyGain);
  return stage;
}

}  // namespace

std::string moduleName(int module) {
  if (module < 1 || module > 10) return "";
  return std::string(ModuleTexts[static_cast<std::size_t>(module)].substr(0, 3));
}

int takeLargestGain(std::vector<double>& gains) {
  // Gains are magnitudes and consumed entries are -2, so starting at -1 skips the consumed ones.
  double best = -1.0;
  int pick = -1;
  for (int i = static_cast<int>(gains.size()) - 1; i >= 0; --i) {
    // Scans from the end with a strict comparison, so of equal gains the highest index wins: {3,
    // 5, 5} gives 2. The pick is overwritten in the caller's vector, and -1 means nothing was
    // left.
    if (gains[static_cast<std::size_t>(i)] > best) {
      best = gains[static_cast<std::size_t>(i)];
      pick = i;
    }
  }
  if (pick >= 0) gains[static_cast<std::size_t>(pick)] = ConsumedGain;
  return pick;
}

int takeSmallestGain(std::vector<double>& gains) {
  double best = 1e20;
  int pick = -1;
  for (int i = static_cast<int>(gains.size()) - 1; i >= 0; --i) {
    double gain = gains[static_cast<std::size_t>(i)];
    // Needs the explicit test, since the consumed mark would otherwise be the smallest value.
    if (gain != ConsumedGain && gain < best) {
      best = gain;
      pick = i;
    }
  }
  if (pick >= 0) gains[static_cast<std::size_t>(pick)] = ConsumedGain;
  return pick;
}

StageList mapStages(const FilterDesign& design, double gainDb, bool smallSignal) {
  StageList list;
  list.finiteZerosHeader = design.filterType == BandStop ||
                           design.approximation == InverseChebyshev ||
                           design.approximation == Elliptic;
  std::size_t count = std::min(design.numeratorSections.size(), design.denominatorSections.size());
  if (count == 0) return list;
  // The count-th root, so that the product over the stages restores the constant: 0.891 over two
  // sections is 0.944 each.
  double root = std::pow(std::fabs(design.gainConstant), 1.0 / static_cast<double>(count));
  double e = -root;

  std::vector<double> sectionGains;
  for (std::size_t i = 0; i < count; ++i) {
    list.stages.push_back(evaluateSection(design, i, count, e));
    sectionGains.push_back(list.stages.back().sectionGain);
  }

  // Large and small gains alternate, starting with the largest for small signals. Gains {1, 4, 2}
  // are then listed as 1, 0, 2; otherwise the smallest comes first and the order is 0, 1, 2.
  bool largest = smallSignal;
  for (std::size_t listed = 0; listed < count; ++listed) {
    int pick = largest ? takeLargestGain(sectionGains) : takeSmallestGain(sectionGains);
    // Gains no comparison accepts, such as NaN, are never picked, so listing can be shorter than
    // stages.
    if (pick < 0) break;
    list.listing.push_back(pick);
    largest = !largest;
  }

  // The passband gain sits on the first stage only; spread over every stage it would be applied
  // once per stage.
  if (!list.listing.empty()) {
    std::size_t first = static_cast<std::size_t>(list.listing.front());
    double sectionGain = list.stages[first].sectionGain;
    list.stages[first] =
        evaluateSection(design, first, count, -(root * std::pow(10.0, 0.05 * gainDb)));
    // Puts back the value the order was chosen by, without the passband gain.
    list.stages[first].sectionGain = sectionGain;
  }
  // Has to follow the second evaluation, which replaces the whole first stage. Positions count
  // from 1.
  for (std::size_t p = 0; p < list.listing.size(); ++p)
    list.stages[static_cast<std::size_t>(list.listing[p])].position = static_cast<int>(p) + 1;

  // Goes negative when the stages need more than one chip's blocks; the table turns that into a
  // warning.
  list.ipmoduleBudget = ChipBlocks;
  for (const Stage& stage : list.stages) {
    list.ipmoduleBudget -= stage.blocks;
    list.outOfRangeFlag = list.outOfRangeFlag || stage.outOfRange();
  }
  return list;
}

// A high-frequency gain above 0 prints a cell, HighFrequencyEmpty prints only the tab, and -1
// leaves the column out. A q that is not positive likewise drops its column. The stars are worked
// out from the values passed in, not from the marks in Stage.
std::string formatModuleRow(double fo, double gain, double highFrequencyGain, double q) {
  std::string row;
  appendPadded(row, fo);
  if (foOutside(fo)) row += '*';
  row += '\t';
  appendPadded(row, gain);
  if (gainOutside(gain)) row += '*';
  if (highFrequencyGain > 0.0) {
    row += '\t';
    appendPadded(row, highFrequencyGain);
    if (gainOutside(highFrequencyGain)) row += '*';
  } else if (highFrequencyGain == HighFrequencyEmpty) {
    row += '\t';
  }
  if (q > 0.0) {
    row += '\t';
    appendPadded(row, q);
    if (qOutside(q)) row += '*';
  }
  row += "\r\n";
  return row;
}

std::string buildIPmoduleTable(const StageList& list) {
  std::string table;
  if (list.outOfRangeFlag)
    table += "Warning: Parameters marked * are outside the allowable range!\r\n\r\n";
  if (list.ipmoduleBudget < 0) table += "Warning: Multiple FPAAs are required!\r\n\r\n";
  table += list.finiteZerosHeader ? "IPmodule\tType\t\tFo-Khz\tDC Gn\tHF Gn\tQ\r\n"
                                  : "IPmodule\tType\t\tFo-Khz\tGain\tQ\r\n";
  for (std::size_t p = 0; p < list.listing.size(); ++p) {
    const Stage& stage = list.stages[static_cast<std::size_t>(list.listing[p])];
    // Numbers follow the listing order, not the section order, and are padded to five characters.
    std::string number = std::to_string(p + 1);
    if (number.size() < 5) number.append(5 - number.size(), ' ');
    table += number;
    table += ' ';
    // The module text ends in a tab, so the row's values start in the next column.
    table += ModuleTexts[static_cast<std::size_t>(stage.module)];
    double highFrequency = -1.0;
    if (stage.highFrequencyColumn == HighFrequencyColumn::Value)
      highFrequency = stage.highFrequencyGain;
    else if (stage.highFrequencyColumn == HighFrequencyColumn::Empty)
      highFrequency = HighFrequencyEmpty;
    table += formatModuleRow(stage.fo, stage.gain, highFrequency, stage.hasQ ? stage.q : -1.0);
  }
  return table;
}

// True means that the design is to be rejected. Exceeding the block budget does not count, since
// several chips can share a filter.
bool checkRealizable(const StageList& list) { return list.outOfRangeFlag; }

}  // namespace sievra::design
