/*
 * Drives the chip model with a user's gestures and checks what undo and redo leave behind: the
 * same objects, link counts, places and modes. An edit undone moves to the redo list and keeps its
 * objects alive in the design's store, until a new edit drops that list and frees them; pointers
 * and live counts are compared for this reason. Some tests change zoom and scroll between an edit
 * and its undo or redo, to show that the history does not rest on device coordinates.
 */
#include <gtest/gtest.h>

#include <memory>

#include "chipEditSupport.h"
#include "quor/model/placed/Wire.h"
#include "quor/sim/oProbe.h"

namespace quor::testing {
namespace {

class ChipUndo : public ChipTest {
 protected:
  Editor e{bench};

  // The canvas takes its scroll position from the host, so it is set there first and then read.
  // The paint at the end draws the chip at its new place, where a device point from before no
  // longer hits the same item.
  void zoomAndScroll(float zoom, int x, int y) {
    bench.canvas.setZoom(zoom);
    bench.canvas.updateExtents();
    bench.host.setScrollPosition(x, y);
    bench.canvas.readScrollPosition();
    bench.paint();
  }
};

TEST_F(ChipUndo, NothingToUndoDoesNothing) {
  chip().undo();
  chip().redo();
  EXPECT_TRUE(parts().history->history().empty());
  EXPECT_TRUE(parts().history->redoList().empty());
  EXPECT_TRUE(bench.ui.calls().empty());
}

TEST_F(ChipUndo, PlaceAndWireComeBackAsTheSameObjects) {
  Circuit* g = e.place(G01, 1, 1);
  ASSERT_NE(g, nullptr);
  e.wire(e.out(g), e.V(1, 2));
  ASSERT_EQ(parts().design.wires().size(), 1u);
  Wire* w = parts().design.wires()[0];
  const int links = totalLinks(chip());
  // The second round shows that a redo rebuilds the history as it was. Undo goes newest first, the
  // wire and then the module, and redo the other way round.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    chip().undo();
    EXPECT_TRUE(parts().design.wires().empty());
    EXPECT_EQ(parts().design.circuits().size(), 1u);
    chip().undo();
    EXPECT_TRUE(parts().design.circuits().empty());
    EXPECT_EQ(totalLinks(chip()), 0);
    EXPECT_EQ(parts().history->redoList().size(), 2u);
    EXPECT_EQ(parts().layout.zoneMarkerAt(1, 1) != nullptr, true);
    chip().redo();
    chip().redo();
    ASSERT_EQ(parts().design.circuits().size(), 1u);
    EXPECT_EQ(parts().design.circuits()[0], g);
    EXPECT_EQ(g->getOriginX(), 1);
    ASSERT_EQ(parts().design.wires().size(), 1u);
    EXPECT_EQ(parts().design.wires()[0], w);
    EXPECT_EQ(w->isErasing(), 0);
    EXPECT_EQ(totalLinks(chip()), links);
    EXPECT_EQ(parts().history->history().size(), 2u);
    EXPECT_TRUE(parts().history->redoList().empty());
  }
  // One of each after two rounds: undo and redo hand the same objects back and forth and make no
  // copies.
  EXPECT_EQ(parts().design.store().liveCircuits(), 1);
  EXPECT_EQ(parts().design.store().liveWires(), 1);
}

TEST_F(ChipUndo, OneUndoTakesBackAMoveWithItsWires) {
  Circuit* g22 = wiredModule(e);
  Circuit* g32 = parts().design.findCircuitByOrigin(3, 2);
  const WorldPoint start{g22->getX(), g22->getY()};
  const int links = totalLinks(chip());
  e.press(bench.cellPt(2, 2));
  e.move(bench.cellPt(2, 4), Left);
  e.release(bench.cellPt(2, 4));
  ASSERT_TRUE(parts().design.wires().empty());

  chip().undo();
  EXPECT_EQ(parts().design.findCircuitByOrigin(2, 2), g22);
  EXPECT_EQ((WorldPoint{g22->getX(), g22->getY()}), start);
  EXPECT_EQ(parts().design.findCircuitByOrigin(2, 4), nullptr);
  EXPECT_EQ(parts().design.wires().size(), 3u);
  EXPECT_EQ(totalLinks(chip()), links);
  EXPECT_EQ(g32->getPortRecord(0).linkIndex, 3);
  // One undo took back a group of five entries, the move together with its wires, and the single
  // redo below brings the whole group forward again.
  EXPECT_EQ(parts().history->redoList().size(), 5u);

  chip().redo();
  EXPECT_EQ(parts().design.findCircuitByOrigin(2, 2), nullptr);
  EXPECT_NE(parts().design.findCircuitByOrigin(2, 4), nullptr);
  EXPECT_TRUE(parts().design.wires().empty());
  EXPECT_EQ(totalLinks(chip()), 0);
}

TEST_F(ChipUndo, AWireToAPinReturnsToThePinWhereverItIsDrawn) {
  e.wire(bench.pinPt("LB", 0), e.H(3, 0));
  ASSERT_EQ(parts().design.wires().size(), 1u);
  Wire* w = parts().design.wires()[0];
  chip().undo();
  EXPECT_TRUE(parts().design.wires().empty());
  // The pin now lies at another device point, so redo has to find the wire's end by the cell and
  // pin.
  zoomAndScroll(1.25f, 0, 0);
  chip().redo();
  ASSERT_EQ(parts().design.wires().size(), 1u);
  EXPECT_EQ(parts().design.wires()[0], w);
  EXPECT_EQ(bench.ioCell("LB")->getLinkCount(0), 1);
  EXPECT_EQ(w->getEndA().ioCell, bench.ioCell("LB"));
}

TEST_F(ChipUndo, AToggleIsUndoneWhereverTheCellIsDrawn) {
  chip().enterBufferSwitchMode();
  e.click(bench.toggleBPt("LB"));
  ASSERT_EQ(bench.ioCell("LB")->isStateBOn(), 1);
  zoomAndScroll(2.0f, 120, 80);
  chip().undo();
  EXPECT_EQ(bench.ioCell("LB")->isStateBOn(), 0);
  EXPECT_EQ(bench.ioCell("LB")->isStateAOn(), 0);
  chip().redo();
  EXPECT_EQ(bench.ioCell("LB")->isStateBOn(), 1);
}

TEST_F(ChipUndo, UndoingAPlacementTakesOnlyThatModule) {
  auto log = newLog();
  parts().simulation->setScopeWindow(std::make_unique<RecordingScope>(log));
  Circuit* g = e.place(G01, 2, 2);
  ASSERT_NE(g, nullptr);
  // A probe on a Global Wire, dropped where the module sits.
  parts().simulation->attachChannelProbe(std::make_unique<oProbe>(bench.canvas, 1));
  parts().modes.probeDrag()->beginProbePlacement(*parts().simulation->channelProbe(1));
  const DevicePoint on = e.V(2, 2);
  e.move(on);
  e.click(on);
  ASSERT_EQ(parts().simulation->probes().size(), 1u);
  // Puts the probe at the module's own position: an undo that removed whatever it hit there could
  // take the probe.
  parts().simulation->probes()[0]->setPosition(g->getX(), g->getY(), 0.0f);
  chip().undo();
  EXPECT_TRUE(parts().design.circuits().empty());
  EXPECT_EQ(parts().simulation->probes().size(), 1u);
}

// A module grabbed by its lower cell and dropped back onto its own place leaves a grab offset of
// a cell; undo and redo put the module back at its cell all the same.
TEST_F(ChipUndo, RedoPutsAModuleBackAtItsCellWhateverTheLastGrab) {
  Circuit* g = e.place(G06, 2, 2);
  ASSERT_NE(g, nullptr);
  e.drag(bench.cellPt(2, 3), bench.cellPt(2, 3), Left);
  // The drop on its own place adds no history entry, so one undo reaches the placement.
  ASSERT_EQ(parts().history->history().size(), 1u);
  chip().undo();
  ASSERT_TRUE(parts().design.circuits().empty());
  chip().redo();
  ASSERT_EQ(parts().design.circuits().size(), 1u);
  EXPECT_EQ(parts().design.circuits()[0]->getOriginX(), 2);
  EXPECT_EQ(parts().design.circuits()[0]->getOriginY(), 2);
}

TEST_F(ChipUndo, UndoKeepsDeleteModeButEndsPlacing) {
  Circuit* g = e.place(G01, 1, 1);
  ASSERT_NE(g, nullptr);
  e.place(G01, 3, 3);
  chip().enterDeleteMode();
  chip().undo();
  EXPECT_EQ(parts().modes.isDeleting(), 1);
  EXPECT_EQ(bench.host.cursor(), CursorShape::Delete);
  ASSERT_EQ(chip().beginPlaceIPmodule(Library, G01, ""), "");
  // Undo while a module is in hand drops that module and also takes back the last edit, here the
  // first placement.
  chip().undo();
  EXPECT_EQ(parts().modes.isPlacing(), 0);
  EXPECT_EQ(parts().design.temporaryCircuit(), nullptr);
  EXPECT_TRUE(parts().design.circuits().empty());
}

TEST_F(ChipUndo, ANewEditDropsTheRedoListAndItsObjects) {
  Circuit* g = e.place(G01, 1, 1);
  ASSERT_NE(g, nullptr);
  e.wire(e.out(g), e.V(1, 2));
  chip().undo();
  chip().undo();
  // Both objects are out of the design but still alive, held for redo. The placement below drops
  // the redo list: the one live circuit is then the new one, and no wire is left.
  EXPECT_EQ(parts().design.store().liveCircuits(), 1);
  EXPECT_EQ(parts().design.store().liveWires(), 1);
  e.place(G01, 4, 4);
  EXPECT_TRUE(parts().history->redoList().empty());
  EXPECT_EQ(parts().design.store().liveCircuits(), 1);
  EXPECT_EQ(parts().design.store().liveWires(), 0);
  chip().redo();
  EXPECT_EQ(parts().design.circuits().size(), 1u);
}

TEST(ChipUndoLifetime, DestroyingAfterMixedEditsFreesEverythingOnce) {
  auto bench = std::make_unique<ChipBench>();
  Editor e(*bench);
  ChipModel& chip = bench->chip();
  Circuit* a = e.G(1, 1);
  Circuit* b = e.G(2, 1);
  e.wire(e.out(a), e.in(b));
  e.wire(e.out(b), e.V(2, 2));
  chip.cancelMode();
  e.press(bench->cellPt(2, 1));
  e.move(bench->cellPt(4, 3), Left);
  e.release(bench->cellPt(4, 3));
  chip.undo();
  chip.enterDeleteMode();
  e.click(bench->cellPt(1, 1));
  chip.undo();
  chip.redo();
  ASSERT_EQ(chip.beginPlaceIPmodule(Library, G01, ""), "");
  // Destroys the model with a module in hand and edits in its history. No expectation follows: an
  // object freed twice or leaked shows as a crash or in a sanitizer's report. Nothing may use the
  // editor or the chip reference after this.
  bench.reset();
}

}  // namespace
}  // namespace quor::testing
