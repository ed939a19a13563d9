/*
 * Draws wires by dragging between contacts and checks what each attempt leaves behind: the rule
 * text, the number of wires and the number of links. The table test gives each drag its own bench,
 * so a row depends only on its two ends. The later tests build nets step by step, because their
 * rules depend on wires already there: one driver for a net, limits on an input cell's routes, and
 * what deleting or copying clears. Cell offsets turned into route codes underlie the direct
 * connections between modules.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "chipEditSupport.h"
#include "quor/chip/chipShared.h"
#include "quor/model/placed/Wire.h"

namespace quor::testing {
namespace {

constexpr const char* Allowed = "Connection allowed";
// The drag from an output back to an input pin has a slightly different text, "these two nodes",
// so that row spells it out.
constexpr const char* NoWay = "There is no way to directly connect these nodes";
constexpr const char* TwoOfAKind = "Cannot connect two inputs or two outputs";
constexpr const char* OnlyOne = "Sorry, only one connection is allowed to an input contact";

// The code describes where the second cell lies as seen from the first, here (3, 2). The eight
// neighbours have codes, and so does the cell two columns to the left, 7. Two columns to the right
// gives -1, no route, so swapping the two cells changes the answer.
TEST(ChipRules, RelativeCellCodes) {
  const struct {
    int dx, dy, code;
  } cases[] = {{-1, -1, 0}, {0, 1, 1},  {1, 0, 2},  {-1, 0, 3}, {0, -1, 4}, {1, 1, 5},
               {-1, 1, 6},  {-2, 0, 7}, {1, -1, 8}, {2, 0, -1}, {0, 0, -1}, {0, 2, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(relativeCellCode(3, 2, 3 + c.dx, 2 + c.dy), c.code) << c.dx << ", " << c.dy;
  }
}

// One drag from A to B in wire mode on a fresh design.
struct Row {
  const char* name;
  // A function rather than two points, because the contacts exist only once the row's own bench
  // does. Calling it also places the modules the row needs.
  std::function<std::pair<DevicePoint, DevicePoint>(Editor&, ChipBench&)> ends;
  std::string status;
  int wires;
  int links;
};

TEST(ChipRules, OneDragOnAFreshDesign) {
  // The lambdas below capture these by reference, which holds because they are called before this
  // test returns.
  const int H10 = hIndex(1, 0);
  const int V12 = vIndex(1, 2);
  const Row rows[] = {
      {"H to H",
       [](Editor& e, ChipBench&) {
         return std::pair{e.H(1, 0), e.H(2, 0)};
       },
       "Cannot directly connect two horizontal or two vertical wires", 0, 0},
      {"H to V",
       [](Editor& e, ChipBench&) {
         return std::pair{e.H(1, 0), e.V(1, 2)};
       },
       Allowed, 1, 2},
      {"junction to itself",
       [&](Editor& e, ChipBench&) {
         // Equal ends are accepted for a junction, though a port dragged to itself is refused. The
         // single wire makes four links instead of the usual two, as a junction is named by two
         // Global Wires.
         return std::pair{e.J(H10, V12), e.J(H10, V12)};
       },
       Allowed, 1, 4},
      {"junction to junction",
       [&](Editor& e, ChipBench&) {
         return std::pair{e.J(H10, V12), e.J(hIndex(2, 0), vIndex(2, 2))};
       },
       "Cannot connect two Global Wire junctions", 0, 0},
      {"junction to H",
       [&](Editor& e, ChipBench&) {
         return std::pair{e.J(H10, V12), e.H(2, 0)};
       },
       "Cannot connect to/from a Global Wire junction", 0, 0},
      {"junction to port",
       [&](Editor& e, ChipBench&) {
         return std::pair{e.J(H10, V12), e.in(e.G(1, 1))};
       },
       "Cannot connect directly to/from a Global Wire junction", 0, 0},
      {"input to H of the wrong code",
       [](Editor& e, ChipBench&) {
         // Which H wire an input reaches depends on its column: the module in column 1 takes H(1,
         // 0), as a later row shows, while the one in column 2 takes H(1, 1).
         return std::pair{e.in(e.G(1, 1)), e.H(1, 1)};
       },
       NoWay, 0, 0},
      {"output to the reference",
       [](Editor& e, ChipBench& b) {
         return std::pair{e.out(e.G(1, 1)), b.gwPt(10)};
       },
       NoWay, 0, 0},
      {"output to another row",
       [](Editor& e, ChipBench&) {
         return std::pair{e.out(e.G(1, 1)), e.H(2, 0)};
       },
       NoWay, 0, 0},
      {"left pin to another row",
       [](Editor& e, ChipBench& b) {
         return std::pair{b.pinPt("LB", 0), e.H(2, 0)};
       },
       NoWay, 0, 0},
      {"two cells backwards",
       [](Editor& e, ChipBench&) {
         // Placed first on purpose: the braces evaluate left to right, so otherwise the module at
         // (3, 1) would come before this one. Seen from the input, the output lies at offset (2,
         // 0), which has no code.
         Circuit* g11 = e.G(1, 1);
         return std::pair{e.out(e.G(3, 1)), e.in(g11)};
       },
       NoWay, 0, 0},
      {"three cells",
       [](Editor& e, ChipBench&) {
         // Two cells forward has a route, code 7, but three cells is beyond every code.
         Circuit* g11 = e.G(1, 1);
         return std::pair{e.out(g11), e.in(e.G(4, 1))};
       },
       NoWay, 0, 0},
      {"input to H of its parity",
       [](Editor& e, ChipBench&) {
         return std::pair{e.in(e.G(1, 1)), e.H(1, 0)};
       },
       Allowed, 1, 2},
      {"odd input to H code 1",
       [](Editor& e, ChipBench&) {
         return std::pair{e.in(e.G(2, 1)), e.H(1, 1)};
       },
       Allowed, 1, 2},
      {"output to its column",
       [](Editor& e, ChipBench&) {
         return std::pair{e.out(e.G(1, 1)), e.V(1, 2)};
       },
       Allowed, 1, 2},
      {"left pin to its row",
       [](Editor& e, ChipBench& b) {
         return std::pair{b.pinPt("LB", 0), e.H(3, 0)};
       },
       Allowed, 1, 2},
      {"bottom pin to its column",
       [](Editor& e, ChipBench& b) {
         return std::pair{b.pinPt("D5", 0), e.V(1, 3)};
       },
       Allowed, 1, 2},
      {"output to output",
       [](Editor& e, ChipBench&) {
         Circuit* g11 = e.G(1, 1);
         return std::pair{e.out(g11), e.out(e.G(2, 1))};
       },
       TwoOfAKind, 0, 0},
      {"pin to pin",
       [](Editor&, ChipBench& b) {
         return std::pair{b.pinPt("LB", 0), b.pinPt("LA", 1)};
       },
       TwoOfAKind, 0, 0},
      {"a port to itself",
       [](Editor& e, ChipBench&) {
         Circuit* g = e.G(1, 1);
         // Both ends are also inputs, so the check for the same contact has to come before the one
         // for two of a kind.
         return std::pair{e.in(g), e.in(g)};
       },
       "Cannot connect a circuit contact to itself", 0, 0},
      {"output pin forward two cells",
       [](Editor& e, ChipBench& b) {
         return std::pair{b.pinPt("LC", 1), e.in(e.G(2, 2))};
       },
       Allowed, 1, 2},
      {"output to an input pin two cells back",
       [](Editor& e, ChipBench& b) {
         // The reverse of the row above: the same pin and cell connect from pin to module but not
         // from module to pin.
         return std::pair{e.out(e.G(2, 2)), b.pinPt("LC", 0)};
       },
       "There is no way to directly connect these two nodes", 0, 0},
      {"amplifier to H",
       [](Editor& e, ChipBench& b) {
         return std::pair{b.toggleBPt("LA"), e.H(1, 0)};
       },
       "Cannot connect here", 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ChipBench bench;
    Editor e(bench);
    // Modules are placed here, before wire mode is entered, so that the drag is the first thing
    // done in that mode.
    const auto [a, b] = row.ends(e, bench);
    bench.chip().enterWireMode();
    e.drag(a, b);
    EXPECT_EQ(e.lastRule(), row.status);
    EXPECT_EQ(static_cast<int>(bench.parts().design.wires().size()), row.wires);
    // Refused rows expect 0, which shows that a refusal leaves no half-made link behind.
    EXPECT_EQ(totalLinks(bench.chip()), row.links);
  }
}

class ChipRulesOn : public ChipTest {
 protected:
  // Built after bench, which belongs to the base class, so the reference it takes is to a finished
  // object.
  Editor e{bench};
};

TEST_F(ChipRulesOn, AJunctionWireSitsAtTheCrossing) {
  const DevicePoint j = e.J(hIndex(1, 0), vIndex(1, 2));
  e.wire(j, j);
  ASSERT_EQ(parts().design.wires().size(), 1u);
  // The expected point is worked out from the two Global Wires themselves, so the test holds
  // wherever the layout puts them. Both ends share it, giving a wire of no length.
  const WorldPoint crossing = parts().layout.globalWires()[hIndex(1, 0)]->crossingPoint(
      *parts().layout.globalWires()[vIndex(1, 2)]);
  EXPECT_EQ(parts().design.wires()[0]->getStart(), crossing);
  EXPECT_EQ(parts().design.wires()[0]->getEnd(), crossing);
}

// The two outputs are not dragged to each other; the clash is found through H(1, 0), which already
// carries the first one's signal.
TEST_F(ChipRulesOn, TwoDriversOnOneNetAreRefused) {
  Circuit* g11 = e.G(1, 1);
  Circuit* g21 = e.G(2, 1);
  e.wire(e.out(g11), e.H(1, 0));
  ASSERT_EQ(parts().design.wires().size(), 1u);
  const int links = totalLinks(chip());
  chip().enterWireMode();
  e.drag(e.out(g21), e.H(1, 0));
  EXPECT_EQ(e.lastRule(), "Output node to Output node connection not allowed...");
  EXPECT_EQ(parts().design.wires().size(), 1u);
  EXPECT_EQ(totalLinks(chip()), links);
}

TEST_F(ChipRulesOn, PortToPortKeepsRouteCodesAndOneWirePerInput) {
  Circuit* g11 = e.G(1, 1);
  Circuit* g21 = e.G(2, 1);
  Circuit* g31 = e.G(3, 1);
  Circuit* g22 = e.G(2, 2);
  e.wire(e.out(g11), e.in(g21));
  e.wire(e.out(g11), e.in(g31));
  EXPECT_EQ(parts().design.wires().size(), 2u);
  // The code is kept at the input and gives the source's place as seen from there: (1, 1) is one
  // column left of (2, 1), code 3, and two columns left of (3, 1), code 7.
  EXPECT_EQ(g21->getPortRecord(0).linkIndex, 3);
  EXPECT_EQ(g31->getPortRecord(0).linkIndex, 7);
  // The output keeps no route code of its own.
  EXPECT_EQ(g11->getPortRecord(1).linkIndex, -1);

  chip().enterWireMode();
  // The cell below has a route to this input, code 1, so the refusal comes from the wire the input
  // already has.
  e.drag(e.out(g22), e.in(g21));
  EXPECT_EQ(e.lastRule(), OnlyOne);
  EXPECT_EQ(parts().design.wires().size(), 2u);
}

TEST(ChipRulesClasses, ThreeRoutesOfOneClassFillAnInputCell) {
  // TRI01 at (3, 2): from (2, 2), (3, 1), (4, 3) the codes 3, 4, 5 share a class; (3, 3) gives 1.
  for (const bool lastFromBelow : {false, true}) {
    SCOPED_TRACE(lastFromBelow ? "third from (3, 3)" : "third from (4, 3)");
    ChipBenchOptions options;
    options.testLibraries = {testLibrary()};
    ChipBench bench(options);
    Editor e(bench);
    Circuit* tri = bench.placeAt("Test Modules", "(TRI01) Three Inputs", 3, 2);
    ASSERT_NE(tri, nullptr);
    ASSERT_EQ(tri->getInputCount(), 3);
    // Only the chosen source is placed, since the conditional evaluates one branch.
    Circuit* third = lastFromBelow ? e.G(3, 3) : e.G(4, 3);
    e.wire(e.out(e.G(2, 2)), e.in(tri, 0));
    EXPECT_EQ(e.lastRule(), Allowed);
    e.wire(e.out(e.G(3, 1)), e.in(tri, 1));
    EXPECT_EQ(e.lastRule(), Allowed);
    e.wire(e.out(third), e.in(tri, 2));
    // Two routes of one class are accepted and a third is refused, with the text for an occupied
    // input although input 2 has no wire. From (3, 3) the route is of another class, so it passes.
    EXPECT_EQ(e.lastRule(), lastFromBelow ? Allowed : OnlyOne);

    // Input 0 keeps the words of its first wire whether the third was accepted or refused.
    const PortRecord& input = tri->getPortRecord(0);
    EXPECT_EQ(input.link, 1);
    EXPECT_EQ(input.link2, 0);
    EXPECT_EQ(input.linkIndex, 3);

    // Deleting its wire clears the link words and the route code.
    ChipModel& chip = bench.chip();
    Wire* first = partsOf(chip).design.wires().front();
    partsOf(chip).edits.deleteWire(*first);
    EXPECT_EQ(tri->getPortRecord(0).link, 0);
    EXPECT_EQ(tri->getPortRecord(0).link2, 0);
    // The cleared value is -1 because 0 is a valid route code.
    EXPECT_EQ(tri->getPortRecord(0).linkIndex, -1);
  }
}

TEST(ChipRulesClasses, ACtrlCopyOfAWiredModuleStartsUnlinked) {
  ChipBenchOptions options;
  options.testLibraries = {testLibrary()};
  ChipBench bench(options);
  Editor e(bench);
  Circuit* tri = bench.placeAt("Test Modules", "(TRI01) Three Inputs", 3, 2);
  ASSERT_NE(tri, nullptr);
  e.wire(e.out(e.G(2, 2)), e.in(tri, 0));
  ASSERT_EQ(tri->getPortRecord(0).linkIndex, 3);
  // Ctrl-drag the module onto a free cell.
  bench.chip().cancelMode();
  const DevicePoint from = bench.cellPt(3, 2);
  const DevicePoint to = bench.cellPt(4, 4);
  e.press(from, Left | Ctrl);
  e.move(to, Left | Ctrl);
  // The button is already up at the release, so only Ctrl is still reported.
  e.release(to, Ctrl);
  // The source at (2, 2), the original and its copy, which is appended last.
  ASSERT_EQ(bench.parts().design.circuits().size(), 3u);
  const Circuit* copy = bench.parts().design.circuits().back();
  EXPECT_NE(copy, tri);
  for (int p = 0; p < copy->getPortCount(); ++p) {
    EXPECT_EQ(copy->getLinkCount(p), 0);
    EXPECT_EQ(copy->getPortRecord(p).link, 0);
    EXPECT_EQ(copy->getPortRecord(p).linkIndex, -1);
  }
}

TEST_F(ChipRulesOn, ANetLosesItsDriverWithTheDriversWire) {
  Circuit* g11 = e.G(1, 1);
  Circuit* g21 = e.G(2, 1);
  Circuit* g31 = e.G(3, 1);
  e.wire(e.out(g11), e.H(1, 0));
  e.wire(e.H(1, 0), e.in(g31));
  ASSERT_EQ(parts().design.wires().size(), 2u);
  // Starts at the far end of the second wire and has to follow the net back across H(1, 0) to
  // reach g11's output, port 1.
  const PickedNode* driver = parts().nets.findNetDriver(parts().design.wires()[1]->getEndB());
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->circuit, g11);
  EXPECT_EQ(driver->port, 1);

  parts().edits.deleteWire(*parts().design.wires()[0]);
  // With the first wire gone, index 0 is now the wire from H(1, 0) to g31. That net has no driver,
  // so a different output may join it.
  EXPECT_EQ(parts().nets.findNetDriver(parts().design.wires()[0]->getEndB()), nullptr);
  e.wire(e.out(g21), e.H(1, 0));
  EXPECT_EQ(e.lastRule(), Allowed);
  EXPECT_EQ(parts().design.wires().size(), 2u);
}

}  // namespace
}  // namespace quor::testing
