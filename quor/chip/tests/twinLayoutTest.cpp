/*
 * Checks the fixed layout of the second and third models: which cells, zone markers and I/O cells
 * are built, in what order, and where they are drawn. Each bench is made for a model and a window
 * size; painting it gives the I/O cells their rectangles in pixels, which the drawing tests then
 * compare with the image or its borders. The later tests read a design with older pin offsets and
 * delete a model in several states of editing. The order of the I/O cells matters throughout,
 * because the tests pick them by index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "quor/model/fabric/cell.h"
#include "quor/model/placed/ConnectorIOCell.h"
#include "quor/model/placed/ZoneMarker.h"
#include "quor/model/placed/iocell384.h"
#include "twinSupport.h"

namespace quor::testing {
namespace {

// Counts cells by type. The bounds check in at() makes a type above 4 throw instead of writing
// past the array.
std::array<int, 5> cellTypeCounts(ChipModel& chip) {
  std::array<int, 5> n{};
  for (const auto& c : partsOf(chip).layout.cells()) ++n.at(c->getCellType());
  return n;
}

struct Origin {
  int column;
  int row;
  bool operator==(const Origin&) const = default;
};

// Keeps the order of the list, so comparing the result also fixes the index of each I/O cell.
std::vector<Origin> ioOrigins(ChipModel& chip) {
  std::vector<Origin> out;
  for (const auto& io : partsOf(chip).layout.ioCells())
    out.push_back({io->getOriginX(), io->getOriginY()});
  return out;
}

TEST(TwinLayout, SecondModelHasOneCellSixIOCellsAndItsLabel) {
  ChipBench bench{{}, twinMaker(2)};
  ChipModel& chip = bench.chip();
  // Nine cells in all, one of them the core cell that has the zone marker.
  EXPECT_EQ(cellTypeCounts(chip), (std::array<int, 5>{2, 1, 2, 3, 1}));
  ASSERT_EQ(partsOf(chip).layout.zoneMarkers().size(), 1u);
  const ZoneMarker& marker = *partsOf(chip).layout.zoneMarkers()[0];
  EXPECT_FLOAT_EQ(marker.getX(), 50.0f);
  EXPECT_FLOAT_EQ(marker.getY(), 43.333332f);
  EXPECT_EQ(bench.canvas.worldToDevice(marker.getX(), marker.getY()), (DevicePoint{384, 233}));
  EXPECT_EQ(ioOrigins(chip), (std::vector<Origin>{{0, 1}, {2, 1}, {0, 2}, {2, 2}, {1, 0}, {2, 0}}));
  // The list holds base pointers, so the cast also proves the concrete type; it gives null for
  // another one, hence the check before use.
  const auto* l1 = dynamic_cast<const iocell384*>(partsOf(chip).layout.ioCells()[0].get());
  ASSERT_NE(l1, nullptr);
  EXPECT_EQ(l1->getName(), "IN");
  EXPECT_EQ(l1->getOrientation(), IOCellLeft);
  // Cast to a reference, a cell of another type would throw here and fail the test.
  EXPECT_EQ(dynamic_cast<const iocell384&>(*partsOf(chip).layout.ioCells()[4]).getName(), "OUT");
  EXPECT_NE(partsOf(chip).layout.zoneManager(), nullptr);
  EXPECT_TRUE(partsOf(chip).layout.globalWires().empty());
  EXPECT_TRUE(partsOf(chip).layout.contacts().empty());

  // The label is drawn: a black image gains white where the label stands.
  bench.paint();
  const DevicePoint label = bench.canvas.worldToDevice(47.0f, 60.0f);
  bool lit = false;
  // Looks through 80 by 24 pixels from the label's position and stops at the first one that is not
  // black.
  for (int dx = 0; dx < 80 && !lit; ++dx) {
    for (int dy = -12; dy < 12 && !lit; ++dy) {
      lit = bench.image().pixelColor(label.x + dx, label.y + dy) != QColor(Qt::black);
    }
  }
  EXPECT_TRUE(lit);
}

TEST(TwinLayout, ThirdModelHasTwentyCellsAndSixteenIOCells) {
  ChipBench bench{{}, twinMaker(3)};
  ChipModel& chip = bench.chip();
  // 6 + 4 + 6 + 6 + 20 = 42 cells, the total checked again after the repaint.
  EXPECT_EQ(cellTypeCounts(chip), (std::array<int, 5>{6, 4, 6, 6, 20}));
  ASSERT_EQ(partsOf(chip).layout.zoneMarkers().size(), 20u);
  EXPECT_FLOAT_EQ(partsOf(chip).layout.zoneMarkers()[0]->getExtra(), 10.0f);
  EXPECT_EQ(partsOf(chip).layout.zoneManager(), nullptr);
  std::vector<Origin> expected;
  // Left and right cells alternate row by row, so row 1 gives indices 0 and 1, and row 4 gives 6
  // and 7.
  for (int k = 1; k <= 4; ++k) {
    expected.push_back({0, k});
    expected.push_back({6, k});
  }
  // Above and below the core column 3 has no I/O cell; four columns with two cells each bring the
  // total to 16.
  for (int column : {1, 2, 4, 5}) {
    expected.push_back({column, 0});
    expected.push_back({column, 5});
  }
  EXPECT_EQ(ioOrigins(chip), expected);

  // The layout is built once.
  bench.paint();
  EXPECT_EQ(partsOf(chip).layout.ioCells().size(), 16u);
  EXPECT_EQ(partsOf(chip).layout.zoneMarkers().size(), 20u);
  EXPECT_EQ(partsOf(chip).layout.cells().size(), 42u);
}

// The third model's I/O cells stand beside the core: nothing of a cell (body, pins, element)
// covers what the core's zone markers and modules at its outer cells draw, whatever the window's
// shape.
TEST(TwinLayout, ThirdModelIOCellsLeaveTheCoreClear) {
  for (const QSize size : {QSize(768, 537), QSize(1000, 500), QSize(500, 700)}) {
    SCOPED_TRACE(::testing::PrintToString(size.width()) + " x " +
                 ::testing::PrintToString(size.height()));
    ChipBenchOptions options;
    options.width = size.width();
    options.height = size.height();
    ChipBench bench{options, twinMaker(3)};
    ChipModel& chip = bench.chip();
    // The four corners and two more cells on the edge, where a module comes closest to the I/O
    // cells.
    for (const auto& [column, row] : {std::pair{1, 1}, {5, 1}, {1, 4}, {5, 4}, {3, 1}, {1, 2}}) {
      ASSERT_NE(bench.placeAt(Library, G01, column, row), nullptr);
    }
    // The full paint lays out the I/O cells, so their rectangles are valid before the image is
    // blackened and only the core drawn on it.
    bench.paint();
    // The core alone.
    bench.host.backBuffer().fill(Qt::black);
    partsOf(chip).layout.drawZoneMarkers();
    for (Circuit* c : partsOf(chip).design.circuits())
      partsOf(chip).design.layoutAndDrawCircuit(*c, 3);
    // A copy of its own, so later drawing cannot change the pixels being counted.
    const QImage core = bench.image().copy();
    for (std::size_t i = 0; i < partsOf(chip).layout.ioCells().size(); ++i) {
      const auto& io = dynamic_cast<const ConnectorIOCell&>(*partsOf(chip).layout.ioCells()[i]);
      for (const DeviceRect& r :
           {io.getBodyRect(), io.getPinRect(0), io.getPinRect(1), io.getRectA()}) {
        // Sides may come swapped, and the loops need left and top to be the smaller ones.
        const DeviceRect n = r.normalized();
        int covered = 0;
        // Clipped to the image, because reading a pixel outside it is not valid; the bottom and
        // right edges count as part of the rectangle.
        for (int y = std::max(n.top, 0); y <= std::min(n.bottom, core.height() - 1); ++y) {
          for (int x = std::max(n.left, 0); x <= std::min(n.right, core.width() - 1); ++x) {
            // The mask removes the alpha byte, so opaque black counts as 0 and whatever else was
            // drawn as covered.
            covered += (core.pixel(x, y) & 0xFFFFFFu) != 0 ? 1 : 0;
          }
        }
        EXPECT_EQ(covered, 0) << "I/O cell " << i;
      }
    }
  }
}

// Whatever the window's shape, every I/O cell of the twins lies inside the drawing at zoom 1 (a
// body drawn filled is one pixel larger than its rectangle), as the first model's chip does.
TEST(TwinLayout, TheChipStaysInsideTheDrawingInAnyWindowShape) {
  for (int model : {2, 3}) {
    for (const QSize size :
         {QSize(768, 537), QSize(700, 800), QSize(500, 700), QSize(600, 600), QSize(1000, 400)}) {
      SCOPED_TRACE("model " + std::to_string(model) + ", " + std::to_string(size.width()) + " x " +
                   std::to_string(size.height()));
      ChipBenchOptions options;
      options.width = size.width();
      options.height = size.height();
      ChipBench bench{options, twinMaker(model)};
      bench.paint();
      for (const auto& base : bench.parts().layout.ioCells()) {
        const auto& io = dynamic_cast<const ConnectorIOCell&>(*base);
        for (const DeviceRect& r :
             {io.getBodyRect(), io.getPinRect(0), io.getPinRect(1), io.getRectA()}) {
          const DeviceRect n = r.normalized();
          // The extra pixel on each side is the growth of a filled body: in a window 768 wide,
          // left must be at least 1 and right at most 766.
          EXPECT_TRUE(n.left - 1 >= 0 && n.top - 1 >= 0 && n.right + 1 < size.width() &&
                      n.bottom + 1 < size.height())
              << "(" << n.left << ", " << n.top << ") - (" << n.right << ", " << n.bottom << ")";
        }
      }
    }
  }
}

// A design written while the third model's pins stood over the core names them by their old
// offsets: its wires still attach, to the same pins where they stand now.
TEST(TwinLayout, ADesignFromBeforeThePinsMovedKeepsItsWires) {
  for (const QSize size : {QSize(768, 537), QSize(500, 700)}) {
    ChipBenchOptions options;
    options.width = size.width();
    options.height = size.height();
    ChipBench bench{options, twinMaker(3)};
    readDesign(bench, std::string(CHIP_TEST_DATA) + "/ckt2/demo-qxca459-earlier-pads.ckt");
    EXPECT_TRUE(bench.ui.loadErrorTexts().empty());
    ASSERT_EQ(bench.parts().design.wires().size(), 4u);
    const Wire& in = *bench.parts().design.wires()[0];
    // Index 0 is the left cell in row 1. Further down, 7 is the right cell in row 4 and 15 the
    // lower cell in column 5.
    EXPECT_EQ(in.getEndA().ioCell, bench.parts().layout.ioCells()[0].get());
    EXPECT_EQ(in.getEndA().port, 1);
    EXPECT_EQ(bench.parts().design.wires()[2]->getEndB().ioCell,
              bench.parts().layout.ioCells()[7].get());
    EXPECT_EQ(bench.parts().design.wires()[3]->getEndB().ioCell,
              bench.parts().layout.ioCells()[15].get());
    if (size == QSize(768, 537)) {
      // Written out again, the old design equals the present demo file, so saving brings the old
      // offsets up to date. The text is compared at this one size.
      EXPECT_EQ(writeDesign(bench.chip()), readText(demoPath(3)));
    }
  }
}

TEST(TwinLayout, DeletedThroughTheInterfaceInEveryState) {
  ScriptedChipUi ui;
  // Never drawn.
  std::unique_ptr<ChipModel> never = twinMaker(2)(ui);
  never.reset();

  // State 0 is idle with a wire in the design, state 1 has a new module in hand, and state 2 is in
  // the middle of a move, as the press has no release.
  for (int state = 0; state < 3; ++state) {
    ChipBench bench{{}, twinMaker(3)};
    ChipGestures e(bench);
    Circuit* a = bench.placeAt(Library, G01, 1, 1);
    Circuit* b = bench.placeAt(Library, G01, 2, 1);
    ASSERT_NE(b, nullptr);
    e.wire(e.out(a), e.in(b));
    bench.chip().cancelMode();
    ASSERT_EQ(bench.parts().design.wires().size(), 1u);
    if (state == 1) bench.chip().beginPlaceIPmodule(Library, G01, "");
    if (state == 2) e.press(bench.cellPt(1, 1));
    // Taken out of the bench so that the model goes while the canvas and recorders it used still
    // exist. There is nothing to compare; the test passes if each deletion runs through.
    std::unique_ptr<ChipModel> model = std::move(bench.model);
    model.reset();
  }
}

}  // namespace
}  // namespace quor::testing
