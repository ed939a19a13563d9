/*
 * Checks what the layout holds once the bench has drawn a chip: the cell grid, zone markers, I/O
 * cells, global wires and contacts, with their order and positions. The tests read these lists
 * through parts().layout, and much of what they check is list order. World coordinates run to 100
 * over 7 columns and 6 rows. A layout needs a canvas before drawChip, and the reference wire shows
 * the settings given before that call.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "chipTestSupport.h"
#include "quor/model/fabric/cell.h"
#include "quor/model/placed/Contact.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/IOCell.h"
#include "quor/model/placed/ZoneMarker.h"

namespace quor::testing {
namespace {

class ChipLayout : public ChipTest {};

TEST_F(ChipLayout, FortyTwoCellsAtTheFirstPaintOnly) {
  auto countTypes = [&] {
    std::array<int, 5> counts{};
    // A type outside 0 to 4 makes at() throw, so an unexpected cell type fails the test.
    for (const auto& c : parts().layout.cells()) ++counts.at(c->getCellType());
    return counts;
  };
  // The counts hold before this test paints, so the bench has already built the grid. The right
  // column owns both its corners, the top and bottom rows own the left ones: 6 + 4 + 6 + 6 + 20 =
  // 42.
  EXPECT_EQ(countTypes(), (std::array<int, 5>{6, 4, 6, 6, 20}));
  bench.paint();
  EXPECT_EQ(parts().layout.cells().size(), 42u);
  // Row by row, and within a row column by column.
  const auto& cells = parts().layout.cells();
  EXPECT_EQ(cells[0]->getCellType(), TopIoCell);
  EXPECT_EQ(cells[6]->getCellType(), RightIoCell);
  EXPECT_EQ(cells[7]->getCellType(), LeftIoCell);
  EXPECT_EQ(cells[8]->getCellType(), CoreCell);
  EXPECT_EQ(cells[35]->getCellType(), BottomIoCell);
  // The index is row * 7 + column, so 9 is column 2 of row 1.
  EXPECT_EQ(cells[9]->getCellX(), 2);
  EXPECT_EQ(cells[9]->getCellY(), 1);
  EXPECT_EQ(parts().layout.findCellAt(6, 5)->getCellType(), RightIoCell);
  EXPECT_EQ(parts().layout.findCellAt(7, 0), nullptr);
  EXPECT_FLOAT_EQ(parts().layout.columnPitch(), 100.0f / 7.0f);
  EXPECT_FLOAT_EQ(parts().layout.rowPitch(), 100.0f / 6.0f);
}

TEST_F(ChipLayout, ZoneMarkersColumnByColumn) {
  const auto& markers = parts().layout.zoneMarkers();
  ASSERT_EQ(markers.size(), 20u);
  std::vector<int> kinds;
  for (const auto& m : markers) kinds.push_back(m->getSerial());
  // A serial is 5 * (column - 1) + (row - 1). With four core rows, one number in five is skipped:
  // column 1 ends at 3 and column 2 starts at 5.
  EXPECT_EQ(kinds, (std::vector<int>{0,  1,  2,  3,  5,  6,  7,  8,  10, 11,
                                     12, 13, 15, 16, 17, 18, 20, 21, 22, 23}));
  EXPECT_EQ(markers[4]->getOriginX(), 2);
  EXPECT_EQ(markers[4]->getOriginY(), 1);
  EXPECT_EQ(bench.cellPt(1, 1), (DevicePoint{165, 116}));
  EXPECT_FLOAT_EQ(markers[0]->getExtra(), 10.0f);
}

TEST_F(ChipLayout, IOCellsInFileOrderAroundTheCore) {
  const struct {
    const char* name;
    int column, row;
    float rotation;
  } expected[] = {{"LD", 0, 1, 90}, {"RD", 6, 1, -90}, {"LC", 0, 2, 90}, {"RC", 6, 2, -90},
                  {"LB", 0, 3, 90}, {"RB", 6, 3, -90}, {"LA", 0, 4, 90}, {"RA", 6, 4, -90},
                  {"D5", 1, 5, 0},  {"D4", 2, 5, 0},   {"D3", 3, 5, 0},  {"D2", 4, 5, 0},
                  {"D1", 5, 5, 0}};
  const auto& cells = parts().layout.ioCells();
  // This has to stop the test on a mismatch, because the loop indexes expected by the size of the
  // real list.
  ASSERT_EQ(cells.size(), 13u);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const auto* io = dynamic_cast<const IOCell*>(cells[i].get());
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(io->getName(), expected[i].name);
    EXPECT_EQ(cells[i]->getOriginX(), expected[i].column) << expected[i].name;
    EXPECT_EQ(cells[i]->getOriginY(), expected[i].row) << expected[i].name;
    EXPECT_EQ(io->getRotation(), expected[i].rotation) << expected[i].name;
    // The pins hold the origin as their offsets; pin 0 is the input.
    EXPECT_EQ(cells[i]->getPortRecord(0).offsetX, expected[i].column);
    EXPECT_EQ(cells[i]->getPortRecord(1).offsetY, expected[i].row);
    EXPECT_EQ(cells[i]->getPortDirection(0), 1);
    EXPECT_EQ(cells[i]->getPortDirection(1), 0);
  }
}

TEST_F(ChipLayout, GlobalWiresRowsReferenceColumns) {
  const auto& wires = parts().layout.globalWires();
  ASSERT_EQ(wires.size(), 23u);
  // Two wires per row, codes 0 and 1: wire 7 has code 1 in row 3. The -1 stands where a row wire
  // has no column.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(wires[i]->getModeCode(), i % 2) << i;
    EXPECT_EQ(wires[i]->getOriginX(), -1);
    EXPECT_EQ(wires[i]->getOriginY(), i / 2);
    EXPECT_EQ(wires[i]->getValue2(), wires[i]->getValue4());
  }
  const GWire& reference = *wires[10];
  EXPECT_EQ(reference.getModeCode(), 4);
  EXPECT_EQ(reference.getShowLabel(), 1);
  EXPECT_EQ(reference.getColour(), (Colour{255, 255, 0}));
  EXPECT_EQ(reference.getOriginY(), 5);
  EXPECT_EQ(levelLabel(reference.getLevelVolts()), " 1.007 V.");
  EXPECT_EQ(reference.getCode2(), 1);
  EXPECT_EQ(reference.getCode3(), 1);
  for (int i = 11; i < 23; ++i) {
    // Two wires per column, codes 2 and 3: wire 15 gives column (15 - 11) / 2 = 2 and code 2.
    EXPECT_EQ(wires[i]->getModeCode(), 2 + (i - 11) % 2) << i;
    EXPECT_EQ(wires[i]->getOriginX(), (i - 11) / 2);
    EXPECT_EQ(wires[i]->getOriginY(), -1);
    EXPECT_EQ(wires[i]->getValue1(), wires[i]->getValue3());
  }
  // The reference wire shows the level of the settings the layout was built with.
  ChipSettingsRecord record;
  record.referenceCode = 200;
  record.vmrEnable = 0;
  QXCA217 other(bench.ui);
  other.setSettings(record, bench.iniPath());
  other.setCanvas(&bench.canvas);
  other.drawChip();
  EXPECT_EQ(levelLabel(partsOf(other).layout.globalWires()[10]->getLevelVolts()), " 2.071 V.");
  EXPECT_EQ(partsOf(other).layout.globalWires()[10]->getCode3(), 0);
}

TEST_F(ChipLayout, TwentyFiveContacts) {
  const auto& contacts = parts().layout.contacts();
  ASSERT_EQ(contacts.size(), 25u);
  EXPECT_FLOAT_EQ(contacts[0]->getX(), 16.071428f);
  // Contacts lie a fifth of a column pitch apart (14.2857 / 5 = 2.857143), so 25 of them span the
  // five core columns. The last is at 84.64, short of column 6 at 85.71.
  EXPECT_FLOAT_EQ(contacts[24]->getX(), 16.071428f + 2.857143f * 24);
  EXPECT_FLOAT_EQ(contacts[24]->getY(), 4.9999995f);
  EXPECT_FLOAT_EQ(contacts[24]->getSize(), 3.5714285f);
}

TEST_F(ChipLayout, NoCanvasNoLayout) {
  QXCA217 model(bench.ui);
  // Without a canvas both draw calls must return with nothing built, and a pick on the empty
  // layout must still answer NodeNone.
  model.drawChip();
  model.drawChipOutline();
  EXPECT_FALSE(partsOf(model).layout.layoutBuilt());
  EXPECT_TRUE(partsOf(model).layout.cells().empty());
  EXPECT_EQ(partsOf(model).picking.pickNodeQuery(10, 10).kind, NodeNone);
}

}  // namespace
}  // namespace quor::testing
