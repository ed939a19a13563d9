/*
 * Covers the way from a designed filter to the module table: sections become stages, each stage
 * gets a module, and the listing's order decides the rows. Most tests run the whole pipeline and
 * compare its text byte for byte, tabs, padding and line ends included. The others call the row
 * formatter, the gain picks and the stage mapping directly to pin down limits and ties. Warnings
 * come before the header, so row numbers shift by two for each warning present.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sievra/design/designPipeline.h"
#include "sievra/design/ipmoduleMapping.h"
#include "testSupport.h"

namespace sievra::design {
namespace {

using testing::defaults;

// Heads the tables that hold band-stop stages, which show separate DC and HF gains; the
// Butterworth low-pass has a single Gain column.
const std::string WideHeader = "IPmodule\tType\t\tFo-Khz\tDC Gn\tHF Gn\tQ\r\n";

// EXPECT and not ASSERT, because ASSERT needs a function returning void; a wrong status is
// reported and the table still returned.
std::string tableOf(const FilterRequirements& r) {
  PipelineResult result = runPipeline(r);
  EXPECT_EQ(result.status, DesignStatus::Ok);
  return result.ipmoduleTable;
}

// Splits after each CRLF and keeps it on the row, so a blank line comes back as a row of its own.
// The table has to end in CRLF, as `end` is used without a test for npos.
std::vector<std::string> rowsOf(const std::string& table) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < table.size()) {
    std::size_t end = table.find("\r\n", start);
    rows.push_back(table.substr(start, end - start + 2));
    start = end + 2;
  }
  return rows;
}

TEST(IPmoduleTable, GoldenTables) {
  EXPECT_EQ(tableOf(defaults(LowPass, Elliptic)),
            WideHeader +
                "1     F09   LoPass BiLin \t0.323 \t0.409 \r\n"
                "2     F08   BandStop HiQ \t0.929 \t2.44  \t0.409 \t3.46  \r\n");
  // The band-stop stages lie symmetric about the centre and share their Q: 2.11 * 9.46 is about
  // 20, the square of 4.47. The band-pass row leaves the HF column empty, hence its double tab.
  EXPECT_EQ(tableOf(defaults(BandPass, Elliptic)),
            WideHeader +
                "1     F08   BandStop HiQ \t2.11  \t0.0859\t0.488 \t5.2   \r\n"
                "2     F08   BandStop HiQ \t9.46  \t2.78  \t0.488 \t5.2   \r\n"
                "3     F06   BandPass HiQ \t4.47  \t0.488 \t\t1.78  \r\n");
  EXPECT_EQ(tableOf(defaults(BandStop, InverseChebyshev)),
            WideHeader +
                "1     F07   BandStop LoQ \t4.47  \t1     \t1     \t0.3   \r\n"
                "2     F08   BandStop HiQ \t1.16  \t3.56  \t1     \t1.23  \r\n"
                "3     F08   BandStop HiQ \t17.2  \t0.281 \t1     \t1.23  \r\n");
}

TEST(IPmoduleTable, LowPassButterworthStages) {
  PipelineResult result = runPipeline(defaults(LowPass));
  EXPECT_EQ(rowsOf(result.ipmoduleTable)[0], "IPmodule\tType\t\tFo-Khz\tGain\tQ\r\n");
  const StageList& list = result.stages;
  ASSERT_EQ(list.listing.size(), 3u);
  std::vector<std::string> modules;
  // The listing holds indices into stages in the order of the table rows; stages itself need not
  // be in that order.
  for (int i : list.listing) modules.push_back(moduleName(list.stages[i].module));
  EXPECT_EQ(modules, (std::vector<std::string>{"F01", "F02", "F09"}));
  // An order of 5 splits into two pole pairs and one real pole. The pairs have Q = 1 / (2 cos 36°)
  // = 0.618 and 1 / (2 cos 72°) = 1.618; the real pole has none.
  EXPECT_NEAR(list.stages[list.listing[0]].q, 0.618, 0.0005);
  EXPECT_NEAR(list.stages[list.listing[1]].q, 1.618, 0.0005);
  EXPECT_FALSE(list.stages[list.listing[2]].hasQ);
  // What 5 blocks leave of 20.
  EXPECT_EQ(list.ipmoduleBudget, 15);
}

// The passband gain sits on the first stage only, and small signal changes which that is.
TEST(IPmoduleTable, PassbandGainGoesOnTheFirstStage) {
  FilterRequirements r = defaults(LowPass);
  r.gainDb = 6.0;
  for (bool small : {false, true}) {
    SCOPED_TRACE(small ? "small signal" : "large signal");
    r.smallSignal = small;
    const StageList list = runPipeline(r).stages;
    ASSERT_EQ(list.listing.size(), 3u);
    const Stage& first = list.stages[list.listing[0]];
    EXPECT_EQ(moduleName(first.module), small ? "F02" : "F01");
    // 6 dB as a voltage ratio: 10^(6 / 20) = 1.99526.
    EXPECT_NEAR(first.gain, 1.9952623149688795, 1e-12);
    for (std::size_t p = 1; p < 3; ++p) EXPECT_NEAR(list.stages[list.listing[p]].gain, 1.0, 1e-12);
  }
}

TEST(IPmoduleTable, SmallSignalCanMakeBandPassUnrealisable) {
  FilterRequirements r = defaults(BandPass);
  r.gainDb = 10.0;
  PipelineResult large = runPipeline(r);
  EXPECT_EQ(large.cabsTexts, (std::array<std::string, 4>{"8", "6", "8", "8"}));
  EXPECT_EQ(large.legend, "");
  r.smallSignal = true;
  PipelineResult small = runPipeline(r);
  EXPECT_EQ(small.cabsTexts, (std::array<std::string, 4>{"**", "**", "8", "8"}));
  EXPECT_EQ(small.legend, "** = Filter cannot be realized!");
  std::vector<std::string> rows = rowsOf(small.ipmoduleTable);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], "Warning: Parameters marked * are outside the allowable range!\r\n");
  // Rows 1 and 2 are the blank line and the header. The gain of 23.6 bears the mark that the
  // warning in row 0 speaks of.
  EXPECT_EQ(rows[3], "1     F06   BandPass HiQ \t2.06  \t23.6  *\t1.92  \r\n");
}

TEST(IPmoduleTable, WarningsLeadTheTable) {
  std::vector<std::string> chebyshev = rowsOf(tableOf(defaults(BandStop, Chebyshev)));
  ASSERT_GE(chebyshev.size(), 4u);
  EXPECT_EQ(chebyshev[0], "Warning: Parameters marked * are outside the allowable range!\r\n");
  EXPECT_EQ(chebyshev[1], "\r\n");
  EXPECT_EQ(chebyshev[2], WideHeader);
  // The mark takes the place right after the padded number; 0.0703 lies below 0.1, a Q that
  // FormatModuleRow shows unmarked.
  EXPECT_EQ(chebyshev[3], "1     F07   BandStop LoQ \t4.47  \t1     \t1     \t0.0703*\r\n");

  FilterRequirements steep = defaults(BandStop, Chebyshev);
  steep.attenuationDb = 80.0;
  PipelineResult result = runPipeline(steep);
  EXPECT_EQ(result.orders.filterOrders, (std::array<int, 4>{11, 7, 7, 5}));
  // The Chebyshev order is 7 and a band-stop takes three blocks per order, so 20 - 21 = -1, which
  // brings the second warning.
  EXPECT_EQ(result.stages.ipmoduleBudget, -1);
  const std::string& table = result.ipmoduleTable;
  const std::string opening =
      "Warning: Parameters marked * are outside the allowable range!\r\n\r\n"
      "Warning: Multiple FPAAs are required!\r\n\r\nIPmodule\t";
  EXPECT_EQ(table.substr(0, opening.size()), opening);
  std::vector<std::string> rows = rowsOf(table);
  ASSERT_GE(rows.size(), 8u);
  EXPECT_EQ(rows[7], "3     F07   BandStop LoQ \t4.47  \t1     \t1     \t0.0298*\r\n");
}

TEST(IPmoduleTable, FormatModuleRow) {
  // The arguments are Fo, DC gain, HF gain and Q. A -1 or an HF gain of 0 drops the column, while
  // -9999 keeps it empty so that Q stays under its heading.
  EXPECT_EQ(formatModuleRow(0.323, 0.409, -1.0, -1.0), "0.323 \t0.409 \r\n");
  EXPECT_EQ(formatModuleRow(284.0, 1.0, -1.0, -1.0), "284   *\t1     \r\n");
  EXPECT_EQ(formatModuleRow(4.47, 0.488, -9999.0, 1.78), "4.47  \t0.488 \t\t1.78  \r\n");
  // 0.0099 and 20.5 lie just outside the gain range; the next row has its ends, 0.01 and 20,
  // without marks.
  EXPECT_EQ(formatModuleRow(0.007, 0.0099, 20.5, 150.0), "0.007 \t0.0099*\t20.5  *\t150   *\r\n");
  EXPECT_EQ(formatModuleRow(1234567.0, 0.01, 20.0, 0.1), "1.23e+06*\t0.01  \t20    \t0.1   \r\n");
  // A Q of exactly 1 is still LoQ territory and no mark.
  EXPECT_EQ(formatModuleRow(1.0, 1.0, 0.0, 1.0), "1     \t1     \t1     \r\n");
}

TEST(IPmoduleTable, PicksScanFromTheLastSectionAndSkipConsumed) {
  // Both picks consume what they take from the shared vector, so the order of these calls matters.
  // Ties go to the later index: 3 before 1, and 2 before 0. After five picks both return -1.
  std::vector<double> gains = {1.0, 3.0, 1.0, 3.0, 2.0};
  EXPECT_EQ(takeLargestGain(gains), 3);
  EXPECT_EQ(takeSmallestGain(gains), 2);
  EXPECT_EQ(takeLargestGain(gains), 1);
  EXPECT_EQ(takeSmallestGain(gains), 0);
  EXPECT_EQ(takeSmallestGain(gains), 4);
  EXPECT_EQ(takeSmallestGain(gains), -1);
  EXPECT_EQ(takeLargestGain(gains), -1);
}

TEST(IPmoduleTable, QOfExactlyOneIsLowQ) {
  FilterDesign d;
  d.order = 2;
  d.transformed = true;
  d.numeratorSections = {{0.0, 0.0, 4.0}};
  d.denominatorSections = {{1.0, 2.0, 4.0}};  // sqrt(4) / 2 = 1
  StageList list = mapStages(d, 0.0, false);
  ASSERT_EQ(list.stages.size(), 1u);
  EXPECT_EQ(list.stages[0].q, 1.0);
  EXPECT_EQ(moduleName(list.stages[0].module), "F01");
}

}  // namespace
}  // namespace sievra::design
