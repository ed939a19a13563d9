// F1 to F8 over a grid of clocks and parameters, in and out of range: every code a member writes
// is a usable 8-bit code, and the values it reports are the ones its codes realise.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "macroRegistry.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/testing/recordingMessageSink.h"
#include "transferDataImpl.h"

namespace ravelin {
namespace {

using Cell = std::pair<int, int>;

// The codes of every cell of one calculation.
struct Section {
  std::map<Cell, std::map<char, int>> cells;
  // at() throws for a cell or letter that was not calculated, so a wrong entry in the table cannot
  // pass as a zero code.
  int code(int x, int y, char which) const { return cells.at({x, y}).at(which); }
  // A denominator split over CA and CI.
  int split(int x, int y) const { return code(x, y, 'A') + code(x, y, 'I'); }
};

// Solves tan(pi * f / fs) = code / (2 * denominator) for f and turns Hz into kHz. With fs = 1e6
// and both codes 1, atan(0.5) = 0.4636 gives about 147.58 kHz.
double frequencyKHz(double fs, int code, int denominator) {
  return fs * std::atan(code / (2.0 * denominator)) / (1000 * std::numbers::pi);
}

double ratio(int numerator, int denominator) {
  // Without the cast, codes 3 and 2 would give 1 instead of 1.5.
  return static_cast<double>(numerator) / denominator;
}

// One macro under test. The number of gains sets how many parameters it is given, and procedureA
// picks the list of Q values. The realised values must come in the order of the parameters,
// because the test compares them by index.
struct GridMember {
  std::string name;
  int gains;
  bool procedureA;
  std::map<Cell, std::string> written;  // the codes each cell gets, by letter
  // The realised frequency, gains and Q as the codes give them.
  std::function<std::vector<double>(const Section& s, double fs)> realised;
};

// Where procedureA is false, the denominator of the frequency is the sum of CA and CI; where it is
// true, it is CI alone. A cell listed with no letters is still calculated and must leave every
// code at zero.
const std::vector<GridMember>& members() {
  static const std::vector<GridMember> table{
      {"macro_F1",
       1,
       true,
       {{{0, 1}, "ABCI"}, {{0, 0}, "ABI"}},
       [](const Section& s, double fs) {
         return std::vector<double>{frequencyKHz(fs, s.code(0, 0, 'B'), s.code(0, 0, 'I')),
                                    ratio(s.code(0, 1, 'B'), s.code(0, 1, 'C')),
                                    ratio(s.code(0, 0, 'B'), s.code(0, 0, 'A'))};
       }},
      {"macro_F2",
       1,
       false,
       {{{0, 1}, "ABCDI"}, {{0, 0}, "ABI"}},
       [](const Section& s, double fs) {
         return std::vector<double>{frequencyKHz(fs, s.code(0, 0, 'B'), s.split(0, 0)),
                                    ratio(s.code(0, 1, 'B'), s.code(0, 1, 'C')),
                                    ratio(s.split(0, 1), s.code(0, 1, 'D'))};
       }},
      // Fitted with correction factors, reported without them.
      {"macro_F3",
       1,
       true,
       {{{0, 0}, "BI"}, {{0, 1}, "ABCI"}},
       [](const Section& s, double fs) {
         // The two factors are reciprocals, 1 / 1.072 = 0.93284, and dividing by them takes the
         // correction out of the gain and the Q.
         return std::vector<double>{
             frequencyKHz(fs, s.code(0, 1, 'C'), s.code(0, 1, 'I')),
             ratio(s.code(0, 1, 'B'), s.code(0, 1, 'I')) / 1.072,
             ratio(s.code(0, 1, 'C'), s.code(0, 1, 'A')) / 0.9328358208955223};
       }},
      {"macro_F4",
       1,
       false,
       {{{0, 0}, "ABCI"}, {{0, 1}, "ABCI"}},
       [](const Section& s, double fs) {
         return std::vector<double>{frequencyKHz(fs, s.code(0, 1, 'C'), s.split(0, 1)),
                                    ratio(s.code(0, 1, 'B'), s.split(0, 1)),
                                    ratio(s.split(0, 0), s.code(0, 0, 'C'))};
       }},
      {"macro_F5",
       1,
       true,
       {{{0, 0}, "ABI"}, {{0, 1}, "ABCI"}},
       [](const Section& s, double fs) {
         return std::vector<double>{frequencyKHz(fs, s.code(0, 1, 'C'), s.code(0, 1, 'I')),
                                    ratio(s.code(0, 1, 'B'), s.code(0, 1, 'A')),
                                    ratio(s.code(0, 1, 'C'), s.code(0, 1, 'A'))};
       }},
      {"macro_F6",
       1,
       false,
       {{{0, 1}, "ABCDI"}, {{0, 0}, "ABI"}},
       [](const Section& s, double fs) {
         return std::vector<double>{frequencyKHz(fs, s.code(0, 0, 'B'), s.split(0, 0)),
                                    ratio(s.code(0, 1, 'B'), s.code(0, 1, 'D')),
                                    ratio(s.split(0, 1), s.code(0, 1, 'D'))};
       }},
      {"macro_F7",
       2,
       true,
       {{{0, 0}, ""}, {{0, 1}, "ABCI"}, {{1, 1}, "ABCI"}},
       [](const Section& s, double fs) {
         // With two gains there are four values: the frequency, the gain from cell (0,1), then the
         // second gain and the Q from cell (1,1).
         return std::vector<double>{frequencyKHz(fs, s.code(1, 1, 'C'), s.code(1, 1, 'I')),
                                    ratio(s.code(0, 1, 'C'), s.code(0, 1, 'B')),
                                    ratio(s.code(1, 1, 'B'), s.code(1, 1, 'I')),
                                    ratio(s.code(1, 1, 'C'), s.code(1, 1, 'A'))};
       }},
      {"macro_F8",
       2,
       false,
       {{{0, 0}, ""}, {{1, 1}, "ABCDI"}, {{1, 0}, "ABCI"}},
       [](const Section& s, double fs) {
         return std::vector<double>{frequencyKHz(fs, s.code(1, 0, 'B'), s.split(1, 0)),
                                    ratio(s.code(1, 1, 'B'), s.code(1, 1, 'C')),
                                    ratio(s.code(1, 0, 'C'), s.split(1, 0)),
                                    ratio(s.split(1, 1), s.code(1, 1, 'D'))};
       }},
  };
  return table;
}

int codeOf(TransferDataImpl& record, char which) {
  switch (which) {
    case 'A':
      return record.getCA();
    case 'B':
      return record.getCB();
    case 'C':
      return record.getCC();
    case 'D':
      return record.getCD();
    // Stands for I, the one other letter the test asks for.
    default:
      return record.getCI();
  }
}

TEST(RavelinFilterGrid, CodesAreUsableAndRealiseTheReportedValues) {
  // The macros run with this as the current directory, so a failed change stops the test before
  // any calculation.
  platform::CurrentDirectoryGuard inStart(CONSTANT_START_DIR);
  ASSERT_TRUE(inStart.changed());
  platform::testing::ScopedRecordingSink sink;
  const double clocks[] = {250e3, 1e6, 4e6};
  // Fractions of the highest frequency of each clock; the first is below every member's range,
  // the last above it.
  const double frequencies[] = {0.01, 0.35, 1.0, 3.0};
  const double gains[] = {0.001, 1, 7.5, 30};
  const double qualityA[] = {0.3, 0.7071, 1, 2};
  const double qualityB[] = {0.5, 1, 5, 40};
  int calculations = 0;
  for (const GridMember& m : members()) {
    for (double fs : clocks) {
      for (double fraction : frequencies) {
        for (double gain : gains) {
          // The choice between the two arrays works in a range-for because both have four
          // elements; with different lengths they would decay to pointers and not compile.
          for (double q : m.procedureA ? qualityA : qualityB) {
            // In kHz: a clock of 1e6 with fraction 0.35 gives 35. Gain and Q follow in the order
            // the realised values use.
            std::vector<double> parameters{fs * 1e-4 * fraction, gain};
            // The reciprocal makes the two gains pull apart, 0.001 against 1000 at the extreme.
            if (m.gains == 2) parameters.push_back(1 / gain);
            parameters.push_back(q);
            parameters.push_back(25);
            SCOPED_TRACE(m.name + platform::formatNumber(" fs %g f %g g %g q %g", fs, parameters[0],
                                                         gain, q));
            // Collects the codes of all cells for one set of parameters, since a member's values
            // can draw on more than one cell.
            Section section;
            std::vector<std::string> values;
            for (const auto& [cell, letters] : m.written) {
              TransferDataImpl record;
              record.setFunctionName(m.name.c_str());
              record.setCell(cell.first, cell.second);
              record.setParameterCount(static_cast<unsigned int>(parameters.size()));
              for (unsigned int k = 0; k < parameters.size(); ++k) {
                record.setParameter(k, parameters[k]);
              }
              record.setClock(fs);
              ::runFunction(record);
              ++calculations;
              // Must hold for parameters out of range as well.
              ASSERT_EQ(record.getCapacitorsValid(), 1);
              for (char which : std::string("ABCDI")) {
                int code = codeOf(record, which);
                if (letters.find(which) == std::string::npos) {
                  // A cell may write only the letters listed for it.
                  EXPECT_EQ(code, 0) << which;
                } else {
                  EXPECT_GE(code, 1) << which;
                  EXPECT_LE(code, 255) << which;
                }
                section.cells[cell][which] = code;
              }
              // Each cell reports the same parameters, and the texts of the last cell are the ones
              // compared. Cells run in map order, so (0,0) comes before (0,1).
              values.clear();
              // Stops before the last parameter, the fixed 25, which has no realised counterpart.
              for (unsigned int k = 0; k + 1 < parameters.size(); ++k) {
                values.push_back(record.getValueText(k));
              }
            }
            std::vector<double> realised = m.realised(section, fs);
            // Three values with one gain, four with two; a mismatch would make the indexing below
            // run past the end.
            ASSERT_EQ(realised.size(), values.size());
            // Compared as text, so the codes must reproduce the report to its last printed digit:
            // two decimals for the frequency, four for gains and Q.
            EXPECT_EQ(values[0], platform::formatNumber("%.2f", realised[0]));
            for (std::size_t k = 1; k < realised.size(); ++k) {
              EXPECT_EQ(values[k], platform::formatNumber("%.4f", realised[k])) << k;
            }
          }
        }
      }
    }
  }
  // Guards against loops that ran over nothing. The full grid makes 192 parameter sets for each
  // member and 18 cells over the eight members, 3456 calculations in all.
  EXPECT_GT(calculations, 1000);
  EXPECT_TRUE(sink.shown().empty());
}

}  // namespace
}  // namespace ravelin
