/*
 * Checks what a pick finds under a point: pins, ports, toggles and global wires in wire mode, and
 * placed modules through pickObjectAt. A node pick answers with a PickedNode whose result is 0 for
 * nothing, 1 for a node and 3 for a toggle. The query leaves the design alone, while the highlight
 * call sets flags on a node, or flips a toggle and writes history. Wires and I/O cells are
 * compared by pointer with the layout's own lists.
 */
#include <gtest/gtest.h>

#include "chipTestSupport.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/IOCell.h"

namespace quor::testing {
namespace {

class ChipPick : public ChipTest {
 protected:
  // at() throws on a bad index. The layout keeps ownership, so the pointer serves for identity
  // checks against a picked node.
  GWire* wire(int g) { return parts().layout.globalWires().at(g).get(); }
};

// List indices: horizontal wires 0-9 (row r, code c at 2r + c), the reference 10, vertical wires
// 11-22 (column c, code 2 + k at 11 + 2c + k).
constexpr int Row1Code0 = 2;
// 11 + 2 * 2 + 0, the first wire of column 2.
constexpr int Column2Code2 = 15;

TEST_F(ChipPick, NothingOutsideWireMode) {
  // The point lies right on a wire, so it is the mode alone that makes the pick come back empty.
  const PickedNode node = parts().picking.pickNodeQuery(bench.gwPt(0).x, bench.gwPt(0).y);
  EXPECT_EQ(node.kind, NodeNone);
  EXPECT_EQ(node.result, 0);
}

TEST_F(ChipPick, CrossingWiresGiveAJunction) {
  chip().enterWireMode();
  const DevicePoint p = bench.junctionPt(Row1Code0, Column2Code2);
  const PickedNode node = parts().picking.pickNodeQuery(p.x, p.y);
  EXPECT_EQ(node.result, 1);
  EXPECT_EQ(node.kind, NodeGlobalWire);
  EXPECT_EQ(node.junction, 1);
  // The horizontal wire comes first in the junction, the vertical one second.
  EXPECT_EQ(node.wireA, wire(Row1Code0));
  EXPECT_EQ(node.wireB, wire(Column2Code2));
  // Column 2 starts at 28.5714 and its wire lies 95% of a 14.2857 pitch further on. The row wire
  // lies 75% into row 1, at 16.6667 + 12.5.
  EXPECT_NEAR(node.worldPoint.x, 42.1429f, 1e-3);
  EXPECT_NEAR(node.worldPoint.y, 29.1667f, 1e-3);
}

TEST_F(ChipPick, APointOnAWireMovesOnlyAcrossIt) {
  chip().enterWireMode();
  // The middle of the first horizontal wire stays where it is.
  const DevicePoint middle = bench.gwPt(0);
  EXPECT_EQ(middle.x, 384);
  EXPECT_EQ(parts().picking.pickNodeQuery(middle.x, middle.y).devicePoint, middle);
  // Beside a wire, the point moves onto it.
  EXPECT_EQ(parts().picking.pickNodeQuery(200, middle.y + 2).devicePoint,
            (DevicePoint{200, middle.y}));
  // The same rule turned round: a vertical wire corrects x and keeps y.
  const DevicePoint vertical = bench.gwPt(Column2Code2);
  const PickedNode onVertical = parts().picking.pickNodeQuery(vertical.x - 2, vertical.y);
  EXPECT_EQ(onVertical.wireA, wire(Column2Code2));
  EXPECT_EQ(onVertical.devicePoint, vertical);
}

// A plain TEST, since this one needs a bench of its own height. googletest does not allow TEST and
// TEST_F in one suite, hence the separate suite name.
TEST(ChipPickSmall, ParallelWiresGiveThePlainRecordOfTheFirst) {
  ChipBenchOptions options;
  options.height = 100;
  ChipBench bench(options);
  bench.chip().enterWireMode();
  const int y0 = bench.gwPt(0).y;
  const int y1 = bench.gwPt(1).y;
  ASSERT_LE(y1 - y0, 3) << "the two wires of a row must lie within each other's hit area";
  // The point is exactly on the second wire, yet the first in the list wins. Two parallel hits
  // make no junction, so wireB stays null.
  const PickedNode node = bench.parts().picking.pickNodeQuery(300, y1);
  EXPECT_EQ(node.kind, NodeGlobalWire);
  EXPECT_EQ(node.junction, 0);
  EXPECT_EQ(node.wireA, bench.parts().layout.globalWires()[0].get());
  EXPECT_EQ(node.wireB, nullptr);
}

TEST_F(ChipPick, PinsAndPorts) {
  Circuit* g01 = bench.placeAt("Corvane A", "(G01) Inverting Gain", 2, 2);
  ASSERT_NE(g01, nullptr);
  chip().enterWireMode();

  const DevicePoint pin = bench.pinPt("LB", 0);
  const PickedNode onPin = parts().picking.pickNodeHighlight(pin.x, pin.y, 2, 1);
  EXPECT_EQ(onPin.result, 1);
  EXPECT_EQ(onPin.kind, NodeIOCell);
  EXPECT_EQ(onPin.ioCell, bench.ioCell("LB"));
  EXPECT_EQ(onPin.pin0, 1);
  EXPECT_EQ(onPin.port, 0);
  EXPECT_EQ(onPin.direction, 1);
  EXPECT_EQ(onPin.devicePoint, pin);
  EXPECT_EQ(bench.ioCell("LB")->getPortFlag(0), 1);
  // Taking the highlight back by point uses the same arguments as setting it. The port further
  // down is cleared from its picked record instead.
  parts().picking.pickNodeUnhighlight(pin.x, pin.y, 2, 1);
  EXPECT_EQ(bench.ioCell("LB")->getPortFlag(0), 0);

  const DevicePoint out = bench.portPt(*g01, 1);
  const PickedNode onPort = parts().picking.pickNodeHighlight(out.x, out.y, 2, 1);
  EXPECT_EQ(onPort.kind, NodePort);
  EXPECT_EQ(onPort.circuit, g01);
  EXPECT_EQ(onPort.port, 1);
  EXPECT_EQ(onPort.direction, 0);
  EXPECT_EQ(onPort.devicePoint, out);
  EXPECT_EQ(g01->getPortFlag(1), 1);
  parts().picking.unhighlightNode(onPort);
  EXPECT_EQ(g01->getPortFlag(1), 0);
}

TEST_F(ChipPick, ToggleSwitchesOnceAndRecordsIt) {
  chip().enterWireMode();
  const DevicePoint a = bench.toggleAPt("LB");
  const PickedNode node = parts().picking.pickNodeHighlight(a.x, a.y, 1, 1);
  EXPECT_EQ(node.result, 3);
  EXPECT_EQ(node.kind, NodeIOCell);
  EXPECT_EQ(node.element, 1);
  EXPECT_EQ(node.ioCell, bench.ioCell("LB"));
  // A double flip would read 0 again and would leave two history entries.
  EXPECT_EQ(bench.ioCell("LB")->isStateAOn(), 1);
  EXPECT_EQ(bench.ioCell("LB")->isStateBOn(), 0);
  ASSERT_EQ(parts().history->history().size(), 1u);
  HistoryEntry expected;
  expected.kind = HistoryEntry::Toggle;
  expected.x = a.x;
  expected.y = a.y;
  expected.toggleArg = 1;
  expected.redrawArg = 1;
  expected.ioCell = bench.ioCell("LB");
  expected.elements = HistoryEntry::ElementA;
  EXPECT_EQ(parts().history->history()[0], expected);
  EXPECT_TRUE(bench.ui.modified());
}

TEST_F(ChipPick, QueryChangesNothing) {
  chip().enterWireMode();
  const QImage before = snapshot();
  for (DevicePoint p : {bench.toggleAPt("RC"), bench.toggleBPt("D3"), bench.pinPt("LA", 1),
                        bench.gwPt(Row1Code0), bench.junctionPt(Row1Code0, Column2Code2)}) {
    parts().picking.pickNodeQuery(p.x, p.y);
  }
  EXPECT_EQ(bench.ioCell("RC")->isStateAOn(), 0);
  EXPECT_EQ(bench.ioCell("D3")->isStateBOn(), 0);
  EXPECT_EQ(bench.ioCell("LA")->getPortFlag(1), 0);
  EXPECT_EQ(wire(Row1Code0)->isSelected(), 0);
  EXPECT_TRUE(parts().history->history().empty());
  EXPECT_TRUE(snapshot() == before);
  // A query over a toggle still reports it.
  EXPECT_EQ(parts().picking.pickNodeQuery(bench.toggleAPt("RC").x, bench.toggleAPt("RC").y).result,
            3);
}

TEST_F(ChipPick, ObjectUnderThePointer) {
  Circuit* g01 = bench.placeAt("Corvane A", "(G01) Inverting Gain", 3, 2);
  ASSERT_NE(g01, nullptr);
  EXPECT_EQ(parts().picking.pickObjectAt(10, 10), 0);
  const DevicePoint p = bench.cellPt(3, 2);
  EXPECT_EQ(parts().picking.pickObjectAt(p.x, p.y), 2);
  // The pick takes the module in hand: it becomes the temporary circuit with its flag set, which
  // is why the same point gives 0 next.
  EXPECT_EQ(parts().design.temporaryCircuit(), g01);
  EXPECT_EQ(g01->getFlagA(), 1);
  // Picked up already: not again.
  EXPECT_EQ(parts().picking.pickObjectAt(p.x, p.y), 0);
  // The label rectangle may run backwards. Once normalized, the point one pixel in from left and
  // top lies inside it.
  const DeviceRect label = parts().layout.globalWires()[10]->getLabelRect().normalized();
  EXPECT_EQ(parts().layout.isOnReferenceWireLabel(label.left + 1, label.top + 1), 1);
  EXPECT_EQ(parts().layout.isOnReferenceWireLabel(p.x, p.y), 0);
}

// A module's outline is kept apart from the scroll position: a press is tested against it as the
// point lies in the whole drawing, so a scrolled view picks the module where it is drawn.
TEST_F(ChipPick, AScrolledViewPicksTheModuleWhereItIsDrawn) {
  Circuit* g01 = bench.placeAt("Corvane A", "(G01) Inverting Gain", 3, 2);
  ASSERT_NE(g01, nullptr);
  bench.zoomTo(2.0f);
  bench.scrollTo(200, 150);
  // Stops the test if the view did not scroll, as the offset tried below would then prove nothing.
  ASSERT_EQ(bench.canvas.getOrigin(), (DevicePoint{200, 150}));
  const DevicePoint p = bench.cellPt(3, 2);
  // The miss has to be tried first: a hit would take the module in hand, and the second pick would
  // then give 0 for that reason.
  EXPECT_EQ(parts().picking.pickObjectAt(p.x + 200, p.y + 150), 0);
  EXPECT_EQ(parts().picking.pickObjectAt(p.x, p.y), 2);
  EXPECT_EQ(parts().design.temporaryCircuit(), g01);
}

}  // namespace
}  // namespace quor::testing
