/*
 * Drives the editor with mouse and key gestures and checks what they do to the design, the undo
 * history, the current mode and, in some tests, the pixels. Gestures go through the Editor helper
 * to the chip model; the results are read back from the model's parts. Tests on the fixture start
 * with a fresh bench, while the dialog and drop tests build their own. Within a test the steps
 * build on each other: a mode stays on from click to click, so tests call cancelMode before they
 * change it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "chipEditSupport.h"
#include "quor/model/placed/Wire.h"
#include "quor/model/placed/ZoneMarker.h"
#include "quor/sim/oProbe.h"
#include "quor/sim/sProbe.h"

namespace quor::testing {
namespace {

constexpr const char* HelpPrompt = "For Help, press F1";

class ChipEditing : public ChipTest {
 protected:
  // The bench belongs to the base class and so exists before this member is built. Gestures
  // through e and direct calls on the bench act on the same chip.
  Editor e{bench};
};

TEST_F(ChipEditing, AClickStartsAPendingWireThatTheNextClickEnds) {
  // One step is a short drag and the other a long one. Both releases miss a target, and the wire
  // must stay pending either way instead of being dropped.
  for (const DevicePoint step : {DevicePoint{3, 10}, DevicePoint{100, 0}}) {
    SCOPED_TRACE(::testing::PrintToString(step));
    chip().cancelMode();
    // The second pass reuses the module of the first, since a cell that is taken refuses another
    // one.
    Circuit* g = parts().design.circuits().empty() ? e.G(1, 1) : parts().design.circuits()[0];
    chip().enterWireMode();
    const DevicePoint a = e.in(g);
    e.press(a);
    e.move({a.x + step.x, a.y + step.y}, Left);
    e.release({a.x + step.x, a.y + step.y});
    EXPECT_EQ(parts().modes.wirePending(), 1);
    EXPECT_TRUE(parts().design.wires().empty());
    e.click(e.H(1, 0));
    EXPECT_EQ(parts().modes.wirePending(), 0);
    ASSERT_EQ(parts().design.wires().size(), 1u);
    // The next pass expects a design without wires while its own wire is still pending.
    parts().edits.deleteWire(*parts().design.wires()[0]);
  }
  // A paint ends a pending wire.
  Circuit* g = parts().design.circuits()[0];
  // Wire mode is still on from the last pass, so this click alone starts another pending wire.
  e.click(e.in(g));
  EXPECT_EQ(parts().modes.wirePending(), 1);
  bench.paint();
  EXPECT_EQ(parts().modes.wirePending(), 0);
  EXPECT_EQ(bench.frame.statusText(), HelpPrompt);
  EXPECT_TRUE(parts().design.wires().empty());
}

TEST_F(ChipEditing, RefusedPlacementsPlaceAndRecordNothing) {
  // G01 is refused at (3, 3) because the cell is taken. F07 is refused at (3, 2) although no
  // module has its origin there, so a check of the origin cell alone would not do. Row 4 as such
  // is not forbidden: G06 is refused at (2, 4), where another test moves a G01.
  const struct {
    const char* entry;
    int column, row;
  } cases[] = {{F07, 5, 1}, {F07, 1, 4}, {G06, 2, 4}, {G01, 3, 3}, {F07, 3, 2}};
  e.G(3, 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " at " + std::to_string(c.column) + "," +
                 std::to_string(c.row));
    EXPECT_EQ(e.place(c.entry, c.column, c.row), nullptr);
    EXPECT_EQ(parts().design.circuits().size(), 1u);
    EXPECT_TRUE(parts().history->history().empty());
    EXPECT_EQ(parts().design.temporaryCircuit(), nullptr);
    EXPECT_EQ(parts().modes.isPlacing(), 0);
  }
  // A refused module must leave the store too; the one live circuit is the G01 placed at the
  // start.
  EXPECT_EQ(parts().design.store().liveCircuits(), 1);
  Circuit* f07 = e.place(F07, 4, 3);
  ASSERT_NE(f07, nullptr);
  EXPECT_EQ(f07->getOriginX(), 4);
  EXPECT_EQ(f07->getOriginY(), 3);
  // The G01 from the setup left no history entry, so the single entry here belongs to F07.
  ASSERT_EQ(parts().history->history().size(), 1u);
  EXPECT_EQ(parts().history->history()[0].circuit, f07);
  EXPECT_TRUE(bench.ui.modified());
}

TEST_F(ChipEditing, ADropWithNothingHeldShowsTheBoxAndPlacesNothing) {
  // The answer is queued before the box appears. The drop handler is then called directly, with no
  // placement begun, so there is no held circuit for it to place.
  bench.sink.answer(platform::AnswerOk);
  const DevicePoint p = bench.cellPt(2, 2);
  chip().onLButtonDown(Left, 700, 500);
  EXPECT_EQ(parts().modes.place().LBUPlaceMode(p.x, p.y), nullptr);
  ASSERT_EQ(bench.sink.shown().size(), 1u);
  EXPECT_EQ(bench.sink.shown()[0].caption, "Error");
  EXPECT_EQ(bench.sink.shown()[0].text, "LBUPlaceMode circuitTemp does not exist...");
  EXPECT_TRUE(parts().design.circuits().empty());
  EXPECT_TRUE(parts().history->history().empty());
}

TEST_F(ChipEditing, ACtrlCopyLeavesTheOriginal) {
  Circuit* g = e.G(1, 1);
  const WorldPoint before{g->getX(), g->getY()};
  e.press(bench.cellPt(1, 1), Left | Ctrl);
  e.move(bench.cellPt(3, 3), Left | Ctrl);
  // At the release the left button is already up, so Ctrl is the one flag passed.
  e.release(bench.cellPt(3, 3), Ctrl);
  ASSERT_EQ(parts().design.circuits().size(), 2u);
  EXPECT_EQ(parts().design.circuits()[0], g);
  EXPECT_EQ((WorldPoint{g->getX(), g->getY()}), before);
  const Circuit* copy = parts().design.circuits()[1];
  EXPECT_EQ(copy->getOriginX(), 3);
  EXPECT_EQ(copy->getOriginY(), 3);
  // The copy is a circuit of its own with a new serial number, not a second reference to the
  // original.
  EXPECT_NE(copy->getSerial(), g->getSerial());
  EXPECT_EQ(parts().modes.isPlacing(), 0);
  EXPECT_EQ(parts().design.temporaryCircuit(), nullptr);
}

TEST_F(ChipEditing, AMoveToANewCellTakesItsWiresAsOneGroup) {
  Circuit* g22 = wiredModule(e);
  const std::size_t entries = parts().history->history().size();
  e.press(bench.cellPt(2, 2));
  e.move(bench.cellPt(2, 4), Left);
  e.release(bench.cellPt(2, 4));
  EXPECT_TRUE(parts().design.wires().empty());
  // Five entries: the three wires, the module taken from (2, 2) and the new one at (2, 4). They
  // share a group that is not 0, the value a lone entry carries.
  ASSERT_EQ(parts().history->history().size(), entries + 5);
  const int group = parts().history->history().back().group;
  EXPECT_NE(group, 0);
  for (std::size_t i = entries; i < parts().history->history().size(); ++i) {
    EXPECT_EQ(parts().history->history()[i].group, group);
    EXPECT_EQ(parts().history->history()[i].grouped, 1);
  }
  const Circuit* moved = parts().design.findCircuitByOrigin(2, 4);
  ASSERT_NE(moved, nullptr);
  // A move makes a new circuit, so a pointer held from before still refers to the original and not
  // to the module at the new place.
  EXPECT_NE(moved, g22);
  EXPECT_EQ(parts().design.findCircuitByOrigin(2, 2), nullptr);
  // The original stays in the history at the place it left.
  EXPECT_EQ(g22->getOriginX(), 2);
  EXPECT_EQ(g22->getOriginY(), 2);
  EXPECT_EQ(parts().modes.isMoving(), 0);
}

TEST_F(ChipEditing, AMoveThatEndsWhereItStartedChangesNothing) {
  Circuit* g22 = wiredModule(e);
  const WorldPoint start{g22->getX(), g22->getY()};
  const std::size_t entries = parts().history->history().size();
  // The same checks follow each way of ending the drag. Each later drag starts from the state the
  // one before restored, so a leftover would show up in the next one too.
  auto expectRestored = [&](const char* how) {
    SCOPED_TRACE(how);
    EXPECT_EQ(parts().design.findCircuitByOrigin(2, 2), g22);
    EXPECT_EQ((WorldPoint{g22->getX(), g22->getY()}), start);
    EXPECT_EQ(parts().design.wires().size(), 3u);
    EXPECT_EQ(parts().history->history().size(), entries);
    EXPECT_EQ(parts().modes.isMoving(), 0);
    EXPECT_EQ(parts().design.temporaryCircuit(), nullptr);
    EXPECT_EQ(parts().layout.zoneMarkerAt(2, 2)->isHighlighted(), 1);
  };
  const DevicePoint from = bench.cellPt(2, 2);
  e.press(from);
  // An offset of 9 and 7 pixels is a real drag but ends inside the same cell.
  e.move({from.x + 9, from.y + 7}, Left);
  e.release({from.x + 9, from.y + 7});
  expectRestored("onto its own cell");

  e.press(from);
  // The cell (3, 2) holds the second module of wiredModule, so the drop is refused and the module
  // goes back with its wires intact.
  e.move(bench.cellPt(3, 2), Left);
  e.release(bench.cellPt(3, 2));
  expectRestored("onto another module");

  e.press(from);
  e.move(bench.cellPt(4, 4), Left);
  // Esc ends the drag with the button still down; no release follows, and the next press has to
  // work all the same.
  chip().onChar(27, 1, 0);
  expectRestored("Esc");

  e.press(from);
  e.move(bench.cellPt(4, 4), Left);
  chip().onRButtonDown(Right, bench.cellPt(4, 4).x, bench.cellPt(4, 4).y);
  expectRestored("right click");
}

TEST_F(ChipEditing, AnElementClickTogglesOnceAndDeletesNothing) {
  Circuit* g = wiredModule(e);
  (void)g;
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode == 0 ? "buffer/switch" : "delete");
    chip().cancelMode();
    if (mode == 0) {
      chip().enterBufferSwitchMode();
    } else {
      chip().enterDeleteMode();
    }
    // The flag is cleared because the setup or the earlier pass may have set it; it must be this
    // click that sets it again.
    bench.ui.setModified(false);
    const int before = bench.ioCell("LB")->isStateBOn();
    const std::size_t entries = parts().history->history().size();
    e.click(bench.toggleBPt("LB"));
    // The state is compared with the one just before the click, as the toggle of the first pass
    // carries over into the second. Toggling on both press and release would end at the old state
    // and fail here.
    EXPECT_NE(bench.ioCell("LB")->isStateBOn(), before);
    ASSERT_EQ(parts().history->history().size(), entries + 1);
    EXPECT_EQ(parts().history->history().back().kind, HistoryEntry::Toggle);
    EXPECT_TRUE(bench.ui.modified());
    // In delete mode a click on the element still toggles it and must not count as a hit on a
    // module or wire.
    EXPECT_EQ(parts().design.circuits().size(), 2u);
    EXPECT_EQ(parts().design.wires().size(), 3u);
  }
}

TEST_F(ChipEditing, DeletingAModuleTakesItsWiresInOneGroup) {
  Circuit* g22 = e.G(2, 2);
  e.wire(e.H(2, 0), e.in(g22));
  e.wire(e.out(g22), e.V(2, 2));
  const std::size_t entries = parts().history->history().size();
  chip().cancelMode();
  chip().enterDeleteMode();
  e.click(bench.cellPt(2, 2));
  EXPECT_TRUE(parts().design.circuits().empty());
  EXPECT_TRUE(parts().design.wires().empty());
  EXPECT_EQ(totalLinks(chip()), 0);
  // Two wires and the module make three entries. The module comes last, after the wires attached
  // to it.
  ASSERT_EQ(parts().history->history().size(), entries + 3);
  const int group = parts().history->history().back().group;
  EXPECT_NE(group, 0);
  EXPECT_EQ(parts().history->history()[entries].group, group);
  EXPECT_EQ(parts().history->history().back().circuit, g22);
  EXPECT_EQ(parts().modes.isDeleting(), 1);
  EXPECT_EQ(parts().layout.zoneMarkerAt(2, 2)->isHighlighted(), 0);

  // A module without wires stands alone; a wire click deletes the wire.
  Circuit* g11 = e.G(1, 1);
  e.wire(e.out(g11), e.V(1, 2));
  chip().cancelMode();
  chip().enterDeleteMode();
  // The click goes to the middle of the wire, converted from world to device units because the
  // mouse works in device units.
  const WorldPoint mid = parts().design.wires()[0]->getMidpoint();
  const DevicePoint m = bench.canvas.worldToDevice(mid.x, mid.y);
  e.click(m);
  EXPECT_TRUE(parts().design.wires().empty());
  EXPECT_EQ(parts().design.circuits().size(), 1u);
  e.click(bench.cellPt(1, 1));
  // The wire was deleted by its own click, so the module has none left to take along and its entry
  // stays outside any group, with group 0.
  EXPECT_EQ(parts().history->history().back().group, 0);
}

TEST(ChipEditingDialogs, RightClickOpensTheParameterOrSettingsDialog) {
  ChipBench bench;
  ChipModel& chip = bench.chip();
  Editor e(bench);
  int calculations = 0;
  partsOf(chip).env.setCalculation([&](Circuit&, bool) {
    ++calculations;
    return std::string();
  });
  Circuit* g = e.G(2, 2);
  // A second module is held when the right click comes. That one click must both drop it and open
  // the dialog for the module under the mouse.
  ASSERT_EQ(chip.beginPlaceIPmodule(Library, F07, ""), "");

  SetParametersResult ok;
  ok.ok = true;
  ok.texts = {"5", "25"};
  ok.clock = 2;
  bench.ui.answerSetParameters(ok);
  const DevicePoint p = bench.cellPt(2, 2);
  chip.onRButtonDown(Right, p.x, p.y);
  EXPECT_EQ(partsOf(chip).design.temporaryCircuit(), nullptr);
  EXPECT_EQ(partsOf(chip).modes.isPlacing(), 0);
  // This is a reference to the growing list of calls, so the counts taken further down include
  // later dialogs.
  const auto& calls = bench.ui.calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(),
                       "runSetParametersDialog(" + bench.startDirectory() + "," + G01 + ",0)"),
            1);
  EXPECT_EQ(g->getParamValue(0), "5");
  EXPECT_EQ(g->getParamValue(1), "25");
  // The clock is chosen by index: the answer 2 is stored for the cell as 2, and the frequency
  // behind that index is 250.
  EXPECT_EQ(g->getClockFrequency(2), 250.0f);
  EXPECT_EQ(g->getCellClock(0), 2);
  EXPECT_EQ(calculations, 1);

  // A default result counts as cancelled: the values stay and no calculation runs, so the counter
  // remains at 1.
  bench.ui.answerSetParameters(SetParametersResult{});
  chip.onRButtonDown(Right, p.x, p.y);
  EXPECT_EQ(g->getParamValue(0), "5");
  EXPECT_EQ(g->getCellClock(0), 2);
  EXPECT_EQ(calculations, 1);

  const DevicePoint gw = e.H(3, 0);
  const auto settingsDialogs = [&] {
    return std::count(calls.begin(), calls.end(), "runElectricalParamsDialog");
  };
  EXPECT_EQ(settingsDialogs(), 0);
  bench.ui.answerElectricalParams(ElectricalParamsResult{});
  chip.onRButtonDown(Right, gw.x, gw.y);
  EXPECT_EQ(settingsDialogs(), 1);
}

TEST_F(ChipEditing, ProbesAttachToNodesAndGeneratorsShareNoIOCell) {
  auto log = newLog();
  parts().simulation->setScopeWindow(std::make_unique<RecordingScope>(log));
  Circuit* g = e.G(1, 1);
  // The simulation takes ownership of the probe first; the placement then works on a reference to
  // the probe it holds.
  parts().simulation->attachChannelProbe(std::make_unique<oProbe>(bench.canvas, 1));
  oProbe* probe = parts().simulation->channelProbe(1);
  parts().modes.probeDrag()->beginProbePlacement(*probe);
  e.move(e.out(g));
  e.click(e.out(g));
  ASSERT_EQ(parts().simulation->probes().size(), 1u);
  EXPECT_EQ(parts().simulation->probes()[0]->getContact().circuit, g);
  EXPECT_EQ(parts().simulation->probes()[0]->getContact().port, 1);

  parts().simulation->attachChannelProbe(std::make_unique<oProbe>(bench.canvas, 2));
  parts().modes.probeDrag()->beginProbePlacement(*parts().simulation->channelProbe(2));
  // There is no node at (5, 5). The drop discards the probe and tells the scope to disable channel
  // 2, while the probe already attached to the module stays.
  e.move({5, 5});
  e.click({5, 5});
  EXPECT_EQ(parts().simulation->channelProbe(2), nullptr);
  EXPECT_EQ(parts().simulation->probes().size(), 1u);
  EXPECT_EQ(log->back(), "disable 2");

  int dialogs = 0;
  parts().simulation->setGeneratorPlacedHook([&](sProbe&) {
    ++dialogs;
    return true;
  });
  const DevicePoint pin = bench.pinPt("LB", 1);
  // Both generators are dropped on the same pin. The second is refused before its dialog opens,
  // which is why the dialog count stays at 1.
  for (int n = 1; n <= 2; ++n) {
    parts().modes.generatorDrag()->beginGeneratorPlacement(
        std::make_unique<sProbe>(bench.canvas, n));
    e.move(pin);
    e.click(pin);
  }
  ASSERT_EQ(parts().simulation->generators().size(), 1u);
  EXPECT_EQ(parts().simulation->generators()[0]->getIOCell(), bench.ioCell("LB"));
  EXPECT_EQ(dialogs, 1);

  // A generator whose dialog is cancelled is not made.
  parts().simulation->setGeneratorPlacedHook([](sProbe&) { return false; });
  parts().modes.generatorDrag()->beginGeneratorPlacement(std::make_unique<sProbe>(bench.canvas, 3));
  e.click(bench.pinPt("LA", 1));
  EXPECT_EQ(parts().simulation->generators().size(), 1u);
}

// A drop ends with the canvas as a full repaint draws it: the placed glyph shown and the pin's
// highlight gone, whether the generator's dialog was closed with Done or Cancel.
TEST_F(ChipEditing, ADroppedProbeOrGeneratorShowsAsARepaintDrawsIt) {
  struct Case {
    const char* name;
    bool generator;
    bool done;
  };
  for (const Case& c : {Case{"probe", false, true}, Case{"generator, Done", true, true},
                        Case{"generator, Cancel", true, false}}) {
    SCOPED_TRACE(c.name);
    // Each case gets its own bench, so no glyph or highlight from an earlier case can reach the
    // comparison.
    ChipBench fresh;
    Editor edit(fresh);
    edit.parts().simulation->setGeneratorPlacedHook([&](sProbe&) { return c.done; });
    const DevicePoint pin = fresh.pinPt("LC", 1);
    if (c.generator) {
      edit.parts().modes.generatorDrag()->beginGeneratorPlacement(
          std::make_unique<sProbe>(fresh.canvas, 0));
    } else {
      edit.parts().simulation->attachChannelProbe(std::make_unique<oProbe>(fresh.canvas, 1));
      edit.parts().modes.probeDrag()->beginProbePlacement(
          *edit.parts().simulation->channelProbe(1));
    }
    edit.move(pin);
    edit.click(pin);
    ASSERT_EQ(
        edit.parts().simulation->generators().size() + edit.parts().simulation->probes().size(),
        c.done ? 1u : 0u);
    // The copy has pixels of its own, so the paint that follows cannot alter the picture it is
    // compared with.
    const QImage dropped = fresh.image().copy();
    fresh.paint();
    EXPECT_TRUE(dropped == fresh.image());
  }
}

TEST_F(ChipEditing, TheRubberBandLeavesNoTrace) {
  Circuit* g = e.G(2, 2);
  bench.paint();
  const QImage before = snapshot();
  chip().enterWireMode();
  const DevicePoint a = e.in(g);
  e.press(a);
  e.release(a);
  ASSERT_EQ(parts().modes.wirePending(), 1);
  DevicePoint last = a;
  for (int i = 1; i <= 10; ++i) {
    // The end point moves right and up with each step; after ten moves it is at a.x + 120 and y =
    // 440.
    last = {a.x + 12 * i, 470 - 3 * i};
    e.move(last);
  }
  // The band runs in red over the black background.
  int red = 0;
  for (int i = 0; i <= 100; ++i) {
    const int x = a.x + (last.x - a.x) * i / 100;
    const int y = a.y + (last.y - a.y) * i / 100;
    // A sample counts if it was black before and is red now, so red that was already there does
    // not help. The image is read without a paint, since a paint would end the pending wire.
    if (before.pixelColor(x, y) == QColor(0, 0, 0) &&
        bench.image().pixelColor(x, y) == QColor(255, 0, 0)) {
      ++red;
    }
  }
  // More than half of the 101 samples is enough: rounding can put a sample beside the line, and
  // parts of the band may cross pixels that were not black.
  EXPECT_GT(red, 50);
  chip().onChar(27, 1, 0);
  EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace quor::testing
