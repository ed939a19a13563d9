/*
 * Checks the chip model's core operations on a headless bench: settings, teardown, probes, sounds,
 * removal with its history, mode prompts and path names. The tests act through the model or its
 * parts and then read the bench's recorders, often comparing a whole list so that an extra call
 * fails as well as a missing one. Whether a circuit was freed is judged by the store's live count,
 * because the design, the history and the redo list can each keep one alive. The wave file test
 * needs no bench and reads the start directory directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chipTestSupport.h"
#include "quor/chip/ChipModel.h"
#include "quor/chip/QXCA217.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/sim/ScopeWindow.h"
#include "quor/sim/oProbe.h"

namespace quor::testing {
namespace {

class ChipCore : public ChipTest {};

TEST_F(ChipCore, ToggleShowCapValuesChecksTheMenuItem) {
  chip().toggleShowCapValues();
  EXPECT_EQ(parts().env.showCapValues(), 1);
  chip().toggleShowCapValues();
  EXPECT_EQ(parts().env.showCapValues(), 0);
  // The check mark must follow the setting, 1 and then 0, with one menu call for each toggle.
  EXPECT_EQ(bench.ui.calls(),
            (std::vector<std::string>{"setMenuCheck(32848,1)", "setMenuCheck(32848,0)"}));
}

TEST_F(ChipCore, DeletingThroughTheInterfaceFreesEverything) {
  {
    // Never drawn, no canvas: nothing to free but the lists.
    std::unique_ptr<ChipModel> model = std::make_unique<QXCA217>(bench.ui);
  }
  {
    // This one has a canvas and has been painted, so its destructor also has to deal with what
    // drawing made. Both models go through a ChipModel pointer, as their owners hold them.
    std::unique_ptr<ChipModel> model = std::make_unique<QXCA217>(bench.ui);
    model->setCanvas(&bench.canvas);
    model->drawChip();
  }
  // The bench's model, drawn, mid-placement, with a placed module, a probe and a scope window.
  ASSERT_NE(bench.placeAt("Corvane A", "(G01) Inverting Gain", 2, 2), nullptr);
  // The placement is left unfinished on purpose: the model is deleted while a mode is still
  // active.
  ASSERT_EQ(chip().beginPlaceIPmodule("Corvane A", "(F07) BandStop LoQ", ""), "");
  // The test keeps its own handle on the log, so it can still be read once the window that writes
  // to it is gone.
  const RecordingScope::Log scopeLog = newLog();
  parts().simulation->setScopeWindow(std::make_unique<RecordingScope>(scopeLog));
  parts().simulation->attachChannelProbe(std::make_unique<oProbe>(bench.canvas, 3));
  bench.host.clearCalls();
  // Taking the model out of the bench lets the test choose the moment of deletion while the canvas
  // and the scripted dialogs are still alive. From here chip() and parts() must not be used.
  std::unique_ptr<ChipModel> model(bench.model.release());
  model.reset();
  // The window is deleted exactly once, and no "disable 3" comes before it although the probe on
  // channel 3 was still attached.
  EXPECT_EQ(*scopeLog, std::vector<std::string>{"deleted"});
  // Deleting the model in the middle of a placement has to leave the arrow cursor behind.
  EXPECT_EQ(bench.host.cursor(), CursorShape::Arrow);
}

TEST_F(ChipCore, ReleaseChannelProbeByKind) {
  const RecordingScope::Log scopeLog = newLog();
  parts().simulation->setScopeWindow(std::make_unique<RecordingScope>(scopeLog));
  parts().simulation->attachChannelProbe(std::make_unique<oProbe>(bench.canvas, 2));
  ASSERT_EQ(parts().simulation->probes().size(), 1u);

  // No probe is attached on channel 5, so the release must touch neither the scope nor the probe
  // on channel 2.
  oProbe other(bench.canvas, 5);
  parts().simulation->releaseChannelProbe(other);
  EXPECT_TRUE(scopeLog->empty());
  EXPECT_NE(parts().simulation->channelProbe(2), nullptr);

  // A different object on the same channel is enough: the match goes by channel number and not by
  // address. The attached probe on channel 2 is dropped and its scope channel disabled.
  oProbe sameChannel(bench.canvas, 2);
  parts().simulation->releaseChannelProbe(sameChannel);
  EXPECT_EQ(*scopeLog, std::vector<std::string>{"disable 2"});
  EXPECT_EQ(parts().simulation->channelProbe(2), nullptr);
  EXPECT_TRUE(parts().simulation->probes().empty());
}

TEST_F(ChipCore, PlaySoundOnlyWithSoundOn) {
  // Sound is off on a fresh bench, so neither way of playing may reach the player.
  parts().env.playSound("quordata/bell.wav");
  parts().env.playSoundAndWait("quordata/bell.wav");
  EXPECT_TRUE(bench.sound.calls().empty());

  // The settings are changed on a copy and handed back whole, which leaves the other values as
  // they were.
  ChipSettingsRecord record = chip().copyChipState(0);
  record.sound = 1;
  chip().setSettings(record, bench.iniPath());
  parts().env.playSound("quordata/bell.wav");
  parts().env.playSoundAndWait("quordata/error.wav");
  // From here the player reports failure. The next request is still tried, and a beep follows it,
  // which gives the last two calls in the list below.
  bench.sound.setPlayResult(false);
  parts().env.playSound("quordata/bell.wav");
  using Call = platform::RecordingSoundPlayer::Call;
  // Sound names are relative to the start directory; the player gets the joined path.
  const std::string bell = bench.startDirectory() + "/quordata/bell.wav";
  EXPECT_EQ(bench.sound.calls(),
            (std::vector<Call>{
                {Call::Kind::PlayAsync, bell, true},
                {Call::Kind::PlayAndWait, bench.startDirectory() + "/quordata/error.wav", false},
                {Call::Kind::PlayAsync, bell, true},
                {Call::Kind::Beep, "", false}}));
}

TEST_F(ChipCore, RemoveCircuitTakesItsProbesAndRecordsTheRemoval) {
  Circuit* g01 = bench.placeAt("Corvane A", "(G01) Inverting Gain", 2, 2);
  ASSERT_NE(g01, nullptr);
  const RecordingScope::Log scopeLog = newLog();
  parts().simulation->setScopeWindow(std::make_unique<RecordingScope>(scopeLog));
  // Two probes tell the cases apart: channel 1 touches a port of the module and must go with it,
  // while channel 4 touches nothing and must stay.
  auto reading = std::make_unique<oProbe>(bench.canvas, 1);
  PickedNode port;
  port.result = 1;
  port.kind = NodePort;
  port.circuit = g01;
  reading->setContact(port);
  parts().simulation->attachChannelProbe(std::move(reading));
  parts().simulation->attachChannelProbe(std::make_unique<oProbe>(bench.canvas, 4));

  EXPECT_EQ(parts().edits.removeCircuit(*g01), 1);
  EXPECT_TRUE(parts().design.circuits().empty());
  EXPECT_EQ(*scopeLog, std::vector<std::string>{"disable 1"});
  EXPECT_EQ(parts().simulation->probes().size(), 1u);
  ASSERT_EQ(parts().history->history().size(), 1u);
  HistoryEntry expected;
  expected.kind = HistoryEntry::IPmodule;
  expected.circuit = g01;
  expected.removed = 1;
  // The history entry holds the circuit's own pointer, so the circuit has to outlive its removal
  // from the design.
  EXPECT_EQ(parts().history->history()[0], expected);
  // The entry keeps it alive; nothing else may free it.
  parts().design.deleteCircuitIfUnreferenced(g01);
  EXPECT_EQ(parts().design.store().liveCircuits(), 1);
  // A circuit that is no longer in the design is refused with 0.
  EXPECT_EQ(parts().edits.removeCircuit(*g01), 0);
}

// A module that only the redo list still names is freed when a new edit clears that list; one that
// is in the design survives.
TEST_F(ChipCore, ANewEditFreesWhatOnlyRedoNamed) {
  Circuit* removed = bench.placeAt("Corvane A", "(G01) Inverting Gain", 2, 2);
  Circuit* placed = bench.placeAt("Corvane A", "(G06) Sum Two Inputs", 4, 2);
  ASSERT_NE(removed, nullptr);
  ASSERT_NE(placed, nullptr);
  // An entry in redo for a module that is in the design leaves it alone.
  HistoryEntry entry;
  entry.circuit = placed;
  // placeAt records nothing, so this entry is made by hand. With the removal after it the history
  // holds two entries, and the two moves below take both to redo.
  parts().history->recordHistory(entry);
  ASSERT_EQ(parts().edits.removeCircuit(*removed), 1);
  bench.moveNewestToRedo();
  bench.moveNewestToRedo();
  ASSERT_EQ(parts().history->redoList().size(), 2u);
  // Both modules are alive here: one in the design, the other held only by its redo entry.
  EXPECT_EQ(parts().design.store().liveCircuits(), 2);

  chip().enterBufferSwitchMode();
  const DevicePoint a = bench.toggleAPt("RA");
  // The toggle is the new edit. It records one entry and empties redo, so the live count falls
  // from 2 to 1.
  parts().picking.toggleIOCellElement(a.x, a.y, 1, 1);
  EXPECT_TRUE(parts().history->redoList().empty());
  EXPECT_EQ(parts().history->history().size(), 1u);
  EXPECT_EQ(parts().design.store().liveCircuits(), 1);
  EXPECT_EQ(parts().design.circuits(), std::vector<Circuit*>{placed});
}

TEST_F(ChipCore, ModesShowTheirPromptsAndCursors) {
  const struct {
    void (ChipModel::*enter)();
    const char* prompt;
    CursorShape cursor;
  } modes[] = {
      {&ChipModel::enterWireMode, "Place wires using click-and-drag operations", CursorShape::Wire},
      {&ChipModel::enterBufferSwitchMode,
       "Click on opamps or switches within IO Cells to activate/deactivate", CursorShape::Wire},
      {&ChipModel::enterDeleteMode, "Delete IPmodules and/or wires by clicking on them",
       CursorShape::Delete},
      {&ChipModel::resetPrompt, "For Help, press F1", CursorShape::Arrow},
  };
  // The last row enters no mode and covers the idle state, whose prompt and cursor cancelMode must
  // also bring back after the others.
  for (const auto& m : modes) {
    chip().cancelMode();
    (chip().*m.enter)();
    EXPECT_EQ(bench.frame.statusText(), m.prompt);
    EXPECT_EQ(bench.host.cursor(), m.cursor);
    // A click on nothing puts the mode's prompt back.
    chip().onLButtonDown(1, 5, 5);
    chip().onLButtonUp(0, 5, 5);
    EXPECT_EQ(bench.frame.statusText(), m.prompt);
    chip().cancelMode();
    EXPECT_EQ(bench.frame.statusText(), "For Help, press F1");
    EXPECT_EQ(bench.host.cursor(), CursorShape::Arrow);
  }
}

TEST_F(ChipCore, PathNameKeepsTheFileName) {
  chip().setPathName("/home/u/designs/amp.ckt");
  EXPECT_EQ(chip().getPathName(), "/home/u/designs/amp.ckt");
  // The full path is kept, but the settings record carries only what follows the last slash; a
  // name without a slash is taken whole.
  EXPECT_EQ(chip().copyChipState(0).fileName, "amp.ckt");
  chip().setPathName("plain.ckt");
  EXPECT_EQ(chip().copyChipState(0).fileName, "plain.ckt");
}

TEST_F(ChipCore, OtherOperationsAreSafeToCall) {
  ChipModel& model = chip();
  model.showCellUsage();
  // Without a file dialog the save is cancelled; the download is tested on its own ports.
  model.writeConfigFile(5);
  EXPECT_EQ(model.getCellInfoText(0), "");
  // The list is empty, so even the cell usage request opened no dialog with nothing placed.
  EXPECT_TRUE(bench.ui.calls().empty());
}

TEST(ChipCues, TheBuildWritesFiveWaveFiles) {
  for (const char* name : {"bell.wav", "error.wav", "Error.wav", "Place.wav", "Delete.wav"}) {
    const std::string bytes = readText(std::string(START_DIR) + "/quordata/" + name);
    // The fixed offsets below reach into a 44-byte header, so a shorter file must stop the test
    // here.
    ASSERT_GT(bytes.size(), 44u) << name;
    // Reads two bytes, low byte first. The cast to unsigned char keeps bytes from 0x80 up from
    // being sign-extended: 0x44 0xAC gives 0xAC44, or 44100.
    auto u16 = [&](std::size_t at) {
      return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
             static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF") << name;
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ") << name;
    EXPECT_EQ(u16(20), 1u) << name;   // PCM
    EXPECT_EQ(u16(22), 1u) << name;   // mono
    EXPECT_EQ(u16(34), 16u) << name;  // bits
    EXPECT_EQ(bytes.substr(36, 4), "data") << name;
    // The 32-bit data size must cover everything after the header, so nothing may follow the
    // samples.
    EXPECT_EQ(u16(40) | u16(42) << 16, bytes.size() - 44) << name;
  }
}

}  // namespace
}  // namespace quor::testing
