// Batches in the real interpreter worker against one interpreter call per evaluation (SimWorker),
// and programs that loop, crash, exhaust memory or return nothing (SimHostile).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/InterpreterWorker.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/recordingMessageSink.h"
#include "quor/sim/PerEvaluationEvaluator.h"
#include "quor/sim/SimRunner.h"
#include "quor/sim/WorkerInterpreterClient.h"
#include "quor/sim/engine/simCodec.h"
#include "quor/sim/engine/simText.h"
#include "quor/sim/interpreterErrorText.h"
#include "quor/sim/testing/RecordingTextDisplayPort.h"
#include "quor/sim/testing/SimTestDesign.h"
#include "simTestModules.h"

namespace quor {
namespace {

namespace code = platform::interpreterCode;

// What runAll gathers: the state after the last step, the probe rows of all batches joined in step
// order, and the outcome of the last batch alone. After a failure the probes still hold the steps
// that were finished before it.
struct PathRun {
  SimRunState state;
  std::vector<double> probes;
  SimBatchOutcome last;
};

// A whole run, answering Yes to the zero-delay question: through the runner's batches, or with
// one interpreter call per evaluation (nothing shown before it runs).
PathRun runAll(SimRunner& runner, InterpreterClient& client, const SimPlan& plan,
               const std::vector<double>& samples, bool perEvaluation) {
  PathRun run;
  run.state = SimRunState::start(plan);
  // The single path does not go through the runner, so it needs no load.
  if (!perEvaluation) runner.load(plan);
  bool showEquations = false;
  PerEvaluationEvaluator evaluator(client, platform::MessageOwner::none(), showEquations);
  // Samples lie step by step with one value per driven cell, and samplesUsed counts such rows. The
  // offset into the samples is therefore rows times driven cells.
  const std::size_t driven = plan.drivenCells.size();
  std::size_t used = 0;
  while (run.state.k < plan.startIndex + plan.stepCount) {
    const std::span<const double> rest = std::span(samples).subspan(used * driven);
    if (perEvaluation) {
      run.last = SimBatchOutcome{};
      // runSteps gets room for one row. The vector is then cut to the steps really done, so that a
      // step stopped by a question or a failure adds no row to the joined probes.
      run.last.probeValues.resize(plan.probes.size());
      run.last.result = runSteps(plan, run.state, rest, 1, evaluator, run.last.probeValues);
      run.last.probeValues.resize(static_cast<std::size_t>(run.last.result.stepsDone) *
                                  plan.probes.size());
    } else {
      run.last = runner.run(run.state, rest, plan.stepCount);
    }
    // Samples and steps are counted apart, so the position moves by the samples reported as used.
    // Moving it by steps could feed a sample twice when a question interrupts a step.
    used += static_cast<std::size_t>(run.last.result.samplesUsed);
    run.probes.insert(run.probes.end(), run.last.probeValues.begin(), run.last.probeValues.end());
    // The Yes answer is given by setting both flags; the loop then calls again with the same
    // state, which goes on from where it stopped. A failure has to leave the loop, because k would
    // not reach the end of the plan.
    if (run.last.result.stop == SimStop::Question) {
      run.state.asked = run.state.forced = true;
    } else if (run.last.result.stop == SimStop::Failure) {
      break;
    }
  }
  return run;
}

// Each test gets its own fixture object, so start counts, request counts and recorded messages
// begin afresh. The client refers to the worker and the runner to both, so the declaration order
// matters: the worker must be built first and destroyed after them.
class SimWorkerFixture : public ::testing::Test {
 protected:
  SimWorkerFixture() {
    worker.setExecutableDirectory(BIN_DIR);
    // The time bounds in the tests below are chosen around this limit of one second; changing it
    // means changing them too.
    worker.setTimeLimit(std::chrono::milliseconds(1000));
  }

  platform::InterpreterWorker worker;
  platform::testing::ScopedRecordingSink sink;
  testing::ScopedRecordingTextDisplayPort display;
  WorkerInterpreterClient client{worker, platform::MessageOwner::none()};
  SimRunner runner{worker, client, platform::MessageOwner::none()};

  // A module that never returns, on the chip's input, loaded for three steps.
  SimPlan loadLoopingModule() {
    // The module is added to the fixture's own design, so this is meant for one call per test: a
    // second call would put another module into the same design.
    Circuit& m = loop_.add(simModule("SIMLOOP"));
    loop_.connect(m, 0, loop_.addCell(true));
    const SimPlan plan = loop_.plan(0, 3);
    runner.load(plan);
    return plan;
  }
  // The header lies at the start of the worker's shared page. The pointer can be null, so tests
  // check it before they write through it.
  simCodec::RunPageHeader* runPage() {
    return static_cast<simCodec::RunPageHeader*>(worker.sharedPage(simCodec::RunPageSize));
  }

 private:
  testing::SimTestDesign loop_;
};

using SimWorker = SimWorkerFixture;
using SimHostile = SimWorkerFixture;

// Both runs must have finished and agree in state and probes. The probes are compared as bits,
// since == would let 0.0 pass for -0.0. The size check comes first so that the loop cannot read
// past the shorter vector; its ASSERT leaves this helper, not the calling test.
void expectSameRun(const PathRun& batched, const PathRun& single) {
  EXPECT_EQ(batched.last.result.stop, SimStop::Done);
  EXPECT_EQ(single.last.result.stop, SimStop::Done);
  EXPECT_TRUE(batched.state == single.state);
  ASSERT_EQ(batched.probes.size(), single.probes.size());
  for (std::size_t i = 0; i < batched.probes.size(); ++i) {
    ASSERT_EQ(std::bit_cast<std::uint64_t>(batched.probes[i]),
              std::bit_cast<std::uint64_t>(single.probes[i]))
        << i;
  }
}

TEST_F(SimWorker, BatchesEqualOneCallPerEvaluationBitForBit) {
  testing::SimTestDesign d;
  testing::buildSampleChain(d, START_DIR);
  const SimPlan plan = d.plan(0, 300);
  const std::vector<double> samples = testing::sineSamples(300, 37.0, 7);
  // The single path is the reference, and the batched runs after it are measured against it. The
  // 300 steps with four probes give 1200 values; the value of probe p in step s is at 4 * s + p.
  const PathRun single = runAll(runner, client, plan, samples, true);
  EXPECT_TRUE(display.shown().empty());
  ASSERT_EQ(single.probes.size(), 1200u);
  // The chain does move: the last module's output changes along the run.
  EXPECT_NE(single.probes[4 * 100 + 2], single.probes[4 * 299 + 2]);

  expectSameRun(runAll(runner, client, plan, samples, false), single);
  // With one step per batch the state goes through the runner between all steps, so anything lost
  // in handing it over would show as a difference from the reference.
  runner.setFixedBatchSize(1);
  expectSameRun(runAll(runner, client, plan, samples, false), single);
  EXPECT_TRUE(sink.shown().empty());
}

TEST_F(SimWorker, AcrossTheZeroDelayQuestionResumedForced) {
  // SIMG waits for G06 in both phases, G06 for SIMG in phase 1 only: the first step goes through,
  // the second asks.
  testing::SimTestDesign d;
  Circuit& a = d.add(simModule("SIMG"));
  Circuit& b = d.add(testing::sampleModulePath(START_DIR, "G06"));
  d.connect(a, 0, b);
  d.connect(b, 0, a);
  d.connect(b, 1, d.addCell(true));
  d.probe(a);
  d.probe(b);
  const SimPlan plan = d.plan(0, 50);
  const std::vector<double> samples = testing::sineSamples(50, 11.0, 3);
  const PathRun single = runAll(runner, client, plan, samples, true);
  const PathRun batched = runAll(runner, client, plan, samples, false);
  expectSameRun(batched, single);
  // Without this check the test would also pass if the question never came up and nothing was
  // resumed.
  EXPECT_TRUE(batched.state.asked);
  // Two probes per step, so this is the first probe in step 10. It must not be zero, or the
  // equality above could be one of two idle circuits.
  EXPECT_NE(single.probes[2 * 10], 0.0);
}

TEST_F(SimWorker, StaticVariablesSurviveNoCall) {
  testing::SimTestDesign d;
  Circuit& s = d.add(simModule("SIMSTAT"));
  d.connect(s, 0, d.addCell(true));
  d.probe(s);
  const SimPlan plan = d.plan(0, 6);
  const std::vector<double> samples(6, 0.5);
  // The output has to stay at 1.0 in all six steps. A static variable that kept its value from one
  // evaluation to the next would move it, and in a batch this could happen easily, as the
  // evaluations share a loaded program.
  for (bool perEvaluation : {true, false}) {
    const PathRun run = runAll(runner, client, plan, samples, perEvaluation);
    EXPECT_EQ(run.probes, std::vector<double>(6, 1.0)) << perEvaluation;
  }
}

TEST_F(SimWorker, OneLoadCompilesEachProgramOnceAndABatchIsOneRequest) {
  testing::SimTestDesign d;
  testing::buildSampleChain(d, START_DIR);
  const SimPlan plan = d.plan(0, 1000);
  const std::vector<double> samples = testing::sineSamples(1000, 50.0, 0);
  runner.load(plan);
  // The compile count is taken after the load and again after the batch: it stays at 8, so the
  // 1000 steps compile nothing.
  EXPECT_EQ(runner.workerCompiles(), 8u);
  // The baseline is read after the load, whose own requests must not count as part of the batch.
  const int requests = runner.requestCount();
  // A fixed size equal to the step count keeps the runner from splitting the run, so one request
  // has to bring back all 1000 steps and their 4000 probe values.
  runner.setFixedBatchSize(1000);
  SimRunState state = SimRunState::start(plan);
  const SimBatchOutcome outcome = runner.run(state, samples, 1000);
  EXPECT_EQ(outcome.result.stop, SimStop::Done);
  EXPECT_EQ(outcome.result.stepsDone, 1000);
  EXPECT_EQ(outcome.probeValues.size(), 4000u);
  EXPECT_EQ(runner.requestCount(), requests + 1);
  EXPECT_EQ(runner.workerCompiles(), 8u);
}

// The worker's children, from the kernel's list.
std::vector<pid_t> childrenOf(pid_t pid) {
  const std::string id = std::to_string(pid);
  // Linux lists the children of a thread in this file, here those of the process's main thread.
  // They are sorted so that two lists can be compared directly; a process without children gives
  // an empty vector.
  std::istringstream list(
      platform::testing::readTextFile("/proc/" + id + "/task/" + id + "/children"));
  std::vector<pid_t> children{std::istream_iterator<pid_t>(list), std::istream_iterator<pid_t>()};
  std::sort(children.begin(), children.end());
  return children;
}

// A run is served by one child of the worker, which takes its load: its batches, and the programs
// it runs one at a time, make no process; the run's end ends that child.
TEST_F(SimWorker, ARunIsServedByOneChildThatEndsWithTheRun) {
  // The page is requested before the first program starts the worker. Otherwise the load could
  // replace the worker and the pid read here would be that of a process already gone.
  ASSERT_NE(runPage(), nullptr);
  ASSERT_EQ(worker.run("return 0;").code, 0u);
  const pid_t pid = worker.workerPid();

  testing::SimTestDesign d;
  testing::buildSampleChain(d, START_DIR);
  const SimPlan plan = d.plan(0, 40);
  const std::vector<double> samples = testing::sineSamples(40, 37.0, 7);
  std::vector<pid_t> serving;
  {
    // A runner of its own in an inner scope: its destruction is what ends the run, so the children
    // can be looked at after the brace while the worker is still there.
    SimRunner run{worker, client, platform::MessageOwner::none()};
    ASSERT_NE(run.load(plan).result.stop, SimStop::Failure);
    serving = childrenOf(pid);
    ASSERT_EQ(serving.size(), 1u);
    run.setFixedBatchSize(5);
    SimRunState state = SimRunState::start(plan);
    std::size_t used = 0;
    while (state.k < 20) {
      // The offset needs no factor for driven cells, because the chain has a single one: 40
      // samples for 40 steps.
      const SimBatchOutcome outcome = run.run(state, std::span(samples).subspan(used), 20);
      ASSERT_EQ(outcome.result.stop, SimStop::Done);
      used += static_cast<std::size_t>(outcome.result.samplesUsed);
      EXPECT_EQ(childrenOf(pid), serving) << "step " << state.k;
    }
    bool showEquations = false;
    PerEvaluationEvaluator evaluator(client, platform::MessageOwner::none(), showEquations);
    std::vector<double> probes(plan.probes.size());
    // Steps 20 to 22 continue from the same state, now with one call per evaluation while the run
    // is still loaded. These calls must be served by the same child.
    for (int step = 0; step < 3; ++step) {
      const SimStepsResult result =
          runSteps(plan, state, std::span(samples).subspan(used), 1, evaluator, probes);
      ASSERT_EQ(result.stop, SimStop::Done);
      used += static_cast<std::size_t>(result.samplesUsed);
      EXPECT_EQ(childrenOf(pid), serving) << "step " << state.k;
    }
  }
  // At most the child made ahead for what comes next.
  const std::vector<pid_t> after = childrenOf(pid);
  EXPECT_LE(after.size(), 1u);
  // A count of one would not show whether the old child had ended, so its pid is looked for by
  // itself.
  EXPECT_EQ(std::find(after.begin(), after.end(), serving[0]), after.end());
  EXPECT_EQ(worker.workerPid(), pid);
  EXPECT_TRUE(sink.shown().empty());
  EXPECT_TRUE(display.shown().empty());
}

TEST_F(SimHostile, ARunawayLoopIsStoppedAndItsProgramShown) {
  testing::SimTestDesign d;
  Circuit& m = d.add(simModule("SIMLOOP"));
  d.connect(m, 0, d.addCell(true));
  const SimPlan plan = d.plan(0, 5);
  const std::vector<double> samples{0.125, 0.25, 0.5, 1.0, 2.0};

  const auto started = std::chrono::steady_clock::now();
  const PathRun batched = runAll(runner, client, plan, samples, false);
  // The bound covers loading and running, and leaves one second beyond the worker's time limit.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2000));
  ASSERT_EQ(batched.last.result.stop, SimStop::Failure);
  EXPECT_EQ(batched.last.result.failure.code, code::Aborted);
  EXPECT_EQ(batched.last.result.failure.module, 0);
  // A batch hands its failure text back in the outcome and displays nothing itself, whereas the
  // single path puts the text on the display. The two texts must be equal, and VinA_0 = 0.125
  // shows that the program is that of the first step.
  EXPECT_TRUE(display.shown().empty());

  const PathRun single = runAll(runner, client, plan, samples, true);
  ASSERT_EQ(display.texts().size(), 1u);
  EXPECT_EQ(batched.last.textDisplay, display.texts()[0]);
  EXPECT_NE(batched.last.textDisplay.find("double VinA_0 = 0.125000;\n"), std::string::npos);
  EXPECT_EQ(single.last.result.stop, SimStop::Failure);
}

TEST_F(SimHostile, ACrashKeepsTheStepsBeforeIt) {
  testing::SimTestDesign d;
  d.probe(d.add(simModule("SIMCRASH")));
  const SimPlan plan = d.plan(0, 100);
  runner.load(plan);
  // All 100 steps are put into one batch, so the 37 finished ones must be recovered from a batch
  // whose child died. The output counts up from 1, so the failing program is the 38th evaluation
  // and shows Vout_1 = 37.
  runner.setFixedBatchSize(100);
  SimRunState state = SimRunState::start(plan);
  const SimBatchOutcome outcome = runner.run(state, {}, 100);
  ASSERT_EQ(outcome.result.stop, SimStop::Failure);
  EXPECT_EQ(outcome.result.failure.code, code::Fatal);
  EXPECT_EQ(outcome.result.failure.module, 0);
  EXPECT_EQ(outcome.result.stepsDone, 37);
  std::vector<double> expected;
  for (int v = 1; v <= 37; ++v) expected.push_back(v);
  EXPECT_EQ(outcome.probeValues, expected);
  EXPECT_NE(outcome.textDisplay.find("Orvanit interpreter failure - Fatal.  \n"),
            std::string::npos);
  EXPECT_NE(outcome.textDisplay.find("double Vout_1 = 37.000000;\n"), std::string::npos);
}

TEST_F(SimHostile, FailuresOfTheirOwnThenAFreshWorkerRunsOn) {
  // Code 0 marks a failure found by the simulator and not by the interpreter: then the problem
  // text is filled and there is no program to display. With other codes it is the reverse.
  struct Case {
    const char* id;
    std::uint32_t code;
    std::string problem;
  };
  const Case cases[] = {
      {"SIMSTACK", code::Fatal, ""},
      {"SIMBSS", code::OutOfMemory, ""},
      {"SIMNAN", 0,
       "During simulation of IPmodule:  SIMNAN\n\nOnly 0 out of the required 1 \nvoltage "
       "parameters were returned by the\nsimulation equations:\n\n"},
      {"SIMNOEQ", 0,
       "During simulation of IPmodule:  SIMNOEQ\n\nNo simulation equations were found.\n\nThe "
       "simulator cannot run with IPmodules that\ndo not contain simulation equations."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    testing::SimTestDesign d;
    Circuit& m = d.add(simModule(c.id));
    d.connect(m, 0, d.addCell(true));
    const PathRun run = runAll(runner, client, d.plan(0, 3), {0.5, 0.5, 0.5}, false);
    ASSERT_EQ(run.last.result.stop, SimStop::Failure);
    EXPECT_EQ(run.last.result.failure.code, c.code);
    EXPECT_EQ(run.last.problem, c.problem);
    EXPECT_EQ(run.last.textDisplay.empty(), c.code == 0);
  }
  // Each batch's programs ran in a child of the worker: the worker itself stays.
  EXPECT_EQ(worker.startCount(), 1);
  testing::SimTestDesign d;
  Circuit& g = d.add(simModule("SIMG"));
  d.connect(g, 0, d.addCell(true));
  d.probe(g);
  const std::vector<double> samples{0.1, -2.5, 1.0 / 3.0};
  const PathRun run = runAll(runner, client, d.plan(0, 3), samples, false);
  EXPECT_EQ(run.last.result.stop, SimStop::Done);
  // The module prints the negated input. The third value is -0.333333 and not -1/3, because the
  // sample goes into the program's text with six decimals.
  EXPECT_EQ(run.probes, (std::vector<double>{-0.1, 2.5, -0.333333}));
  EXPECT_EQ(worker.startCount(), 1);
  // Signal 0 sends nothing and just tests that the process exists.
  EXPECT_EQ(::kill(worker.workerPid(), 0), 0);
  int status = 0;
  // With WNOHANG a positive result would be the pid of a child of this test that has died without
  // being collected. Zero (children, none ended) and -1 (no children) are both fine.
  EXPECT_LE(::waitpid(-1, &status, WNOHANG), 0);
}

// Equations that crash the compiler itself (their nesting overflows its stack) end the child
// that compiled them for the run, never the worker: the run ends on that module's program, and
// the same worker serves the next run.
TEST_F(SimHostile, EquationsThatCrashTheCompilerEndOnlyTheRunsChild) {
  platform::testing::TempDir dir;
  std::string module = platform::testing::readTextFile(simModule("SIMG"));
  // This has to match the module file to the letter: if it is not found, replace throws for a
  // position past the end.
  const std::string equations = "printf(\"%f\", k * VinA_0);\n";
  std::string nested = "printf(\"%f\", ";
  // The parentheses are balanced, so it is the depth of 200000 and not a syntax error that stops
  // the compiler. A line break after every 200th keeps the lines short.
  for (int i = 0; i < 200000; ++i) nested += i % 200 == 199 ? "(\n" : "(";
  nested += "1.0";
  for (int i = 0; i < 200000; ++i) nested += i % 200 == 199 ? ")\n" : ")";
  nested += ");\n";
  module.replace(module.find(equations), equations.size(), nested);
  // 13 is the length of "MACROID: SIMG". The id changes along with the file name, and the failure
  // text checked below must carry the new one.
  module.replace(module.find("MACROID: SIMG"), 13, "MACROID: SIMDEEP");
  platform::testing::writeTextFile(dir.file("SIMDEEP.amm"), module);

  // The worker is started with the run page, so that no load replaces it.
  ASSERT_NE(runPage(), nullptr);
  ASSERT_EQ(worker.run("return 0;").code, 0u);
  const pid_t pid = worker.workerPid();
  testing::SimTestDesign d;
  Circuit& deep = d.add(dir.file("SIMDEEP.amm"));
  d.connect(deep, 0, d.addCell(true));
  const SimBatchOutcome load = runner.load(d.plan(0, 3));
  // The compiler crash already shows in the load's outcome, before any step is asked for.
  ASSERT_EQ(load.result.stop, SimStop::Failure);
  EXPECT_EQ(load.result.failure.code, code::Fatal);
  EXPECT_EQ(load.result.failure.module, 0);
  // rfind with start position 0 can match only at the beginning, so this checks how the text
  // starts without comparing the long nested program.
  EXPECT_EQ(load.textDisplay.rfind("Orvanit interpreter failure - Fatal.  \nEncountered while "
                                   "attempting to interpret:\n\n//SIMDEEP IPmodule code",
                                   0),
            0u);
  EXPECT_EQ(worker.workerPid(), pid);
  EXPECT_EQ(worker.startCount(), 1);
  // A single program still has a child to run in, and the next run one of its own.
  EXPECT_EQ(worker.run("return 7;").doubleValue, 7.0);
  testing::SimTestDesign chain;
  testing::buildSampleChain(chain, START_DIR);
  const PathRun run =
      runAll(runner, client, chain.plan(0, 20), testing::sineSamples(20, 37.0, 7), false);
  EXPECT_EQ(run.last.result.stop, SimStop::Done);
  // 20 steps with four probes each: the run after the crash is complete.
  EXPECT_EQ(run.probes.size(), 80u);
  EXPECT_EQ(worker.workerPid(), pid);
  EXPECT_EQ(worker.startCount(), 1);
}

TEST_F(SimHostile, AForgedPageIsACrashOfNoModule) {
  const SimPlan plan = loadLoopingModule();
  auto* page = runPage();
  ASSERT_NE(page, nullptr);
  // The write comes 300 ms after the thread starts, while the module is looping and well before
  // the one-second limit. The plan has just module 0, so 99 cannot be a valid index; the failure
  // must then name no module (-1) instead of using 99 to look one up.
  std::thread forger([page] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Written through volatile so that the store into the shared memory is really made.
    reinterpret_cast<volatile std::int64_t&>(page->module) = 99;
  });
  SimRunState state = SimRunState::start(plan);
  const std::vector<double> samples{1.0, 1.0, 1.0};
  const SimBatchOutcome outcome = runner.run(state, samples, 3);
  // Joined before the first ASSERT: leaving the test with a joinable thread would terminate the
  // whole process.
  forger.join();
  ASSERT_EQ(outcome.result.stop, SimStop::Failure);
  EXPECT_EQ(outcome.result.failure.module, -1);
  EXPECT_EQ(outcome.result.failure.code, code::Aborted);
  EXPECT_EQ(outcome.textDisplay, interpreterFailureText(code::Aborted, "", ""));
  EXPECT_TRUE(outcome.probeValues.empty());
}

// Batches of slow evaluations pause inside their budget, between two modules of one pass, and
// go on there: the run ends as with one call per evaluation.
TEST_F(SimWorker, SlowModulesRunInPausedBatchesBitForBit) {
  testing::SimTestDesign d;
  Circuit& a = d.add(simModule("SIMSLOW"));
  Circuit& b = d.add(simModule("SIMSLOW"));
  d.connect(a, 0, d.addCell(true));
  d.connect(b, 0, a);
  d.probe(b);
  const SimPlan plan = d.plan(0, 12);
  const std::vector<double> samples = testing::sineSamples(12, 5.0, 1);
  const PathRun single = runAll(runner, client, plan, samples, true);
  runner.setFixedBatchSize(12);
  // Read after the single run, so that the difference below belongs to the batched run and its
  // load. The batch size covers all 12 steps, so more than two requests means that the batch was
  // paused and continued.
  const int requests = runner.requestCount();
  const PathRun batched = runAll(runner, client, plan, samples, false);
  expectSameRun(batched, single);
  EXPECT_GT(runner.requestCount() - requests, 2);
  EXPECT_TRUE(sink.shown().empty());
  EXPECT_TRUE(display.shown().empty());
}

// The run page is shared memory the programs can write: the counter on it moving does not keep
// a looping module's batch alive past its ceiling.
TEST_F(SimHostile, ABumpedRunPageDoesNotExtendTheBatch) {
  const SimPlan plan = loadLoopingModule();
  auto* page = runPage();
  ASSERT_NE(page, nullptr);
  std::atomic<bool> bumping{true};
  std::thread bumper([page, &bumping] {
    // The thread has its own end after five seconds, so the test finishes even if the runner were
    // kept waiting by the moving counter.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (bumping && std::chrono::steady_clock::now() < until) {
      auto& counter = reinterpret_cast<volatile std::uint64_t&>(page->evaluations);
      counter = counter + 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  SimRunState state = SimRunState::start(plan);
  const auto started = std::chrono::steady_clock::now();
  const SimBatchOutcome outcome = runner.run(state, std::vector<double>{1.0, 1.0, 1.0}, 3);
  // The time is taken before the join, which can add the thread's last sleep. The flag has to be
  // cleared first, or the join would last until the five seconds are over.
  const auto took = std::chrono::steady_clock::now() - started;
  bumping = false;
  bumper.join();
  EXPECT_LT(took, std::chrono::milliseconds(2500));
  ASSERT_EQ(outcome.result.stop, SimStop::Failure);
  EXPECT_EQ(outcome.result.failure.code, code::Aborted);
}

// Esc while a batch runs: the batch is given up within a slice, its steps not taken, and the
// next run starts afresh.
TEST_F(SimHostile, CancelEndsARunningBatchAtOnce) {
  const SimPlan plan = loadLoopingModule();
  // The clock starts after the load, so the 200 ms lie within the run itself.
  const auto started = std::chrono::steady_clock::now();
  runner.setCancelCheck(
      [&] { return std::chrono::steady_clock::now() - started > std::chrono::milliseconds(200); });
  SimRunState state = SimRunState::start(plan);
  const SimRunState before = state;
  const SimBatchOutcome outcome = runner.run(state, std::vector<double>{1.0, 1.0, 1.0}, 3);
  // The bound is below the one-second time limit, so it must have been the cancel check that ended
  // the batch.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
  // A cancelled batch reports Done and no failure. What tells it from a finished one is that no
  // steps were done and no samples used, so the caller must look at the counts.
  EXPECT_EQ(outcome.result.stop, SimStop::Done);
  EXPECT_EQ(outcome.result.stepsDone, 0);
  EXPECT_EQ(outcome.result.samplesUsed, 0);
  EXPECT_TRUE(state == before);
  EXPECT_TRUE(display.shown().empty());
  EXPECT_TRUE(sink.shown().empty());

  // The check would stay true from now on. Left in place, it would cancel the next batches too,
  // and runAll would loop without end on outcomes that are Done with no step.
  runner.setCancelCheck({});
  testing::SimTestDesign g;
  Circuit& gain = g.add(simModule("SIMG"));
  g.connect(gain, 0, g.addCell(true));
  g.probe(gain);
  const PathRun run = runAll(runner, client, g.plan(0, 2), {0.5, 0.25}, false);
  EXPECT_EQ(run.last.result.stop, SimStop::Done);
  EXPECT_EQ(run.probes, (std::vector<double>{-0.5, -0.25}));
}

}  // namespace
}  // namespace quor
