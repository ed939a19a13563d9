// Contour tracing, and the footprint an IPmodule traces from its cells.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "circuitSupport.h"
#include "quor/model/circuit/traceContours.h"

namespace quor {

// Checks the records that traceContours returns for small grids, then the point list a circuit
// builds from cells read as text. The tracing tests fill a grid through traceCells and either
// compare the records outright or reduce them to lengths with chainLengths. The footprint test
// looks at segments and bounds instead. The two halves fit together: a chain of n records becomes
// n - 1 segments, so the pair's 9 records give 8 segments, and the ring's 21 and 13 give 32.
inline void PrintTo(const ContourRecord& r, std::ostream* os) {
  *os << "(" << r.row << ", " << r.column << ", " << r.band << ")";
}
// googletest finds PrintTo by argument-dependent lookup, which does not look into the unnamed
// namespace below, so the overloads have to stay out here.
inline void PrintTo(const ShapePoint& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}

namespace {

using ::testing::ElementsAre;
using R = ContourRecord;
using Cells = std::vector<std::pair<int, int>>;

const float Band[] = {0.0f, 1.5f};
// The closing record, present even when nothing was traced. Its band is -1, like that of a chain
// start in band 1, so the position tells the two apart.
const R End{-1, -1, -1};

// The grid an IPmodule traces: each cell (column, row) is 2 x 2 grid values of 1 around (50, 50).
std::vector<R> traceCells(const Cells& cells) {
  std::vector<float> grid(100 * 100, 0.0f);
  for (auto [c, r] : cells) {
    for (int i = 0; i < 2; ++i) {
      // The cell's column picks the grid row and its row the grid column: cell (1, 0) fills rows
      // 52 and 53, columns 50 and 51. Offsets must lie between -25 and 24 to stay inside the grid.
      for (int j = 0; j < 2; ++j) grid[(50 + 2 * c + i) * 100 + 50 + 2 * r + j] = 1.0f;
    }
  }
  return traceContours(grid, 100, 100, Band);
}

// Lengths of the chains, checking that every step in a chain is one grid step along an axis.
std::vector<int> chainLengths(const std::vector<R>& records) {
  std::vector<int> lengths;
  EXPECT_EQ(records.back(), End);
  // Stops short of the end record, whose negative band would otherwise count as one more chain.
  for (std::size_t i = 0; i + 1 < records.size(); ++i) {
    // A negative band opens a chain. The first record has to be one, since the code below reads
    // both lengths.back() and the record before.
    if (records[i].band < 0) {
      lengths.push_back(1);
      continue;
    }
    ++lengths.back();
    const int dr = std::abs(records[i].row - records[i - 1].row);
    const int dc = std::abs(records[i].column - records[i - 1].column);
    EXPECT_EQ(dr + dc, 1) << "step " << i;
  }
  return lengths;
}

using Contour = CircuitTest;

TEST_F(Contour, OneCellIsTracedRoundItsFourGridValues) {
  EXPECT_THAT(traceCells({{0, 0}}), ElementsAre(R{50, 50, -1}, R{50, 51, 1}, R{51, 51, 1},
                                                R{51, 50, 1}, R{50, 50, 1}, End));
}

// Lengths count the start and the return to it. A pair is a 2 x 4 block with 2 * (1 + 3) = 8
// steps, hence 9. The ring has 20 steps outside and 12 round its hole, and cells that touch at a
// corner stay separate chains.
TEST_F(Contour, ChainsOfShapes) {
  const struct {
    const char* name;
    Cells cells;
    std::vector<int> chains;
  } cases[] = {
      {"vertical pair", {{0, 0}, {0, 1}}, {9}},
      {"horizontal pair", {{0, 0}, {1, 0}}, {9}},
      {"L", {{0, 0}, {0, 1}, {1, 1}}, {13}},
      {"diagonal", {{0, 0}, {1, 1}}, {5, 5}},
      {"ring of eight", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, {21, 13}},
      {"two apart", {{0, 0}, {2, 0}}, {5, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(chainLengths(traceCells(c.cells)), c.chains);
  }
}

TEST_F(Contour, LoneValuesEmptyGridsAndLevelEdges) {
  std::vector<float> grid(100 * 100, 0.0f);
  EXPECT_THAT(traceContours(grid, 100, 100, Band), ElementsAre(End));
  // A single level has no partner to form a band with, so the result is the same as for an empty
  // grid.
  EXPECT_THAT(traceContours(grid, 100, 100, std::span<const float>(Band, 1)), ElementsAre(End));

  // A chain with nowhere to go ends: one value alone, a band one value wide.
  grid[7 * 100 + 9] = 1.0f;
  EXPECT_THAT(traceContours(grid, 100, 100, Band), ElementsAre(R{7, 9, -1}, End));
  grid[8 * 100 + 9] = 1.0f;
  grid[9 * 100 + 9] = 1.0f;
  // The chain runs down the three values and stops there, with no second visit to the middle one
  // on the way back.
  EXPECT_EQ(chainLengths(traceContours(grid, 100, 100, Band)), std::vector<int>{3});

  // A band holds its upper level but not its lower one.
  const struct {
    float value;
    std::vector<int> chains;
  } levels[] = {{1.5f, {5}}, {0.0f, {}}, {1.6f, {}}, {0.001f, {5}}};
  for (const auto& l : levels) {
    SCOPED_TRACE(l.value);
    // The square fills the top left corner of a 3 x 3 grid, so its chain also has to follow the
    // grid's own edge.
    const std::vector<float> square{l.value, l.value, 0.0f, l.value, l.value,
                                    0.0f,    0.0f,    0.0f, 0.0f};
    EXPECT_EQ(chainLengths(traceContours(square, 3, 3, Band)), l.chains);
  }

  // Each band is traced on its own and named in its records.
  const std::vector<float> two{1.0f, 1.0f, 2.0f, 2.0f, 1.0f, 1.0f, 2.0f, 2.0f};
  const float bands[] = {0.0f, 1.0f, 2.0f};
  // The sizes are rows, then columns. The value 1.0 is the upper level of band 1 and the lower
  // level of band 2, so it belongs to band 1 alone. The start records carry the negated numbers -1
  // and -2.
  EXPECT_THAT(traceContours(two, 2, 4, bands),
              ElementsAre(R{0, 0, -1}, R{0, 1, 1}, R{1, 1, 1}, R{1, 0, 1}, R{0, 0, 1}, R{0, 2, -2},
                          R{0, 3, 2}, R{1, 3, 2}, R{1, 2, 2}, R{0, 2, 2}, End));
}

TEST_F(Contour, TheFootprintIsTheOutlineOfTheCells) {
  const auto cells = [](const Cells& list) {
    std::string lines;
    for (auto [c, r] : list) {
      lines += "CORECELLBITSTREAM: " + std::to_string(c) + " " + std::to_string(r) +
               " 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000\n";
    }
    return block(lines);
  };
  ASSERT_EQ(read(cells({{0, 0}})).returned, "");
  // Points come in pairs, the two ends of a segment, so each corner appears twice. A grid step is
  // 36 units: grid value 50 lies at -18 and 51 at 18, which puts cells 72 units apart.
  EXPECT_THAT(circuit->getFootprint().points(),
              ElementsAre(ShapePoint{-18, -18}, ShapePoint{-18, 18}, ShapePoint{-18, 18},
                          ShapePoint{18, 18}, ShapePoint{18, 18}, ShapePoint{18, -18},
                          ShapePoint{18, -18}, ShapePoint{-18, -18}));

  // Straight runs are not merged, so a segment is one grid step. For the offset -24 the grid index
  // is 50 - 48 = 2, which gives -48 * 36 - 18 = -1746.
  const struct {
    const char* name;
    Cells cells;
    int segments;
    ShapePoint low;
    ShapePoint high;
  } cases[] = {
      {"vertical pair", {{0, 1}, {0, 0}}, 8, {-18, -18}, {18, 90}},
      {"L", {{0, 0}, {0, 1}, {1, 1}}, 12, {-18, -18}, {90, 90}},
      {"diagonal: two squares, no diagonal edge", {{0, 0}, {1, 1}}, 8, {-18, -18}, {90, 90}},
      {"ring",
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
       32,
       {-18, -18},
       {162, 162}},
      {"negative offsets", {{-24, -24}}, 4, {-1746, -1746}, {-1710, -1710}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(read(cells(c.cells)).returned, "");
    const auto& points = circuit->getFootprint().points();
    EXPECT_EQ(points.size(), 2u * c.segments);
    // The bounds start from a real point, because a start at zero would give a wrong upper bound
    // for the cell whose points are all negative.
    ShapePoint low = points.front();
    ShapePoint high = points.front();
    for (std::size_t i = 0; i < points.size(); ++i) {
      low = {std::min(low.x, points[i].x), std::min(low.y, points[i].y)};
      high = {std::max(high.x, points[i].x), std::max(high.y, points[i].y)};
      // Odd indexes end a segment. The gap from one pair to the next is left unchecked, as it may
      // be the jump between two chains.
      if (i % 2 == 1) {
        EXPECT_TRUE(points[i].x == points[i - 1].x || points[i].y == points[i - 1].y) << i;
      }
    }
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
  }
}

}  // namespace
}  // namespace quor
