#include <gtest/gtest.h>

#include <array>
#include <string>

#include "quor/model/fabric/cell.h"
#include "quor/model/placed/ZoneMarker.h"
#include "quor/model/placed/iocell384.h"
#include "twinSupport.h"

namespace quor::testing {
namespace {

std::array<int, 5> cellTypeCounts(const QXCA217& chip) {
  std::array<int, 5> n{};
  for (const auto& c : chip.cells()) ++n.at(c->getCellType());
  return n;
}

struct Origin {
  int column;
  int row;
  bool operator==(const Origin&) const = default;
};

std::vector<Origin> ioOrigins(const QXCA217& chip) {
  std::vector<Origin> out;
  for (const auto& io : chip.ioCells()) out.push_back({io->getOriginX(), io->getOriginY()});
  return out;
}

TEST(TwinLayout, SecondModelHasOneCellSixIOCellsAndItsLabel) {
  ChipBench bench{{}, twinMaker(2)};
  const QXCA217& chip = bench.chip();
  EXPECT_EQ(cellTypeCounts(chip), (std::array<int, 5>{2, 1, 2, 3, 1}));
  ASSERT_EQ(chip.zoneMarkers().size(), 1u);
  const ZoneMarker& marker = *chip.zoneMarkers()[0];
  EXPECT_FLOAT_EQ(marker.getX(), 50.0f);
  EXPECT_FLOAT_EQ(marker.getY(), 43.333332f);
  EXPECT_EQ(bench.canvas.worldToDevice(marker.getX(), marker.getY()), (DevicePoint{384, 233}));
  EXPECT_EQ(ioOrigins(chip), (std::vector<Origin>{{0, 1}, {2, 1}, {0, 2}, {2, 2}, {1, 0}, {2, 0}}));
  const auto* l1 = dynamic_cast<const iocell384*>(chip.ioCells()[0].get());
  ASSERT_NE(l1, nullptr);
  EXPECT_EQ(l1->getName(), "IN");
  EXPECT_EQ(l1->getOrientation(), IOCellLeft);
  EXPECT_EQ(dynamic_cast<const iocell384&>(*chip.ioCells()[4]).getName(), "OUT");
  EXPECT_NE(chip.zoneManager(), nullptr);
  EXPECT_TRUE(chip.globalWires().empty());
  EXPECT_TRUE(chip.contacts().empty());

  // The label is drawn: a black image gains white where the label stands.
  bench.paint();
  const DevicePoint label = bench.canvas.worldToDevice(47.0f, 60.0f);
  bool lit = false;
  for (int dx = 0; dx < 80 && !lit; ++dx) {
    for (int dy = -12; dy < 12 && !lit; ++dy) {
      lit = bench.image().pixelColor(label.x + dx, label.y + dy) != QColor(Qt::black);
    }
  }
  EXPECT_TRUE(lit);
}

TEST(TwinLayout, ThirdModelHasTwentyCellsAndSixteenIOCells) {
  ChipBench bench{{}, twinMaker(3)};
  const QXCA217& chip = bench.chip();
  EXPECT_EQ(cellTypeCounts(chip), (std::array<int, 5>{6, 4, 6, 6, 20}));
  ASSERT_EQ(chip.zoneMarkers().size(), 20u);
  EXPECT_FLOAT_EQ(chip.zoneMarkers()[0]->getExtra(), 10.0f);
  EXPECT_EQ(chip.zoneManager(), nullptr);
  std::vector<Origin> expected;
  for (int k = 1; k <= 4; ++k) {
    expected.push_back({0, k});
    expected.push_back({6, k});
  }
  for (int column : {1, 2, 4, 5}) {
    expected.push_back({column, 0});
    expected.push_back({column, 5});
  }
  EXPECT_EQ(ioOrigins(chip), expected);

  // The layout is built once.
  bench.paint();
  EXPECT_EQ(chip.ioCells().size(), 16u);
  EXPECT_EQ(chip.zoneMarkers().size(), 20u);
  EXPECT_EQ(chip.cells().size(), 42u);
}

TEST(TwinLayout, DeletedThroughTheInterfaceInEveryState) {
  ScriptedChipUi ui;
  // Never drawn.
  std::unique_ptr<ChipModel> never = twinMaker(2)(ui);
  never.reset();

  for (int state = 0; state < 3; ++state) {
    ChipBench bench{{}, twinMaker(3)};
    ChipGestures e(bench);
    Circuit* a = bench.placeAt(Library, G01, 1, 1);
    Circuit* b = bench.placeAt(Library, G01, 2, 1);
    ASSERT_NE(b, nullptr);
    e.wire(e.out(a), e.in(b));
    bench.chip().cancelMode();
    ASSERT_EQ(bench.chip().wires().size(), 1u);
    if (state == 1) bench.chip().beginPlaceIPmodule(Library, G01, "");
    if (state == 2) e.press(bench.cellPt(1, 1));
    std::unique_ptr<ChipModel> model = std::move(bench.model);
    model.reset();
  }
}

}  // namespace
}  // namespace quor::testing
