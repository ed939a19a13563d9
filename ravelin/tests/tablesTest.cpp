// Chip-data performance tables: the file format, the kernel estimate, damaged files and the
// tables the build generates.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "macros/performanceTable.h"
#include "platform/paths.h"
#include "platform/testing/recordingMessageSink.h"
#include "scratchFolder.h"

namespace ravelin {
namespace {

namespace fs = std::filesystem;
using platform::testing::ScopedRecordingSink;
using ravelin::testing::ScratchFolder;

// Both texts are compared whole with the text of the recorded box, so wording, spacing and the
// \r\n breaks all have to match the library's.
const std::string Missing =
    "A data base file required by Quor used for circuit performance estimation is missing.\r\n"
    "Please verify that all the original files in the subdirectory 'chipdata' are present.";
const std::string Damaged =
    "A data base file required by Quor used for circuit performance estimation is invalid or "
    "damaged.\r\nPlease verify that all the original files in the subdirectory 'chipdata' are "
    "present.";

// Appends the low `bytes` bytes of `bits`, least significant first, whatever the byte order of the
// host: 0x0102 in 2 bytes gives 02 01. Higher bits are dropped.
void put(std::string& out, std::uint64_t bits, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

// The bytes of a table file; each row is its inputs followed by its output.
std::string tableBytes(unsigned int inputs, const std::vector<std::vector<float>>& rows,
                       double width, double power, double cutoff) {
  // The size comes to 4 + rows * (inputs + 1) * 4 + 24 bytes: two 16-bit counts, the rows as
  // floats, then three doubles. `inputs` is written as given and not checked against the row
  // lengths, so a caller must keep the two in step.
  std::string out;
  put(out, inputs, 2);
  put(out, rows.size(), 2);
  for (const auto& row : rows) {
    for (float v : row) put(out, std::bit_cast<std::uint32_t>(v), 4);
  }
  for (double v : {width, power, cutoff}) put(out, std::bit_cast<std::uint64_t>(v), 8);
  return out;
}

// Gives each test its own scratch folder and a sink that records message boxes. The sink answers
// unscripted boxes itself, so a test can look at what was shown afterwards without preparing
// answers.
class RavelinTables : public ::testing::Test {
 protected:
  RavelinTables() { sink_.answerFirstButtonWhenUnscripted(); }

  // A table file in the scratch folder; the caller's settings are deliberately not the file's.
  CPerformanceTable load(const std::string& bytes) {
    // Each call uses the same file name, so the tests finish with one table before they load the
    // next.
    folder_.write("table.dat", bytes);
    return CPerformanceTable(folder_.file("table.dat"), 0.5, 3.0, 0.9);
  }

  // Passes the query at the length given, unlike filledQuery, so that a wrong length reaches the
  // table and can be tested.
  static std::optional<double> estimate(const CPerformanceTable& table,
                                        std::initializer_list<double> query) {
    return table.estimate(CPerformanceTable::query(query));
  }

  ScratchFolder folder_;
  ScopedRecordingSink sink_;
};

// A failed ASSERT leaves only this helper, and the calling test goes on. The tolerance is
// relative, so an expected value of 0 would demand an exact match.
void expectNear(std::optional<double> actual, double expected) {
  ASSERT_TRUE(actual.has_value());
  EXPECT_NEAR(*actual, expected, std::fabs(expected) * 1e-12);
}

TEST_F(RavelinTables, KernelEstimateWithThePowerTransform) {
  const std::vector<std::vector<float>> rows{{0, 1}, {1, 3}, {4, 10}};
  // Rows farther than half the total distance (the 4 -> 10 row) carry no weight.
  CPerformanceTable linear = load(tableBytes(1, rows, 0.01, 1, 0.5));
  // The distances from 0.5 are 0.5, 0.5 and 3.5, in total 4.5. The last is above half of that,
  // 2.25, and the two rows left weigh the same: (1 + 3) / 2 = 2.
  expectNear(estimate(linear, {0.5}), 2.0);
  CPerformanceTable squared = load(tableBytes(1, rows, 0.01, 2, 0.5));
  // The number can be checked by hand. The outputs 1 and 3, scaled as 0.01 + (y - 1) / 9, are 0.01
  // and 0.2322; the root of their mean square is 0.16436; and (0.16436 - 0.01) * 9 + 1 = 2.3892.
  expectNear(estimate(squared, {0.5}), 2.389222768889122);

  // An input that is the same in every row adds no distance, whatever the query says of it.
  CPerformanceTable constantInput =
      load(tableBytes(2, {{0, 5, 1}, {1, 5, 3}, {4, 5, 10}}, 0.01, 1, 0.5));
  expectNear(estimate(constantInput, {0.5, 7}), 2.0);
  EXPECT_TRUE(sink_.shown().empty());
}

TEST_F(RavelinTables, RowsPairInputsWithOutputsInFileOrder) {
  // x varies fastest; read the other way round the answer would be 3.5395338710356676.
  CPerformanceTable corners =
      load(tableBytes(2, {{0, 0, 1}, {1, 0, 3}, {0, 1, 5}, {1, 1, 7}}, 0.25, 1, 1));
  // The two rows with x = 0 lie sqrt(0.3125) = 0.559 away and the two with x = 1 sqrt(0.8125) =
  // 0.901, in total 2.921. A width of 0.25 * 2.921 = 0.730 in exp(-d^2 / (2 * width^2)) gives
  // weights 0.746 and 0.467, so x = 1 has a share of 0.3849. The outputs are 1 + 2x + 4y, hence 3
  // + 2 * 0.3849 = 3.7698.
  expectNear(estimate(corners, {0.25, 0.5}), 3.7697669355178336);
  EXPECT_EQ(corners.inputCount(), 2u);
  EXPECT_EQ(corners.rowCount(), 4u);
}

TEST_F(RavelinTables, OneOutputValueIsTheAnswerForAnyQueryOfTheRightLength) {
  CPerformanceTable single = load(tableBytes(3, {{10, 20, 30, 4.5f}}, 0.01, 1, 0.5));
  expectNear(estimate(single, {1, 2, 3}), 4.5);
  expectNear(estimate(single, {-1e6, 0, 1e6}), 4.5);
  // The length is checked even where the answer would not depend on the query.
  EXPECT_FALSE(estimate(single, {1, 2}).has_value());
  EXPECT_FALSE(estimate(single, {1, 2, 3, 4}).has_value());

  CPerformanceTable flat = load(tableBytes(1, {{1, 0.25f}, {2, 0.25f}, {3, 0.25f}}, 0.01, 2, 0.5));
  expectNear(estimate(flat, {7}), 0.25);
}

TEST_F(RavelinTables, NoWeightMeansNoEstimate) {
  // Two rows at the same input with different outputs: every distance is 0, so is the width.
  CPerformanceTable tied = load(tableBytes(1, {{1, 1}, {1, 2}}, 0.01, 1, 0.5));
  EXPECT_FALSE(estimate(tied, {1}).has_value());
  // A zero width factor leaves no row any weight.
  CPerformanceTable narrow = load(tableBytes(1, {{0, 1}, {1, 3}, {4, 10}}, 0, 1, 0.5));
  // The width is the factor times the total distance, so a factor of 0 gives a width of 0 however
  // far apart the rows are.
  EXPECT_FALSE(estimate(narrow, {0.5}).has_value());
  // A query on a row, far from the others, gives that row's output.
  CPerformanceTable spread = load(tableBytes(1, {{0, 1}, {100, 3}, {200, 5}}, 0.01, 1, 0.5));
  // The total distance is 200 and the width 2. The other rows are 100 away, or 50 widths, and
  // exp(-1250) is 0 in a double.
  expectNear(estimate(spread, {100}), 3.0);
}

TEST_F(RavelinTables, FileSizeFollowsFromTheHeader) {
  std::string bytes = tableBytes(3, {{1, 2, 3, 4}, {5, 6, 7, 8}}, 0.01, 1, 0.5);
  // 4 bytes of counts, 2 rows of 4 floats (32 bytes) and 3 doubles (24 bytes).
  EXPECT_EQ(bytes.size(), 60u);
  CPerformanceTable table = load(bytes);
  EXPECT_TRUE(table.isValid());
  EXPECT_EQ(table.inputCount(), 3u);
  EXPECT_EQ(table.rowCount(), 2u);
}

struct DamagedCase {
  const char* name;
  std::string bytes;
};

// Every case must look the same from outside: an invalid table with zero counts, no estimate and
// exactly one warning.
TEST_F(RavelinTables, DamagedFilesAreReportedAndGiveNothing) {
  const std::string good = tableBytes(2, {{1, 2, 3}, {4, 5, 6}}, 0.01, 1, 0.5);
  std::string noInputs = good;
  // Clears both bytes of the input count and leaves the rest of the file as it was.
  noInputs[0] = noInputs[1] = 0;
  std::string noRowsButPromised;
  put(noRowsButPromised, 1, 2);
  put(noRowsButPromised, 65535, 2);
  // The file is 28 bytes long, just what a table without rows takes, while its header promises
  // 65535 rows of 8 bytes. The size has to be checked against the header before rows are read.
  noRowsButPromised.append(24, '\0');
  const DamagedCase cases[] = {
      {"Short", good.substr(0, good.size() - 1)},
      {"TrailingBytes", good + "x"},
      {"NoInputs", noInputs},
      {"NoRows", tableBytes(2, {}, 0.01, 1, 0.5)},
      {"65535RowsNoneThere", noRowsButPromised},
      {"HeaderCutShort", good.substr(0, 3)},
      {"Empty", ""},
  };
  for (const DamagedCase& c : cases) {
    // A fresh sink for each case keeps the count of boxes at one. It has to exist before load,
    // because the constructor is what reports the damage.
    ScopedRecordingSink sink;
    sink.answerFirstButtonWhenUnscripted();
    CPerformanceTable table = load(c.bytes);
    EXPECT_FALSE(table.isValid()) << c.name;
    EXPECT_EQ(table.inputCount(), 0u) << c.name;
    EXPECT_EQ(table.rowCount(), 0u) << c.name;
    EXPECT_FALSE(estimate(table, {1, 2}).has_value()) << c.name;
    // An ASSERT, since the lines below index the first box.
    ASSERT_EQ(sink.shown().size(), 1u) << c.name;
    EXPECT_EQ(sink.shown()[0].caption, "Error estimating performance characteristics");
    EXPECT_EQ(sink.shown()[0].text, Damaged) << c.name;
    EXPECT_EQ(sink.shown()[0].icon, platform::MessageIcon::Warning);
  }
}

TEST_F(RavelinTables, MissingFileIsReportedOncePerTable) {
  CPerformanceTable first(folder_.file("none.dat"), 0.01, 1, 0.5);
  CPerformanceTable second(folder_.file("none.dat"), 0.01, 1, 0.5);
  EXPECT_EQ(first.inputCount(), 0u);
  EXPECT_FALSE(first.estimate(first.filledQuery({1, 2, 3})).has_value());
  // Two tables on the same path make two boxes, so the report is not remembered by path. The
  // estimate above runs before this count, which shows that asking a missing table adds no further
  // box.
  ASSERT_EQ(sink_.shown().size(), 2u);
  EXPECT_EQ(sink_.shown()[0].text, Missing);
  EXPECT_EQ(sink_.shown()[0].owner, platform::MessageOwner::none());
}

TEST_F(RavelinTables, TablesAreFoundBelowTheCurrentDirectoryIgnoringCase) {
  // File name and arguments differ in case in each part, so an exact match would not find the
  // table.
  folder_.write("CHIPDATA/g1_TS.DAT", tableBytes(1, {{1, 2}}, 0.01, 1, 0.5));
  platform::CurrentDirectoryGuard inFolder(folder_.path().string());
  // Without the change of directory the search would run somewhere else and the checks below would
  // mean nothing.
  ASSERT_TRUE(inFolder.changed());
  CPerformanceTable table = CPerformanceTable::open("G1", "ts");
  EXPECT_EQ(table.inputCount(), 1u);
  EXPECT_TRUE(sink_.shown().empty());
}

TEST_F(RavelinTables, FilledQueriesTakeTheTablesLength) {
  CPerformanceTable table = load(tableBytes(3, {{1, 2, 3, 4}}, 0.01, 1, 0.5));
  PerformanceRow shortQuery = table.filledQuery({7});
  EXPECT_EQ(shortQuery.count, 3u);
  // Missing inputs are filled with 0, and surplus ones are cut off at the end.
  EXPECT_EQ(shortQuery.values, (std::vector<float>{7, 0, 0}));
  PerformanceRow longQuery = table.filledQuery({1, 2, 3, 4, 5});
  EXPECT_EQ(longQuery.values, (std::vector<float>{1, 2, 3}));
}

// The tables every build compiles into the start directory.
TEST(RavelinGeneratedTables, EveryTableLoadsWithItsInputCount) {
  ScopedRecordingSink sink;
  platform::CurrentDirectoryGuard inStart(START_DIR);
  ASSERT_TRUE(inStart.changed());
  const std::map<std::string, unsigned int> inputs{{"F3", 3}, {"F4", 3}, {"G1", 3},
                                                   {"G2", 3}, {"G3", 3}, {"G4", 3},
                                                   {"G5", 3}, {"S1", 4}, {"S2", 2}};
  int files = 0;
  for (const auto& entry : fs::directory_iterator("chipdata")) {
    if (entry.path().extension() == ".dat") ++files;
  }
  // Nine ids with two tables each, "ts" and "dce".
  EXPECT_EQ(files, 18);
  for (const auto& [id, count] : inputs) {
    CPerformanceTable settling = CPerformanceTable::open(id, "ts");
    CPerformanceTable error = CPerformanceTable::open(id, "dce");
    EXPECT_EQ(settling.inputCount(), count) << id;
    EXPECT_EQ(error.inputCount(), count) << id;
    EXPECT_GE(settling.rowCount(), 100u) << id;
    EXPECT_LE(settling.rowCount(), 1000u) << id;
    // Estimates stay inside the range of the data: settling times of 50 ns to 5 us, DC errors
    // within 5 mV.
    std::optional<double> t = settling.estimate(settling.filledQuery({128, 128, 25, 25}));
    // Four values serve all the tables: S1 uses all of them, S2 the first two and the others the
    // first three.
    std::optional<double> e = error.estimate(error.filledQuery({128, 128, 25, 25}));
    ASSERT_TRUE(t && e) << id;
    EXPECT_GE(*t, 5e-8) << id;
    EXPECT_LE(*t, 5e-6) << id;
    // The DC error can have either sign, so its magnitude is checked.
    EXPECT_LE(std::fabs(*e), 5e-3) << id;
  }
  EXPECT_TRUE(sink.shown().empty());
}

}  // namespace
}  // namespace ravelin
