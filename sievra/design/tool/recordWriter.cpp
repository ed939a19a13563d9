/*
 * Writes one pipeline run as text records, with writeRecords setting the order and the small
 * helpers formatting single values. The input and status lines come out on each call, while the
 * orders, the design with its stages and the response appear only when the result holds them. A
 * reader therefore has to go by the keyword and not by the line's position. The cabs and legend
 * texts go through quoted, so that each stays one field even with blanks in it.
 */
#include "recordWriter.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace sievra::design {

namespace {

std::string number(double value) {
  std::array<char, 64> buffer{};
  // The shortest form of a double takes at most 24 characters, as in -1.7976931348623157e+308, so
  // the buffer has room to spare. to_chars adds no terminator, hence the string ends at
  // result.ptr.
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // The text a"b comes out as "a\"b". Backslashes are escaped as well, so that one at the end of
    // a text cannot be taken for the escape of the closing quote.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The position in the table is the number kept in the requirements, so filterType 2 prints
// bandpass; reordering the names changes the output.
constexpr std::array<std::string_view, 4> TypeNames = {"lowpass", "highpass", "bandpass",
                                                       "bandstop"};
constexpr std::array<std::string_view, 5> ApproximationNames = {
    "butterworth", "chebyshev", "inverse-chebyshev", "elliptic", "bessel"};

template <std::size_t N>
std::string_view nameOf(const std::array<std::string_view, N>& names, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= N) return "?";
  return names[static_cast<std::size_t>(index)];
}

void writeStage(std::ostream& out, const Stage& stage) {
  // A dash takes the place of a value that does not apply, which keeps the later columns where
  // they are.
  out << "stage " << (stage.position > 0 ? std::to_string(stage.position) : "-") << ' '
      << stage.section << ' ' << moduleName(stage.module) << ' ' << number(stage.fo) << ' '
      << number(stage.gain) << ' '
      << (stage.highFrequencyColumn == HighFrequencyColumn::Value ? number(stage.highFrequencyGain)
                                                                  : "-")
      << ' ' << (stage.hasQ ? number(stage.q) : "-") << '\n';
}

}  // namespace

void writeRecords(std::ostream& out, const FilterRequirements& r, const PipelineResult& result) {
  out << "input " << nameOf(TypeNames, r.filterType) << ' '
      << nameOf(ApproximationNames, r.approximation) << ' ' << number(r.rippleDb) << ' '
      << number(r.attenuationDb) << ' ' << number(r.gainDb) << ' ' << number(r.cornerLow) << ' '
      << number(r.cornerHigh) << ' ' << number(r.stopLow) << ' ' << number(r.stopHigh) << ' '
      << number(r.clockHz) << ' ' << (r.smallSignal ? 1 : 0) << '\n';

  const FilterOrders& orders = result.orders;
  if (orders.valid) {
    out << "edges " << number(orders.edges.cornerLow) << ' ' << number(orders.edges.cornerHigh)
        << ' ' << number(orders.edges.stopLow) << ' ' << number(orders.edges.stopHigh) << '\n';
    out << "ratio " << number(orders.ratio) << '\n';
    out << "orders";
    for (int n : orders.filterOrders) out << ' ' << n;
    out << "\npoles";
    for (const std::string& text : orders.polesTexts) out << ' ' << text;
    out << "\ncabs";
    for (const std::string& text : result.cabsTexts) out << ' ' << quoted(text);
    out << "\nlegend " << quoted(result.legend) << '\n';
  }

  out << "status " << designStatusName(result.status);
  for (ParameterField field : result.failedFields) out << ' ' << parameterFieldName(field);
  out << '\n';

  if (result.design) {
    const FilterDesign& design = *result.design;
    out << "order " << design.order << '\n';
    out << "gain_constant " << number(design.gainConstant) << '\n';
    // The numerator list sets the count; the denominator list must be at least as long.
    for (std::size_t k = 0; k < design.numeratorSections.size(); ++k) {
      const SectionCoefficients& n = design.numeratorSections[k];
      const SectionCoefficients& d = design.denominatorSections[k];
      out << "section " << k << ' ' << number(n.c0) << ' ' << number(n.c1) << ' ' << number(n.c2)
          << ' ' << number(d.c0) << ' ' << number(d.c1) << ' ' << number(d.c2) << '\n';
    }
    // The listing holds indexes into stages.stages and sets the output order; they are not
    // range-checked here.
    for (int index : result.stages.listing)
      writeStage(out, result.stages.stages[static_cast<std::size_t>(index)]);
    // Stages at position 0 follow in storage order. The listing must not name them, or they would
    // be written twice.
    for (const Stage& stage : result.stages.stages) {
      if (stage.position == 0) writeStage(out, stage);
    }
  }

  if (result.topDecade) {
    const ResponseArrays& a = result.response;
    out << "top_decade " << *result.topDecade << '\n';
    out << "grid " << number(a.startOmega) << ' ' << number(a.endOmega) << ' ' << a.pointsPerDecade
        << ' ' << a.pointCount << '\n';
    out << "min_group_delay " << number(a.minGroupDelay) << '\n';
    // omega sets the number of rows and the other arrays must be as long. The group delay keeps
    // its stored sign here, while the form's read-out negates it.
    for (std::size_t i = 0; i < a.omega.size(); ++i) {
      out << "point " << i << ' ' << number(a.omega[i]) << ' ' << number(a.amplitude[i]) << ' '
          << number(a.amplitudeDb[i]) << ' ' << number(a.phase[i]) << ' ' << number(a.groupDelay[i])
          << '\n';
    }
  }
}

}  // namespace sievra::design
