// The second-order filter sections F1 to F8: one table entry per member saying which parameters
// it takes, which search fits it, where the codes go and which result lines it shows.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "macros/filterFitting.h"
#include "macros/macroFunctions.h"
#include "macros/macroHelpers.h"
#include "platform/numbers.h"

namespace ravelin {
namespace {

// The codes both searches give, under one set of names. HalfGD is GD halved as an integer.
enum class Code { None, GN, GD, HalfGD, D1, QD, K1N, K2N, C2, D2, GN1, GN2, KN, T, E, A, Count };

// Gains by their slot: procedure A knows G, K1, K2, procedure B G1, G2, K.
enum Gain { First = 0, Second = 1, Third = 2 };

// What either search realised, in the names the result lines use.
struct Section {
  // Indexed by Code. None has a slot too, so a caller must test for None before it takes the
  // element as a code.
  std::array<int, static_cast<std::size_t>(Code::Count)> codes{};
  std::array<double, 3> gains{};
  double frequencyKHz = 0.0;
  double Q = 0.0;
  double notchKHz = 0.0;
  int frequencyCode = 0;  // the second integrator's frequency code, which the table is indexed by

  int operator[](Code code) const { return codes[static_cast<std::size_t>(code)]; }
  int& operator[](Code code) { return codes[static_cast<std::size_t>(code)]; }
  double gain(Gain slot) const { return gains[slot]; }
};

// A denominator code `split` goes over CA and CI (CI the half, CA the rest), so that a value up
// to 510 fits two 8-bit codes.
struct CellCodes {
  // The cell this entry applies to. The table fills the codes after it by position, so dropping a
  // None in the middle would move a code to another capacitor.
  int x;
  int y;
  Code ca = Code::None;
  Code cb = Code::None;
  Code cc = Code::None;
  Code cd = Code::None;
  Code ci = Code::None;
  // Writes both CA and CI, so an entry that uses it leaves ca and ci at None.
  Code split = Code::None;
};

// Clock and DcError are formatted from the performance estimate and Notch from the section's
// notchKHz; the other four kinds take their number from Line::value.
enum class LineKind { Clock, DcError, InputRange, CornerGain, BandWidth, CenterGain, Notch };

struct Line {
  LineKind kind;
  // Must be set for InputRange, CornerGain, BandWidth and CenterGain, since lineText calls it for
  // them; the other kinds leave it null.
  double (*value)(const Section& s) = nullptr;
};

// Chooses the search and also the range of Q in runFilter: 0.5 to 1 for A, 1 to 20 for B.
enum class Procedure { A, B };

// One row of the table that drives runFilter. A change of behaviour for one member belongs here,
// as the code that reads the row never looks at the member's number.
struct FilterMember {
  Procedure procedure;
  // A wide search can return a denominator up to 510, so in the table a wide D1 or D2 goes to
  // split, while a narrow one, at most 255, goes whole to ci. Flag and cell entry must change
  // together.
  bool wideFirst;
  bool wideSecond;
  double lowestFrequency;                   // times the clock, in kHz
  std::vector<Gain> gains;                  // the gain parameters after the frequency, in order
  // Indexed by Gain slot, not by position in gains: F3 has a single gain, yet its 1.072 stands
  // third because that gain is Third.
  std::array<double, 3> fitScale{1, 1, 1};  // a gain is fitted times its scale
  double qScale = 1;                        // and Q likewise; realised values are scaled back
  std::vector<CellCodes> cells;
  std::vector<Line> lines;
};

// The larger of 1 and the biggest gain: {0.5} gives 1 and {0.5, 3} gives 3. The list must not be
// empty.
double atLeastOne(std::initializer_list<double> gains) { return std::max(std::max(gains), 1.0); }

// Takes a number from 1 to 8. The table is built once, on the first call, and the returned
// reference stays valid for the life of the process.
const FilterMember& member(int number) {
  static const std::array<FilterMember, 8> members{{
      // F1: procedure A, gain G.
      {Procedure::A, true, false, 8e-6, {First}, {1, 1, 1}, 1,
       {{0, 1, Code::None, Code::GN, Code::GD, Code::None, Code::None, Code::D1},
        {0, 0, Code::QD, Code::C2, Code::None, Code::None, Code::D2}},
       {{LineKind::Clock},
        {LineKind::DcError},
        {LineKind::InputRange, [](const Section& s) { return atLeastOne({s.gain(First)}) / s.Q; }},
        {LineKind::CornerGain,
         [](const Section& s) {
           // Equals Q times G, taken from the codes. The cast keeps the divisions out of integer
           // arithmetic: codes 40, 60, 30 and 50 give 1.6, where integers would give 1.
           return static_cast<double>(s[Code::C2]) * s[Code::GN] / s[Code::GD] / s[Code::QD];
         }}}},
      // F2: procedure B, gain G1.
      {Procedure::B, true, true, 1e-5, {First}, {1, 1, 1}, 1,
       {{0, 1, Code::None, Code::GN1, Code::T, Code::A, Code::None, Code::D1},
        {0, 0, Code::None, Code::E, Code::None, Code::None, Code::None, Code::D2}},
       {{LineKind::Clock},
        {LineKind::InputRange, [](const Section& s) { return s.Q * s.gain(First); }},
        {LineKind::CornerGain,
         [](const Section& s) {
           // Q times G1 from the codes, as D1 / A is the realised Q and GN1 / T the realised gain.
           return static_cast<double>(s[Code::D1]) * s[Code::GN1] / s[Code::T] / s[Code::A];
         }}}},
      // F3: procedure A, gain K2; K2 and Q are fitted with the stage's correction factors.
      {Procedure::A, false, false, 8e-6, {Third}, {1, 1, 1.072}, 0.9328358208955223,
       {{0, 0, Code::None, Code::GD, Code::None, Code::None, Code::D1},
        {0, 1, Code::QD, Code::K2N, Code::C2, Code::None, Code::D2}},
       {{LineKind::Clock},
        {LineKind::DcError},
        {LineKind::InputRange, [](const Section& s) { return atLeastOne({s.gain(Third)}) / s.Q; }},
        {LineKind::CornerGain,
         [](const Section& s) { return s[Code::K2N] * s.Q / s[Code::D2]; }}}},
      // F4: procedure B, gain K.
      {Procedure::B, true, true, 8e-6, {Third}, {1, 1, 1}, 1,
       {{0, 0, Code::None, Code::T, Code::A, Code::None, Code::None, Code::D1},
        {0, 1, Code::None, Code::KN, Code::E, Code::None, Code::None, Code::D2}},
       {{LineKind::Clock},
        {LineKind::InputRange, [](const Section& s) { return s.Q * s.gain(Third); }},
        {LineKind::CornerGain,
         [](const Section& s) { return s[Code::KN] * s.Q / s[Code::D2]; }}}},
      // F5: procedure A, gain K1.
      {Procedure::A, true, false, 8e-6, {Second}, {1, 1, 1}, 1,
       {{0, 0, Code::None, Code::HalfGD, Code::None, Code::None, Code::None, Code::D1},
        {0, 1, Code::QD, Code::K1N, Code::C2, Code::None, Code::D2}},
       {{LineKind::Clock},
        {LineKind::DcError},
        {LineKind::InputRange,
         [](const Section& s) { return atLeastOne({s.gain(Second)}) / s.Q; }},
        {LineKind::BandWidth, [](const Section& s) { return s.frequencyKHz / s.Q; }}}},
      // F6: procedure B, gain G2.
      {Procedure::B, true, true, 4e-6, {Second}, {1, 1, 1}, 1,
       {{0, 1, Code::None, Code::GN2, Code::T, Code::A, Code::None, Code::D1},
        {0, 0, Code::None, Code::E, Code::None, Code::None, Code::None, Code::D2}},
       {{LineKind::Clock},
        {LineKind::DcError},
        {LineKind::InputRange, [](const Section& s) { return s.Q * s.gain(Second); }},
        {LineKind::BandWidth, [](const Section& s) { return s.frequencyKHz / s.Q; }}}},
      // F7: procedure A, gains G and K2, over three cells.
      {Procedure::A, true, false, 1e-5, {First, Third}, {1, 1, 1}, 1,
       {{0, 0},
        {0, 1, Code::None, Code::GD, Code::GN, Code::None, Code::None, Code::D1},
        {1, 1, Code::QD, Code::K2N, Code::C2, Code::None, Code::D2}},
       {{LineKind::Clock},
        {LineKind::InputRange,
         [](const Section& s) { return atLeastOne({s.gain(First), s.gain(Third)}) / s.Q; }},
        {LineKind::DcError},
        {LineKind::CenterGain,
         [](const Section& s) {
           // The difference of the two realised gains, times Q: K2N / D2 = 2, GN / GD = 0.5 and Q
           // = 0.8 give 1.2. Equal gains cancel to 0.
           return std::fabs(static_cast<double>(s[Code::K2N]) / s[Code::D2] -
                            static_cast<double>(s[Code::GN]) / s[Code::GD]) *
                  s.Q;
         }},
        {LineKind::Notch}}},
      // F8: procedure B, gains G1 and K, over three cells.
      {Procedure::B, true, true, 4e-6, {First, Third}, {1, 1, 1}, 1,
       {{0, 0},
        {1, 1, Code::None, Code::GN1, Code::T, Code::A, Code::None, Code::D1},
        {1, 0, Code::None, Code::E, Code::KN, Code::None, Code::None, Code::D2}},
       {{LineKind::Clock},
        {LineKind::InputRange,
         [](const Section& s) { return s.Q * atLeastOne({s.gain(First), s.gain(Third)}); }},
        {LineKind::DcError},
        {LineKind::CenterGain,
         [](const Section& s) {
           // The same difference for procedure B, where K is KN / D2 and G1 is GN1 / T.
           return std::fabs(static_cast<double>(s[Code::KN]) / s[Code::D2] -
                            static_cast<double>(s[Code::GN1]) / s[Code::T]) *
                  s.Q;
         }},
        {LineKind::Notch}}},
  }};
  return members[static_cast<std::size_t>(number - 1)];
}

// Runs the search of the member's procedure and copies its result into the common names, so that
// the cells and result lines need not know which search ran. f0 is in Hz, and gains and q come
// already scaled.
Section fitSection(const FilterMember& m, double fs, double f0, const std::array<double, 3>& gains,
                   const std::array<bool, 3>& given, double q) {
  // Starts with all codes at 0; those belonging to the other procedure stay so.
  Section s;
  if (m.procedure == Procedure::A) {
    FilterFit fit;
    fit.fs = fs;
    fit.f0 = f0;
    // Procedure A has no notion of an absent gain: one the member lacks arrives as 1 and is fitted
    // as a ratio of 1.
    fit.G = gains[First];
    fit.K1 = gains[Second];
    fit.K2 = gains[Third];
    fit.Q = q;
    fit.wideFirst = m.wideFirst;
    fit.wideSecond = m.wideSecond;
    FilterCapacitors c = fitFilterCapacitors(fit);
    s[Code::GN] = c.GN;
    s[Code::GD] = c.GD;
    // Integer halving drops the remainder, so a GD of 33 gives 16.
    s[Code::HalfGD] = c.GD / 2;
    s[Code::D1] = c.D1;
    s[Code::QD] = c.QD;
    s[Code::K1N] = c.K1N;
    s[Code::K2N] = c.K2N;
    s[Code::C2] = c.C2;
    s[Code::D2] = c.D2;
    // The order must follow Gain, because results are read back by the slot under which the
    // parameter was stored.
    s.gains = {c.G, c.K1, c.K2};
    s.frequencyKHz = c.frequencyKHz;
    s.Q = c.Q;
    s.notchKHz = c.notchKHz;
    // C2 here and E in procedure B: in both, this code over D2 sets the realised frequency.
    s.frequencyCode = c.C2;
  } else {
    FilterFit2 fit;
    fit.fs = fs;
    fit.f0 = f0;
    // Passing the value only when given keeps the gain's error term out of the search; the 1 that
    // fills an unused slot must not reach it.
    if (given[First]) fit.G1 = gains[First];
    if (given[Second]) fit.G2 = gains[Second];
    if (given[Third]) fit.K = gains[Third];
    fit.Q = q;
    fit.wideFirst = m.wideFirst;
    fit.wideSecond = m.wideSecond;
    FilterCapacitors2 c = fitFilterCapacitors2(fit);
    s[Code::GN1] = c.GN1;
    s[Code::GN2] = c.GN2;
    s[Code::KN] = c.KN;
    s[Code::T] = c.T;
    s[Code::E] = c.E;
    s[Code::A] = c.A;
    s[Code::D1] = c.D1;
    s[Code::D2] = c.D2;
    s.gains = {c.G1, c.G2, c.K};
    s.frequencyKHz = c.frequencyKHz;
    s.Q = c.Q;
    s.notchKHz = c.notchKHz;
    s.frequencyCode = c.E;
  }
  return s;
}

// Writes the codes of one cell. A capacitor whose entry is None is not touched and keeps what the
// record holds.
void setCellCodes(TransferData& record, const CellCodes& cell, const Section& s) {
  record.setCapacitorsValid();
  if (cell.ca != Code::None) record.setCA(s[cell.ca]);
  if (cell.cb != Code::None) record.setCB(s[cell.cb]);
  if (cell.cc != Code::None) record.setCC(s[cell.cc]);
  if (cell.cd != Code::None) record.setCD(s[cell.cd]);
  if (cell.ci != Code::None) record.setCI(s[cell.ci]);
  if (cell.split != Code::None) {
    int whole = s[cell.split];
    // The halves add up to the whole, with CA taking the odd unit: 509 becomes CI 254 and CA 255,
    // and 510 becomes 255 and 255.
    record.setCI(whole / 2);
    record.setCA(whole - whole / 2);
  }
}

// Builds the text of one result line from the realised section or the performance estimate, not
// from the requested values.
std::string lineText(const Line& line, const Section& s, const Performance& performance) {
  switch (line.kind) {
    case LineKind::Clock:
      return formatMaxClockFrequency(performance.settlingTime);
    case LineKind::DcError:
      return formatDcError(performance.dcError);
    case LineKind::InputRange:
      return formatInputVoltageRange(line.value(s), "");
    case LineKind::CornerGain:
      return platform::formatNumber("Corner Freq. Gain: %.3f", line.value(s));
    case LineKind::BandWidth:
      return platform::formatNumber("3dB BandWidth: %.2f kHz", line.value(s));
    case LineKind::CenterGain:
      return platform::formatNumber("Center Freq. Gain: %.3f", line.value(s));
    case LineKind::Notch:
      return platform::formatNumber("NotchFreq [kHz]: %.3f", s.notchKHz);
  }
  // Reached only by a kind without a case above; a new LineKind needs its own case, or its line
  // comes out empty.
  return {};
}

// Handles one call from parameters to result lines. The parameters are the frequency in kHz, the
// member's gains, Q and the temperature, so the indices of the last two move with the number of
// gains: 2 and 3 with one gain, 3 and 4 with two.
void runFilter(TransferData& record, int number) {
  const FilterMember& m = member(number);
  const unsigned int gainCount = static_cast<unsigned int>(m.gains.size());
  const unsigned int qIndex = 1 + gainCount;
  const unsigned int temperatureIndex = qIndex + 1;
  // Passes the parameter count, which is the last index plus one. When the inputs are refused, no
  // codes, value texts or result lines are set below.
  if (!inputsAreUsable(record, temperatureIndex + 1, true)) return;

  const double fs = record.getClock();
  // The clock is in Hz and the frequency in kHz, so for F1 a 1 MHz clock allows 8 to 100 kHz, the
  // upper end being a tenth of the clock.
  double frequency = getParameterInRange(record, 0, fs * m.lowestFrequency, fs * 1e-4, true);
  std::array<double, 3> gains{1, 1, 1};
  std::array<bool, 3> given{false, false, false};
  for (unsigned int k = 0; k < gainCount; ++k) {
    Gain slot = m.gains[k];
    // The limits apply to the gain as entered; scaling follows, so an F3 gain of 20 is fitted as
    // 21.44.
    gains[slot] = getParameterInRange(record, 1 + k, 0.004, 20, false) * m.fitScale[slot];
    given[slot] = true;
  }
  double q = m.procedure == Procedure::A ? getParameterInRange(record, qIndex, 0.5, 1.0, false)
                                         : getParameterInRange(record, qIndex, 1, 20, false);
  double temperature = getParameterInRange(record, temperatureIndex, -45, 105, false);

  // The search wants Hz, hence the factor 1000.
  Section s = fitSection(m, fs, frequency * 1000, gains, given, q * m.qScale);
  // Takes the scales out again, so that the texts compare with what was entered. This must come
  // before the value texts and result lines, which read s.gains and s.Q; the codes stay as fitted.
  for (std::size_t slot = 0; slot < s.gains.size(); ++slot) s.gains[slot] /= m.fitScale[slot];
  s.Q /= m.qScale;

  // The whole section is fitted on every call, but only the entry matching the record's cell is
  // written. The bare {0, 0} entries of F7 and F8 set no code, yet they still mark that cell's
  // capacitors valid.
  for (const CellCodes& cell : m.cells) {
    if (atCell(record, cell.x, cell.y)) setCellCodes(record, cell, s);
  }

  // The frequency, gains and Q shown are the ones the integer codes realise, so they can differ
  // slightly from the request.
  setValueText(record, 0, 2, s.frequencyKHz);
  for (unsigned int k = 0; k < gainCount; ++k) setValueText(record, 1 + k, 4, s.gain(m.gains[k]));
  setValueText(record, qIndex, 4, s.Q);
  // Nothing is fitted to the temperature, so its text shows the value returned by the range check.
  setValueText(record, temperatureIndex, 1, temperature);

  // The key is "F4" for all eight members; what varies is the frequency code, D2 and the
  // temperature.
  Performance performance =
      estimatePerformance("F4", {double(s.frequencyCode), double(s[Code::D2]), temperature});
  // The count and the order of the result lines come straight from the member's table row.
  record.setResultCount(static_cast<unsigned int>(m.lines.size()));
  for (unsigned int i = 0; i < m.lines.size(); ++i) {
    record.setResultLine(i, lineText(m.lines[i], s, performance).c_str());
  }
}

}  // namespace

// Each entry point passes its own number, which must match the position of its row in the table.
void macro_F1(TransferData& record) { runFilter(record, 1); }
void macro_F2(TransferData& record) { runFilter(record, 2); }
void macro_F3(TransferData& record) { runFilter(record, 3); }
void macro_F4(TransferData& record) { runFilter(record, 4); }
void macro_F5(TransferData& record) { runFilter(record, 5); }
void macro_F6(TransferData& record) { runFilter(record, 6); }
void macro_F7(TransferData& record) { runFilter(record, 7); }
void macro_F8(TransferData& record) { runFilter(record, 8); }

}  // namespace ravelin
