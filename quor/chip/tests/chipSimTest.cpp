// The first chip model's simulation: set-up (SimSetup), runs in the real worker (SimRun) and
// failing modules (SimFailures).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chipEditSupport.h"
#include "chipTestSupport.h"
#include "platform/InterpreterWorker.h"
#include "platform/loader.h"
#include "quor/sim/SignalGenerator.h"
#include "quor/sim/oProbe.h"
#include "quor/sim/sProbe.h"
#include "quor/sim/testing/RecordingTextDisplayPort.h"

namespace quor::testing {
namespace {

constexpr const char* SimLibrary = "Sim Modules";

class SimFixture : public ::testing::Test {
 protected:
  SimFixture() : bench(ChipBenchOptions{.testLibraries = {SIM_MODULES}}) {}
  ChipModel& chip() { return bench.chip(); }
  ChipParts& parts() { return bench.parts(); }
  ChipSimulation& sim() { return *parts().simulation; }

  void setClock(float master, int divider) {
    ChipSettingsRecord r = parts().env.settings();
    r.masterClock = master;
    r.dividers = {divider, divider, divider, divider};
    chip().setSettings(r, bench.iniPath());
  }
  // The status texts of runs.
  std::vector<std::string> iterations() const {
    std::vector<std::string> out;
    // A recorded call reads setStatusText(text): 14 characters stand before the text and one
    // bracket after it, hence the length less 15. The bracket that ends the text itself stays.
    for (const auto& call : bench.frame.calls())
      if (call.rfind("setStatusText(Iteration", 0) == 0)
        out.push_back(call.substr(14, call.size() - 15));
    return out;
  }
  int boxes(const std::string& text) const {
    int n = 0;
    for (const auto& box : bench.sink.shown()) n += box.text == text ? 1 : 0;
    return n;
  }
  RecordingScopeWindow& scope() { return *bench.ui.lastScope(); }
  // A probe of the next channel, dropped at p.
  void probeAt(DevicePoint p) {
    // The command takes the next channel, so the order of probeAt calls decides which samples(n) a
    // test reads; the first call feeds samples(1).
    chip().createOscilloscopeProbe();
    e.move(p);
    e.click(p);
  }
  // A generator on an I/O cell pin with the given settings.
  void generatorAt(DevicePoint p, SignalGenerator settings) {
    // The dialog's answer is scripted before the command that leads to it. The settings are
    // captured by value, so the stored answer does not depend on this call's parameter.
    bench.ui.answerSignalGenerator([settings](SignalGenerator& g) {
      g = settings;
      return true;
    });
    chip().createSignalGenerator();
    e.move(p);
    e.click(p);
  }
  // Writes the times straight into the run settings, past the dialog and its checks, and keeps the
  // time step already set. The run has ended when beginSimulation returns, so tests read its
  // results at once. With a batch of 1 each step shows a status; 0 lets several steps share one.
  void run(double start, double stop, std::int64_t batch = 1) {
    sim().runSettings().startTime = start;
    sim().runSettings().stopTime = stop;
    sim().runSettings().batchSteps = batch;
    chip().beginSimulation();
  }

  // Declared before the gestures, which are built on it: members are initialised in the order they
  // are declared.
  ChipBench bench;
  ChipGestures e{bench};
};

using SimSetup = SimFixture;
using SimRun = SimFixture;
using SimFailures = SimFixture;

// An accepted dialog. The fourth value, the step count, is 0 here because the model works it out
// itself.
SetupSimulationResult ok(double start, double stop, double step = 5e-7) {
  return {true, {start, stop, step, 0, false}};
}

TEST_F(SimSetup, StepRangeFromTheTimes) {
  bench.ui.answerSetupSimulation(ok(0, 0.0001));
  chip().setupSimulation();
  EXPECT_EQ(sim().simStartIndex(), 0);
  EXPECT_EQ(sim().simStepCount(), 200);
  bench.ui.answerSetupSimulation(ok(0.0002, 0.0003));
  chip().setupSimulation();
  // 0.0002 / 5e-7 gives start index 400, and the span of 0.0001 gives 200 steps; the count leaves
  // out the steps before the start.
  EXPECT_EQ(sim().simStartIndex(), 400);
  EXPECT_EQ(sim().simStepCount(), 200);
  ASSERT_EQ(bench.ui.setupSimulationInputs().size(), 2u);
  EXPECT_EQ(bench.ui.setupSimulationInputs()[1],
            (SetupSimulationValues{0, 0.0001, 5e-7, 200, false}));
  EXPECT_TRUE(bench.sink.shown().empty());
}

TEST_F(SimSetup, WrongTimesShowTheirBoxAndTheDialogAgain) {
  const std::string endFirst = "Simulation end time must be greater than simulation start time.";
  const std::string stepLong =
      "Simulation time step must be less than\nsimulation stop time - simulation start time";
  const std::string tooMany =
      "The simulation time settings give too many steps.\nPlease correct them in Setup "
      "Simulation.";
  bench.sink.answerFirstButtonWhenUnscripted();
  // Three wrong answers and a right one make four dialogs. (0, 1e-7) is shorter than one step of
  // 5e-7. The third spans just 200 steps, but its start index would be 1e6 / 5e-7 = 2e12, so the
  // range check turns it down.
  bench.ui.answerSetupSimulation(ok(0.001, 0));
  bench.ui.answerSetupSimulation(ok(0, 1e-7));
  bench.ui.answerSetupSimulation(ok(1e6, 1e6 + 1e-4));
  bench.ui.answerSetupSimulation(ok(0, 0.0001));
  chip().setupSimulation();
  EXPECT_EQ(bench.ui.setupSimulationInputs().size(), 4u);
  ASSERT_GE(bench.sink.shown().size(), 3u);
  EXPECT_EQ(bench.sink.shown()[0].text, endFirst);
  EXPECT_EQ(bench.sink.shown()[0].caption, "Please correct");
  EXPECT_TRUE(bench.sink.shown()[0].foreground);
  EXPECT_EQ(boxes(stepLong), 2);  // (0.001, 0) fails both checks
  EXPECT_EQ(boxes(tooMany), 1);
  EXPECT_EQ(sim().simStepCount(), 200);

  // Cancel keeps everything, even after changes typed.
  bench.ui.answerSetupSimulation({false, {5, 6, 7, 8, true}});
  chip().setupSimulation();
  EXPECT_EQ(sim().runSettings().startTime, 0);
  EXPECT_EQ(sim().runSettings().stopTime, 0.0001);
  EXPECT_EQ(sim().runSettings().showEquations, 0);

  // At a run start the range box ends the run before it starts.
  run(1e6, 1e6 + 1e-4);
  EXPECT_EQ(boxes(tooMany), 2);
  EXPECT_TRUE(iterations().empty());
  EXPECT_FALSE(sim().isSimulating());
}

TEST_F(SimSetup, ClockDividersRoundToTheDivider) {
  for (float master : {1000.0f, 3333.3f}) {
    for (int divider = 1; divider <= 63; ++divider) {
      setClock(master, divider);
      // The step is half a period of the master clock, taken in kHz: 5e-7 s at 1000. A float such
      // as 3333.3 is not exact, so a quotient can fall just under the whole number, and cutting it
      // off instead of rounding would give one less than the divider.
      sim().runSettings().timeStep = 1 / (2 * 1000.0 * master);
      ASSERT_EQ(sim().simClockDivider(1), divider) << master << " " << divider;
    }
  }
}

TEST_F(SimRun, StatusCountsFromTheStartIndexAndTheBellRingsTwice) {
  ChipSettingsRecord r = parts().env.settings();
  r.sound = 1;
  chip().setSettings(r, bench.iniPath());
  run(0.0002, 0.0003);
  const auto one = iterations();
  ASSERT_EQ(one.size(), 200u);
  // The count shown is the step index plus one: the run covers indices 400 to 599 of 600.
  EXPECT_EQ(one.front(), "Iteration:  401 of 600 (Press Esc to terminate)");
  EXPECT_EQ(one.back(), "Iteration:  600 of 600 (Press Esc to terminate)");
  int bells = 0;
  for (const auto& call : bench.sound.calls())
    bells += call.path.find("bell.wav") != std::string::npos ? 1 : 0;
  EXPECT_EQ(bells, 2);
  EXPECT_TRUE(bench.sink.shown().empty());

  bench.frame.clear();
  run(0.0002, 0.0003, 0);
  EXPECT_LT(iterations().size(), 200u);
  EXPECT_EQ(iterations().back(), "Iteration:  600 of 600 (Press Esc to terminate)");
  EXPECT_FALSE(sim().isSimulating());
}

SignalGenerator square() {
  SignalGenerator g;
  g.kind = SignalGenerator::Square;
  g.frequency = 20;
  g.amplitude = 1;
  g.offset = 0.25;
  return g;
}

TEST_F(SimRun, ProbesReadGeneratorsModulesAndTheReferenceWire) {
  Circuit* g = e.G(2, 2);
  const DevicePoint pin = bench.pinPt("LC", 1);
  e.wire(pin, e.in(g));
  chip().cancelMode();
  generatorAt(pin, square());
  // A right click on a generator opens its dialog.
  bench.ui.clearCalls();
  bench.ui.answerSignalGenerator(
      [](SignalGenerator& s) { return s.kind == SignalGenerator::Square; });
  const sProbe& gen = *sim().generators()[0];
  const DevicePoint genGlyph = bench.canvas.worldToDevice(gen.getX(), gen.getY());
  chip().onRButtonDown(0, genGlyph.x + 4, genGlyph.y - 4);  // the glyph stands above it
  EXPECT_EQ(bench.ui.calls(), std::vector<std::string>{"runSignalGeneratorDialog"});
  probeAt(pin);
  probeAt(e.out(g));
  int reference = -1;
  for (std::size_t i = 0; i < parts().layout.globalWires().size(); ++i)
    if (parts().layout.globalWires()[i]->isReferenceLevelWire()) reference = static_cast<int>(i);
  ASSERT_GE(reference, 0);
  probeAt(bench.gwPt(reference));
  // An I/O cell pin that nothing drives: no link, no samples.
  probeAt(bench.pinPt("LA", 0));
  ASSERT_EQ(sim().probes().size(), 4u);
  // A fifth probe does nothing.
  chip().createOscilloscopeProbe();
  EXPECT_EQ(sim().placingProbe(), 0);
  EXPECT_EQ(sim().probes().size(), 4u);

  run(0, 0.0001, 0);
  SignalGenerator expected = square();
  ASSERT_EQ(scope().samples(1).size(), 200u);
  ASSERT_EQ(scope().samples(2).size(), 200u);
  ASSERT_EQ(scope().samples(3).size(), 200u);
  EXPECT_TRUE(scope().samples(4).empty());
  for (int k = 0; k < 200; ++k) {
    // The first channel must match exactly, since the same settings are evaluated at the same
    // times, k steps of 5e-7 from 0. The reference wire holds one level and is compared with a
    // tolerance.
    const double v = expected.signalValueAt(k * 5e-7);
    EXPECT_EQ(scope().samples(1)[k], v) << k;
    EXPECT_NEAR(scope().samples(3)[k], 1.006910, 5e-7) << k;
  }
  // The module inverts its input (gain 1) in the step that reads it.
  EXPECT_NEAR(scope().samples(2)[10], -scope().samples(1)[10], 1e-5);
  // Samples 10 and 60 lie 5 and 30 microseconds into the run, on different levels of the square
  // wave, so an output stuck at one value fails here.
  EXPECT_NE(scope().samples(2)[10], scope().samples(2)[60]);
  EXPECT_EQ(scope().log()->back(), "showRestored");

  // A right click on a probe shows the scope.
  const std::size_t logged = scope().log()->size();
  const DevicePoint probeGlyph =
      bench.canvas.worldToDevice(sim().probes()[0]->getX(), sim().probes()[0]->getY());
  chip().onRButtonDown(0, probeGlyph.x + 4, probeGlyph.y - 4);
  EXPECT_EQ(scope().log()->size(), logged + 1);
  EXPECT_EQ(scope().log()->back(), "showRestored");
  chip().hideOscilloscope();
  EXPECT_EQ(scope().log()->back(), "hide");
}

TEST_F(SimRun, ASineFillsTheCellsFourSamplesAtTheFirstStep) {
  SignalGenerator sine;
  sine.offset = 0.5;
  generatorAt(bench.pinPt("LC", 1), sine);
  // One step, at time 0, where the sine is 0 and just the offset of 0.5 is left. All four samples
  // must hold it, not the newest alone.
  run(0, 5e-7);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(bench.ioCell("LC")->getSample(k), 0.5) << k;
}

TEST_F(SimRun, EscEndsTheRunAndTheShowingOfPrograms) {
  const DevicePoint pin = bench.pinPt("LC", 1);
  generatorAt(pin, square());
  probeAt(pin);
  // Esc at the first pump after iteration 50 shows: a batch that waits long (under the
  // sanitizers, say) pumps input while it waits too, so the pumps do not count iterations.
  bool pressed = false;
  // Every pump gets the same check because the one that follows iteration 50 is not known
  // beforehand; the flag keeps Esc to a single press.
  for (int n = 1; n <= 1000; ++n) {
    bench.ui.onPump(n, [&] {
      if (pressed || iterations().empty() ||
          iterations().back() != "Iteration:  50 of 200 (Press Esc to terminate)")
        return;
      pressed = true;
      chip().onChar(27, 1, 0);
    });
  }
  bench.sink.answer(platform::AnswerOk);
  run(0, 0.0001);
  EXPECT_EQ(iterations().back(), "Iteration:  50 of 200 (Press Esc to terminate)");
  // The status for iteration 50 shows before that step's sample is stored, so 49 samples are left.
  EXPECT_EQ(scope().samples(1).size(), 49u);
  ASSERT_EQ(bench.sink.shown().size(), 1u);
  EXPECT_EQ(bench.sink.shown()[0].text, "Simulation terminated");
  EXPECT_EQ(bench.sink.shown()[0].caption, "Simulation");
  EXPECT_EQ(sim().runSettings().showEquations, 0);
}

TEST_F(SimRun, ShownProgramsUntilRunLeaveTheSamplesAsTheyAre) {
  Circuit* g = e.G(2, 2);
  const DevicePoint pin = bench.pinPt("LC", 1);
  e.wire(pin, e.in(g));
  chip().cancelMode();
  generatorAt(pin, square());
  probeAt(e.out(g));
  run(0, 0.00002);
  const std::vector<double> plain = scope().samples(1);
  ASSERT_EQ(plain.size(), 40u);

  ScopedRecordingTextDisplayPort display;
  // The first two displayed programs are passed one at a time; the third answer ends the showing,
  // so three are shown in a run of 40 steps and the setting falls back to 0.
  display.answer(0);
  display.answer(0);
  display.answer(1);  // RUN
  sim().runSettings().showEquations = 1;
  run(0, 0.00002);
  EXPECT_EQ(display.shown().size(), 3u);
  EXPECT_EQ(sim().runSettings().showEquations, 0);
  EXPECT_EQ(scope().samples(1), plain);
}

TEST_F(SimRun, AZeroDelayLoopAsksOnceARun) {
  Circuit* a = e.place("(SIMG) SIMG Test", 2, 2, SimLibrary);
  Circuit* b = e.place("(SIMG) SIMG Test", 3, 3, SimLibrary);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  e.wire(e.out(a), e.in(b));
  e.wire(e.in(a), e.out(b));
  chip().cancelMode();
  ASSERT_EQ(parts().design.wires().size(), 2u) << e.lastRule();
  probeAt(e.out(a));
  const std::string question = "Zero-delay feedback loop detected.";
  // Yes lets the run go on to all 40 steps with a single question. The next run asks again, so the
  // answer does not outlive its run. No ends the run, and that brings the fourth box, captioned
  // Simulation.
  bench.sink.answer(platform::AnswerYes);
  run(0, 0.00002);
  EXPECT_EQ(scope().samples(1).size(), 40u);
  bench.sink.answer(platform::AnswerYes);
  run(0, 0.00002);
  bench.sink.answer(platform::AnswerNo);
  bench.sink.answer(platform::AnswerOk);
  run(0, 0.00002);
  std::vector<std::string> captions;
  for (const auto& box : bench.sink.shown()) captions.push_back(box.caption);
  EXPECT_EQ(captions, (std::vector<std::string>{question, question, question, "Simulation"}));
  EXPECT_EQ(bench.sink.shown()[0].buttons, platform::MessageButtons::YesNo);
}

TEST_F(SimFailures, AFailingModuleEndsTheRunAndTheNextRunWorks) {
  ScopedRecordingTextDisplayPort display;
  Circuit* loop = e.place("(SIMLOOP) SIMLOOP Test", 2, 2, SimLibrary);
  ASSERT_NE(loop, nullptr);
  e.wire(bench.pinPt("LC", 1), e.in(loop));
  chip().cancelMode();
  bench.sink.answer(platform::AnswerOk);
  run(0, 0.00001, 0);
  ASSERT_EQ(display.shown().size(), 1u);
  EXPECT_EQ(display.shown()[0].text.rfind(
                "Operation Aborted.  \nEncountered while attempting to interpret:\n\n"
                "//SIMLOOP IPmodule code to be interpreted.\n",
                0),
            0u)
      << display.shown()[0].text.substr(0, 200);
  ASSERT_EQ(bench.sink.shown().size(), 1u);
  EXPECT_EQ(bench.sink.shown()[0].text, "Simulation terminated");

  // Frees the cell for the next module; a failing module left in place would fail the next run as
  // well.
  parts().edits.removeCircuit(*loop);
  Circuit* noeq = e.place("(SIMNOEQ) SIMNOEQ Test", 2, 2, SimLibrary);
  ASSERT_NE(noeq, nullptr);
  e.wire(bench.pinPt("LC", 1), e.in(noeq));
  chip().cancelMode();
  // This failure shows two boxes, the problem and the termination, so two answers are queued. The
  // sink's count runs on from the first part: 1 + 2 = 3.
  bench.sink.answer(platform::AnswerOk);
  bench.sink.answer(platform::AnswerOk);
  run(0, 0.00001, 0);
  ASSERT_EQ(bench.sink.shown().size(), 3u);
  EXPECT_EQ(bench.sink.shown()[1].caption, "Problem");
  EXPECT_EQ(bench.sink.shown()[2].text, "Simulation terminated");

  parts().edits.removeCircuit(*noeq);
  Circuit* g = e.G(2, 2);
  e.wire(bench.pinPt("LC", 1), e.in(g));
  chip().cancelMode();
  probeAt(e.out(g));
  // After both failures a working module must run in full, 1e-5 / 5e-7 = 20 steps, with no further
  // box.
  run(0, 0.00001, 0);
  EXPECT_EQ(scope().samples(1).size(), 20u);
  EXPECT_EQ(bench.sink.shown().size(), 3u);
}

TEST_F(SimFailures, AWorkerThatCannotStartShowsItsBoxOnceAndEndsTheRun) {
  Circuit* g = e.G(2, 2);
  e.wire(bench.pinPt("LC", 1), e.in(g));
  chip().cancelMode();
  probeAt(e.out(g));
  platform::InterpreterWorker& worker = platform::InterpreterWorker::process();
  // The worker belongs to the process and outlives this test. The destructor puts its folder back
  // even when an assertion returns early, so later tests can start it.
  struct Restore {
    platform::InterpreterWorker& worker;
    ~Restore() { worker.setExecutableDirectory(platform::executableDirectory()); }
  } restore{worker};
  // A worker already running would need no start, so it is ended first and the next run has to
  // start one from the wrong folder.
  worker.endWorker();
  worker.setExecutableDirectory("/nonexistent/folder");
  bench.sink.answer(platform::AnswerOk);
  bench.sink.answer(platform::AnswerOk);
  run(0, 0.00001, 0);
  ASSERT_EQ(bench.sink.shown().size(), 2u);
  EXPECT_EQ(bench.sink.shown()[0].text.rfind("C Interpreter creation error\n", 0), 0u)
      << bench.sink.shown()[0].text;
  EXPECT_EQ(bench.sink.shown()[1].text, "Simulation terminated");
  EXPECT_TRUE(scope().samples(1).empty());
  EXPECT_FALSE(sim().isSimulating());

  worker.setExecutableDirectory(platform::executableDirectory());
  // The failed start must not stick: with the folder back, the same model runs all 20 steps and
  // the box count stays at 2.
  run(0, 0.00001, 0);
  EXPECT_EQ(scope().samples(1).size(), 20u);
  EXPECT_EQ(bench.sink.shown().size(), 2u);
}

}  // namespace
}  // namespace quor::testing
