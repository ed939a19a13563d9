/*
 * Drives the second and third models with mouse and key gestures and checks what they leave
 * behind: modules, wires, modes, the modified mark and the sounds played. In the fixture tests
 * makeModel() comes first; it builds a bench around the chosen model and a gesture helper on top
 * of that bench. Gestures then go through the bench to the model, and the tests read the outcome
 * back from the model's parts and the bench's recorders. The last two tests build a bench for each
 * pass of their loops, one of them for the first model as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quor/model/placed/Wire.h"
#include "quor/model/placed/ZoneMarker.h"
#include "twinSupport.h"

namespace quor::testing {
namespace {

using Cues = std::vector<std::string>;

// Both pointers are null until makeModel() runs, so chip(), parts() and e may be used only after
// it.
class TwinEditing : public ::testing::Test {
 protected:
  void makeModel(int model) {
    // One bench at a time: each installs its recorders for its lifetime.
    e.reset();
    // The gestures work on the bench, so they are dropped before it and built after it.
    bench.reset();
    bench = std::make_unique<ChipBench>(twinOptions(), twinMaker(model));
    e = std::make_unique<ChipGestures>(*bench);
  }
  ChipModel& chip() { return bench->chip(); }
  ChipParts& parts() { return bench->parts(); }
  Cues played() { return cues(bench->sound); }

  // Declared ahead of the gestures, so that members destroyed in reverse order let the gestures go
  // first.
  std::unique_ptr<ChipBench> bench;
  std::unique_ptr<ChipGestures> e;
};

TEST_F(TwinEditing, PlacementContinuesAndARefusedDropKeepsTheModule) {
  makeModel(2);
  // An empty text means that the module was found and is now in hand; a missing one gives a
  // message instead.
  ASSERT_EQ(chip().beginPlaceIPmodule(Library, G01, "7"), "");
  const DevicePoint anywhere{600, 400};
  e->move(anywhere);
  // The click is nowhere in particular: the second model has a single cell, so the drop snaps to
  // cell (1, 1) at its world position.
  e->click(anywhere);
  ASSERT_EQ(parts().design.circuits().size(), 1u);
  const Circuit& placed = *parts().design.circuits()[0];
  EXPECT_FLOAT_EQ(placed.getX(), 50.0f);
  EXPECT_FLOAT_EQ(placed.getY(), 43.333332f);
  EXPECT_EQ(placed.getOriginX(), 1);
  EXPECT_EQ(placed.getOriginY(), 1);
  EXPECT_EQ(placed.getSerial(), 2);
  EXPECT_TRUE(bench->ui.modified());
  EXPECT_EQ(played(), Cues{"Place.wav"});
  // A drop does not end the placement. The next copy is already in hand, with the serial after
  // that of the module just placed, 3 after 2.
  ASSERT_NE(parts().design.temporaryCircuit(), nullptr);
  EXPECT_EQ(parts().design.temporaryCircuit()->getSerial(), 3);
  EXPECT_EQ(parts().modes.isPlacing(), 1);

  // The only cell is taken: one Error.wav, the copy stays in hand.
  e->click(anywhere);
  EXPECT_EQ(played(), (Cues{"Place.wav", "Error.wav"}));
  EXPECT_EQ(parts().design.circuits().size(), 1u);
  EXPECT_NE(parts().design.temporaryCircuit(), nullptr);

  // 27 is Esc. It throws away the copy in hand but leaves the module already placed.
  chip().onChar(27, 1, 0);
  EXPECT_EQ(parts().design.circuits().size(), 1u);
  EXPECT_EQ(parts().design.temporaryCircuit(), nullptr);
  EXPECT_EQ(parts().modes.isPlacing(), 0);
}

TEST_F(TwinEditing, ModulesOffTheCoreOrMissingAreNotHeld) {
  makeModel(3);
  // Column 5 is the last of the core, and this module does not fit there. The refusal leaves it in
  // hand, which is why cancelMode() follows.
  EXPECT_EQ(e->place(F07, 5, 1), nullptr);
  EXPECT_EQ(played(), Cues{"Error.wav"});
  EXPECT_NE(parts().design.temporaryCircuit(), nullptr);
  chip().cancelMode();

  // A module that the library lacks must not start a placement at all: there is a message, but no
  // copy in hand and no mode to cancel.
  const std::string text = chip().beginPlaceIPmodule(Library, "(G99) Gone", "");
  EXPECT_NE(text, "");
  EXPECT_EQ(parts().design.temporaryCircuit(), nullptr);
  EXPECT_EQ(parts().modes.isPlacing(), 0);
}

TEST_F(TwinEditing, MovingAModuleKeepsOrDropsItsWires) {
  makeModel(3);
  Circuit* g = bench->placeAt(Library, G01, 1, 1);
  Circuit* h = bench->placeAt(Library, G01, 2, 1);
  // Both wires end at g, one at its input and one at its output, so moving g away has to drop the
  // two of them.
  e->wire(bench->ioPinPt(0, 1), e->in(g));
  e->wire(e->out(g), e->in(h));
  chip().cancelMode();
  ASSERT_EQ(parts().design.wires().size(), 2u);
  const std::size_t cuesBefore = played().size();

  // Onto its own cell: wires kept.
  e->drag(bench->cellPt(1, 1), bench->cellPt(1, 1));
  EXPECT_EQ(parts().design.wires().size(), 2u);
  EXPECT_EQ(parts().modes.isMoving(), 0);
  // Just one cue for the drop; a removed wire would have added a cue of its own.
  EXPECT_EQ(played().size(), cuesBefore + 1);

  // Esc mid-move: everything as before.
  e->press(bench->cellPt(1, 1));
  e->move(bench->cellPt(1, 3));
  chip().onChar(27, 1, 0);
  EXPECT_EQ(g->getOriginY(), 1);
  EXPECT_FLOAT_EQ(g->getX(), parts().layout.zoneMarkerAt(1, 1)->getX());
  EXPECT_EQ(parts().design.wires().size(), 2u);
  EXPECT_EQ(parts().design.circuits().size(), 2u);

  // Clicked without moving, it can be grabbed again.
  e->click(bench->cellPt(1, 1));
  EXPECT_EQ(parts().modes.isMoving(), 0);
  e->press(bench->cellPt(1, 1));
  EXPECT_EQ(parts().modes.isMoving(), 1);
  e->move(bench->cellPt(1, 2));
  // Taken after the press and the move, so the tail below holds only the sounds of the release.
  const std::size_t beforeMove = played().size();
  e->release(bench->cellPt(1, 2));
  EXPECT_EQ(g->getOriginY(), 2);
  EXPECT_TRUE(parts().design.wires().empty());
  const Cues all = played();
  const Cues tail(all.begin() + static_cast<long>(beforeMove), all.end());
  // One cue for the drop on the new cell, then one for each of the two wires removed.
  EXPECT_EQ(tail, (Cues{"Place.wav", "Delete.wav", "Delete.wav"}));
  // Removing a wire must also lower the link counts at both of its ends, or the ports would still
  // count as connected.
  EXPECT_EQ(totalLinks(chip()), 0);
}

TEST_F(TwinEditing, AClickStartsAPendingWireThatTheNextClickEnds) {
  makeModel(3);
  Circuit* g = bench->placeAt(Library, G01, 1, 1);
  // One short and one long drag, both let go away from a pin: either must leave the wire pending
  // just as a plain click does.
  for (const DevicePoint step : {DevicePoint{3, 10}, DevicePoint{100, 0}}) {
    SCOPED_TRACE(::testing::PrintToString(step));
    chip().cancelMode();
    chip().enterWireMode();
    const DevicePoint a = e->in(g);
    e->press(a);
    e->move({a.x + step.x, a.y + step.y}, Left);
    e->release({a.x + step.x, a.y + step.y});
    EXPECT_EQ(parts().modes.wirePending(), 1);
    EXPECT_TRUE(parts().design.wires().empty());
    // The second click lands on a pin, so the pending wire becomes a real one, and wire mode
    // itself stays on.
    e->click(bench->ioPinPt(0, 1));
    EXPECT_EQ(parts().modes.wirePending(), 0);
    ASSERT_EQ(parts().design.wires().size(), 1u);
    // Removes the wire so that the next pass starts from an empty design and may again expect
    // exactly one.
    parts().edits.deleteWire(*parts().design.wires()[0]);
  }
  e->click(e->in(g));
  EXPECT_EQ(parts().modes.wirePending(), 1);
  // A repaint drops the pending wire but not wire mode; the scroll below ends both.
  bench->paint();
  EXPECT_EQ(parts().modes.wirePending(), 0);
  EXPECT_TRUE(parts().design.wires().empty());

  // A scroll ends wire mode.
  chip().enterWireMode();
  e->click(e->in(g));
  ASSERT_EQ(parts().modes.wirePending(), 1);
  chip().onScroll();
  EXPECT_EQ(parts().modes.isWiring(), 0);
  EXPECT_EQ(parts().modes.wirePending(), 0);
  // With the mode gone the status bar is back to its idle text.
  EXPECT_EQ(bench->frame.statusText(), "For Help, press F1");
}

TEST_F(TwinEditing, DeleteModeTakesAModuleWithItsWiresOnly) {
  makeModel(3);
  Circuit* a = bench->placeAt(Library, G01, 1, 1);
  Circuit* g = bench->placeAt(Library, G01, 2, 1);
  Circuit* c = bench->placeAt(Library, G01, 3, 1);
  Circuit* d = bench->placeAt(Library, G01, 3, 2);
  // Two wires end at g, which is to be deleted, and the third joins its neighbours in the same
  // row.
  e->wire(e->out(a), e->in(g));
  e->wire(e->out(g), e->in(d));
  // A wire that passes over g without ending there.
  e->wire(e->out(a), e->in(c));
  chip().cancelMode();
  ASSERT_EQ(parts().design.wires().size(), 3u);
  // Kept as a pointer, to check later that the surviving wire is the same object and not one built
  // again.
  const Wire* crossing = parts().design.wires()[2];
  const std::size_t before = played().size();

  chip().enterDeleteMode();
  e->click(bench->cellPt(2, 1));
  const Cues all = played();
  const Cues tail(all.begin() + static_cast<long>(before), all.end());
  // Three cues: one for the module and one for each of its two wires.
  EXPECT_EQ(tail, (Cues{"Delete.wav", "Delete.wav", "Delete.wav"}));
  EXPECT_EQ(parts().design.circuits().size(), 3u);
  ASSERT_EQ(parts().design.wires().size(), 1u);
  EXPECT_EQ(parts().design.wires()[0], crossing);
  // Two wires left the output of a; the one to g is gone and the one to c remains, so the count
  // falls from 2 to 1.
  EXPECT_EQ(a->getLinkCount(a->getPortCount() - 1), 1);
}

TEST_F(TwinEditing, RightClickSetsParametersOutsidePlacement) {
  makeModel(3);
  Circuit* g = bench->placeAt(Library, G01, 1, 1);
  ChipSettingsRecord s = chip().copyChipState(0);
  // Clock 1 becomes 1000/4 = 250, which differs from the other three, so the check below shows
  // that the module really runs on the clock that was chosen.
  s.dividers = {1, 4, 1, 1};
  chip().setSettings(s, bench->iniPath());
  int calculations = 0;
  // Counts the calls in place of a real calculation; setting the parameters must cause exactly
  // one, without asking for codes.
  parts().env.setCalculation([&](Circuit&, bool showCodes) {
    EXPECT_FALSE(showCodes);
    ++calculations;
    return std::string();
  });
  setParameters(*bench, 1, 1, {"5"}, 1);
  EXPECT_EQ(calculations, 1);
  EXPECT_EQ(g->getParamValue(0), "5");
  EXPECT_FLOAT_EQ(g->getClockFrequency(1), 250.0f);

  // Mid-placement a right click does nothing.
  chip().beginPlaceIPmodule(Library, G01, "");
  const DevicePoint p = bench->cellPt(1, 1);
  chip().onRButtonDown(Right, p.x, p.y);
  // The count still is 1 and the copy still in hand, so the right click neither opened the
  // parameters of the module below nor ended the placement.
  EXPECT_EQ(calculations, 1);
  EXPECT_NE(parts().design.temporaryCircuit(), nullptr);
}

TEST_F(TwinEditing, AClickOnAnIOCellClickAreaCountsAsAnEdit) {
  makeModel(2);
  // I/O cell 4 is the second model's output cell. Its click area is not a pin, so the click in
  // wire mode starts no wire.
  const DevicePoint area = bench->ioRectAPt(4);
  chip().enterWireMode();
  e->click(area);
  EXPECT_TRUE(bench->ui.modified());
  EXPECT_EQ(played(), Cues{"Place.wav"});
  EXPECT_TRUE(parts().design.wires().empty());

  bench->ui.setModified(false);
  chip().cancelMode();
  chip().enterDeleteMode();
  // Delete mode treats the area in the same way: the design is marked as modified and the cue is
  // that of placing, not of deleting.
  e->click(area);
  EXPECT_TRUE(bench->ui.modified());
  EXPECT_EQ(played(), (Cues{"Place.wav", "Place.wav"}));
}

TEST_F(TwinEditing, SoundOffPlaysNothing) {
  makeModel(2);
  ChipSettingsRecord s = chip().copyChipState(0);
  s.sound = 0;
  chip().setSettings(s, bench->iniPath());
  chip().beginPlaceIPmodule(Library, G01, "");
  // The first click places the module in the only cell and the second is refused there, so both
  // the place and the error cue are covered.
  e->click({10, 10});
  e->click({10, 10});
  EXPECT_TRUE(played().empty());
}

// Grabbed 12, 10 pixels off its position, a module moves with that offset; the next new module
// then follows the pointer itself, on every model.
TEST(GrabOffset, ANewModuleFollowsThePointerAfterAMove) {
  for (int model : {1, 2, 3}) {
    SCOPED_TRACE(model);
    // An empty function leaves the choice of model to the bench. The type is spelled out so that
    // both branches of the conditional have one type.
    ChipBench bench(
        {}, model == 1 ? std::function<std::unique_ptr<ChipModel>(ChipUi&)>{} : twinMaker(model));
    ChipGestures e(bench);
    ChipModel& chip = bench.chip();
    const Circuit* g = bench.placeAt(Library, G01, 1, 1);
    ASSERT_NE(g, nullptr);
    const DevicePoint at = bench.canvas.worldToDevice(g->getX(), g->getY());
    // The second model has one cell: the module goes back onto it.
    const DevicePoint to = model == 2 ? bench.cellPt(1, 1) : bench.cellPt(2, 1);
    // Pressing 12, 10 off the module's position and letting go 12, 10 off the target cancel each
    // other out, so the module itself arrives at the target.
    e.press({at.x + 12, at.y + 10});
    ASSERT_EQ(partsOf(chip).modes.isMoving(), 1);
    e.move({to.x + 12, to.y + 10});
    e.release({to.x + 12, to.y + 10});
    ASSERT_EQ(partsOf(chip).modes.isMoving(), 0);
    ASSERT_EQ(partsOf(chip).design.circuits().size(), 1u);
    // The second model ends in column 1, its only one, and the others in column 2.
    EXPECT_EQ(partsOf(chip).design.circuits()[0]->getOriginX(), model == 2 ? 1 : 2);

    ASSERT_EQ(chip.beginPlaceIPmodule(Library, G01, ""), "");
    for (const DevicePoint pointer : {DevicePoint{300, 200}, DevicePoint{420, 330}}) {
      e.move(pointer);
      const Circuit* held = partsOf(chip).design.temporaryCircuit();
      ASSERT_NE(held, nullptr);
      // The held module must stand exactly under the pointer; an offset of 12, 10 left over from
      // the move would show here at both positions.
      const WorldPoint expected = bench.canvas.deviceToWorld(pointer.x, pointer.y);
      EXPECT_FLOAT_EQ(held->getX(), expected.x);
      EXPECT_FLOAT_EQ(held->getY(), expected.y);
    }
  }
}

// The simulation is the first model's: on the other two its five commands change nothing and ask
// nothing of the program.
TEST(TwinSimulation, TheFiveCommandsDoNothing) {
  // Pointers to members let one loop run all five commands, each with a name for the trace.
  struct Command {
    const char* name;
    void (ChipModel::*run)();
  };
  const Command commands[] = {{"setupSimulation", &ChipModel::setupSimulation},
                              {"hideOscilloscope", &ChipModel::hideOscilloscope},
                              {"createOscilloscopeProbe", &ChipModel::createOscilloscopeProbe},
                              {"createSignalGenerator", &ChipModel::createSignalGenerator},
                              {"beginSimulation", &ChipModel::beginSimulation}};
  for (int model : {2, 3}) {
    for (const Command& command : commands) {
      SCOPED_TRACE(std::to_string(model) + " " + command.name);
      // Each command gets a new bench with the demo in it, so no command can hide or cause a
      // change made by another.
      ChipBench bench(twinOptions(), twinMaker(model));
      buildDemo(bench, model);
      ChipModel& chip = bench.chip();
      const std::string design = writeDesign(chip);
      const std::size_t statusCalls = bench.frame.calls().size();
      const std::size_t sounds = bench.sound.calls().size();
      bench.ui.clearCalls();
      // From here on a call to the interface fails the test at once; the switch is turned off
      // again after the mouse move.
      bench.ui.failOnAnyCall();
      (chip.*command.run)();
      // Nothing in hand follows the pointer either.
      chip.onMouseMove(0, 300, 200);
      EXPECT_TRUE(bench.ui.calls().empty());
      bench.ui.failOnAnyCall(false);
      EXPECT_TRUE(bench.sink.shown().empty());
      EXPECT_EQ(bench.frame.calls().size(), statusCalls);
      EXPECT_EQ(bench.sound.calls().size(), sounds);
      EXPECT_EQ(partsOf(chip).design.temporaryCircuit(), nullptr);
      // No probe, generator, scope window or run: these models have no simulation at all.
      EXPECT_EQ(bench.parts().simulation, nullptr);
      EXPECT_FALSE(chip.isSimulating());
      // Comparing the written design before and after covers modules, wires and settings that the
      // file holds, not only those checked one by one.
      EXPECT_EQ(writeDesign(chip), design);
    }
  }
}

}  // namespace
}  // namespace quor::testing
