// The step rules on scripted plans with a fake evaluator: when modules are due, the order of
// evaluation, latching, the zero-delay question and the failures in their order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeSimEvaluator.h"
#include "quor/sim/engine/SimEngine.h"
#include "quor/sim/testing/SimTestDesign.h"
#include "simTestModules.h"

namespace quor {
namespace {

using testing::FakeSimEvaluator;

// Drives the simulation's step loop on small plans, with an evaluator that answers from a function
// instead of running equations. Most plans come from a SimTestDesign; a few are filled in by hand.
// SimRunState::start gives the state that runSteps advances, and run collects the result with the
// probe values in a StepsRun. The same state can be passed in again to resume, which the tests of
// questions and pauses rely on. The evaluator's record of modules shows the order of evaluation.
struct StepsRun {
  SimStepsResult result;
  std::vector<double> probes;
};

StepsRun run(const SimPlan& plan, SimRunState& state, SimEvaluator& evaluator, std::int64_t steps,
             std::vector<double> samples = {}) {
  StepsRun r;
  // runSteps writes into a buffer sized beforehand: one row a step, one value a probe. It is cut
  // to stepsDone afterwards, so a run that stops early does not hand on rows of zeros it never
  // reached.
  r.probes.resize(static_cast<std::size_t>(steps) * plan.probes.size());
  r.result = runSteps(plan, state, samples, steps, evaluator, r.probes);
  r.probes.resize(static_cast<std::size_t>(r.result.stepsDone) * plan.probes.size());
  return r;
}

TEST(SimEngine, DueOnClockEdgesOrEveryStep) {
  for (const char* id : {"SIMCNT", "SIMMIN"}) {
    SCOPED_TRACE(id);
    testing::SimTestDesign d;
    d.setDividers(14);
    d.probe(d.add(simModule(id)));
    const SimPlan plan = d.plan(0, 140);
    SimRunState state = SimRunState::start(plan);
    FakeSimEvaluator evaluator(testing::testModuleAnswer);
    // 1000 steps are asked for, but the plan has 140 and the run ends there with Done.
    const StepsRun r = run(plan, state, evaluator, 1000);
    EXPECT_EQ(r.result.stop, SimStop::Done);
    ASSERT_EQ(r.probes.size(), 140u);
    for (int k = 0; k < 140; ++k) {
      // With a divider of 14, SIMCNT is evaluated at steps 0, 14, 28 and so on: steps 0 to 13 read
      // 1, step 14 reads 2. SIMMIN goes up at every step.
      const double expected = std::string(id) == "SIMMIN" ? k + 1 : k / 14 + 1;
      ASSERT_EQ(r.probes[static_cast<std::size_t>(k)], expected) << k;
    }
    EXPECT_EQ(state.k, 140);
  }
}

TEST(SimEngine, LatchedInputListedBeforeItsSourceLagsOneStep) {
  testing::SimTestDesign d;
  Circuit& latch = d.add(simModule("SIMLAT"));
  Circuit& source = d.add(simModule("SIMMIN"));
  d.connect(latch, 0, source);
  d.probe(latch);
  d.probe(source);
  const SimPlan plan = d.plan(0, 3);
  SimRunState state = SimRunState::start(plan);
  FakeSimEvaluator evaluator(testing::testModuleAnswer);
  // The values alternate between latch and source: (0, 1), (1, 2), (2, 3). The latch shows what
  // its source had one step earlier.
  EXPECT_EQ(run(plan, state, evaluator, 3).probes, (std::vector<double>{0, 1, 1, 2, 2, 3}));
}

TEST(SimEngine, ZeroDelayLoopAsksOnceAndRunsForcedAfterwards) {
  testing::SimTestDesign d;
  Circuit& a = d.add(simModule("SIMG"));
  Circuit& b = d.add(simModule("SIMG"));
  // Each module now waits for the other, so neither can go first and the step cannot be ordered.
  d.connect(a, 0, b);
  d.connect(b, 0, a);
  d.probe(a);
  const SimPlan plan = d.plan(0, 10);
  SimRunState state = SimRunState::start(plan);
  FakeSimEvaluator evaluator(testing::testModuleAnswer);
  StepsRun r = run(plan, state, evaluator, 10);
  EXPECT_EQ(r.result.stop, SimStop::Question);
  // The question comes up inside the first step: its samples are already taken, but the step is
  // not counted and no module has been evaluated.
  EXPECT_EQ(r.result.stepsDone, 0);
  EXPECT_EQ(r.result.samplesUsed, 1);
  EXPECT_TRUE(state.inPasses);
  EXPECT_TRUE(evaluator.texts.empty());

  // This is the answer "go on", given in the state itself. The state must be the one that stopped,
  // since inPasses tells the next call to take up the open step.
  state.asked = state.forced = true;
  r = run(plan, state, evaluator, 10);
  EXPECT_EQ(r.result.stop, SimStop::Done);
  EXPECT_EQ(r.result.stepsDone, 10);
  EXPECT_EQ(r.result.samplesUsed, 9);  // the resumed step took its samples before
  // Two modules over ten steps: the question is not asked again, and the forced order is the order
  // of listing.
  EXPECT_EQ(evaluator.modules.size(), 20u);
  EXPECT_EQ(evaluator.modules[0], 0);
  EXPECT_EQ(evaluator.modules[1], 1);

  // The answer belongs to the run, not to the plan, so a new state is asked again.
  SimRunState fresh = SimRunState::start(plan);
  EXPECT_EQ(run(plan, fresh, evaluator, 10).result.stop, SimStop::Question);
}

// Pauses before every n-th evaluation, never before the first of a call.
class PausingEvaluator : public FakeSimEvaluator {
 public:
  explicit PausingEvaluator(int every)
      : FakeSimEvaluator(testing::testModuleAnswer), every_(every) {}
  bool pauseBefore(const SimEvaluationContext&) override {
    // The order of the two tests matters: right after a pause asked_ is not counted up, and one
    // evaluation is sure to run. Otherwise every = 1 would pause before the same module for ever.
    // With 1, the first evaluation passes, the second is held back, and the next call starts with
    // it.
    if (sinceCall_ == 0 || ++asked_ % every_ != 0) return false;
    sinceCall_ = 0;
    return true;
  }
  std::uint32_t evaluate(const SimEvaluationContext& context, const SimModulePlan& module,
                         const SimDataLines& data, std::string& result,
                         std::string& diagnostic) override {
    // Counts the evaluations since the last pause, which is what pauseBefore looks at.
    ++sinceCall_;
    return FakeSimEvaluator::evaluate(context, module, data, result, diagnostic);
  }

 private:
  int every_;
  int asked_ = 0;
  int sinceCall_ = 0;
};

TEST(SimEngine, APausedPassGoesOnAsIfItHadNotStopped) {
  // SIMLAT waits for SIMMIN listed after it, SIMG reads SIMLAT: passes with waiting modules.
  testing::SimTestDesign d;
  Circuit& latch = d.add(simModule("SIMLAT"));
  Circuit& source = d.add(simModule("SIMMIN"));
  Circuit& gain = d.add(simModule("SIMG"));
  d.connect(latch, 0, source);
  d.connect(gain, 0, latch);
  d.probe(latch);
  d.probe(gain);
  const SimPlan plan = d.plan(0, 8);

  SimRunState whole = SimRunState::start(plan);
  FakeSimEvaluator evaluator(testing::testModuleAnswer);
  const StepsRun expected = run(plan, whole, evaluator, 8);
  ASSERT_EQ(expected.result.stop, SimStop::Done);
  for (int every : {1, 2, 3}) {
    SCOPED_TRACE(every);
    SimRunState state = SimRunState::start(plan);
    PausingEvaluator pausing(every);
    std::vector<double> probes;
    int calls = 0;
    // The limit on calls turns a run that makes no progress into a failed comparison instead of an
    // endless loop.
    while (state.k < plan.startIndex + plan.stepCount && calls < 100) {
      // Asks for the steps still open. This works with k alone because the plan starts at step 0.
      const StepsRun r = run(plan, state, pausing, 8 - static_cast<int>(state.k));
      // A pause is reported as Done too, so the caller learns from state.k, not from the stop
      // reason, whether the run is complete.
      ASSERT_EQ(r.result.stop, SimStop::Done);
      probes.insert(probes.end(), r.probes.begin(), r.probes.end());
      ++calls;
    }
    EXPECT_GT(calls, 1);
    // Equal lists mean that no module was evaluated twice or left out around a pause, and that the
    // order stayed the same.
    EXPECT_EQ(pausing.modules, evaluator.modules);
    EXPECT_EQ(probes, expected.probes);
    EXPECT_TRUE(state == whole);
  }
}

TEST(SimEngine, AModuleNotDueNeverHoldsAnInputBack) {
  // The consumer is listed first and due at every step; its source only every fourth step. A run
  // starting at step 3 meets the source not yet evaluated in this run.
  SimPlan plan;
  SimModulePlan consumer;
  consumer.moduleId = "SIMG";
  consumer.equations = "x";
  consumer.divider = 1;
  consumer.inputCount = 1;
  consumer.inputs[0].sourceModule = 1;
  consumer.inputs[0].directInput = 1;
  // Dependent in both phases, so this input would have to wait for its source whenever the source
  // is due.
  consumer.inputs[0].phaseDependence = {1, 1};
  // The copy takes over the consumer's input, so its source is then replaced: module -1 means
  // none, and the value comes from cell 0.
  SimModulePlan source = consumer;
  source.divider = 4;
  source.inputs[0].sourceModule = -1;
  source.inputs[0].sourceCell = 0;
  plan.modules = {consumer, source};
  plan.cellCount = 1;
  // 3 is no multiple of 4, so the source is not due at the first step. If the consumer waited for
  // it there, the step could never finish.
  plan.startIndex = 3;
  plan.stepCount = 8;
  SimRunState state = SimRunState::start(plan);
  FakeSimEvaluator evaluator(testing::testModuleAnswer);
  const StepsRun r = run(plan, state, evaluator, 8);
  EXPECT_EQ(r.result.stop, SimStop::Done);
  EXPECT_EQ(r.result.stepsDone, 8);
  // Step 3: the consumer alone; step 4: the source first, then the consumer.
  EXPECT_EQ(evaluator.modules[0], 0);
  EXPECT_EQ(evaluator.modules[1], 1);
  EXPECT_EQ(evaluator.modules[2], 0);
}

TEST(SimEngine, FailuresInTheirOrder) {
  {
    SCOPED_TRACE("empty equations at the run's first step");
    testing::SimTestDesign d;
    Circuit& m = d.add(simModule("SIMNOEQ"));
    // The input gets a cell as its source, so the failure comes from the empty equations and not
    // from an open contact.
    d.connect(m, 0, d.addCell(false));
    const SimPlan plan = d.plan(0, 5);
    SimRunState state = SimRunState::start(plan);
    FakeSimEvaluator evaluator(testing::testModuleAnswer);
    const StepsRun r = run(plan, state, evaluator, 5);
    ASSERT_EQ(r.result.stop, SimStop::Failure);
    EXPECT_EQ(r.result.failure.problem,
              "During simulation of IPmodule:  SIMNOEQ\n\nNo simulation equations were found.\n\n"
              "The simulator cannot run with IPmodules that\ndo not contain simulation "
              "equations.");
    // The engine finds this by itself, before the evaluator is called.
    EXPECT_TRUE(evaluator.texts.empty());
  }
  {
    SCOPED_TRACE("empty equations first met later: the interpreter's own error, no box");
    testing::SimTestDesign d;
    d.setDividers(4);
    Circuit& m = d.add(simModule("SIMNOEQ"));
    d.connect(m, 0, d.addCell(false));
    const SimPlan plan = d.plan(1, 8);
    SimRunState state = SimRunState::start(plan);
    FakeSimEvaluator evaluator([](const SimModulePlan&, const SimDataLines&) {
      return FakeSimEvaluator::Answer{0x80080011, ""};
    });
    const StepsRun r = run(plan, state, evaluator, 8);
    ASSERT_EQ(r.result.stop, SimStop::Failure);
    // The run starts at step 1 and the divider is 4, so the module is first due at step 4; steps
    // 1, 2 and 3 are done by then.
    EXPECT_EQ(r.result.stepsDone, 3);
    // The problem text stays empty here and the evaluator's code is passed on with the module's
    // index.
    EXPECT_EQ(r.result.failure.problem, "");
    EXPECT_EQ(r.result.failure.code, 0x80080011u);
    EXPECT_EQ(r.result.failure.module, 0);
  }
  {
    SCOPED_TRACE("an input without a source");
    testing::SimTestDesign d;
    d.add(simModule("SIMG"));
    const SimPlan plan = d.plan(0, 1);
    SimRunState state = SimRunState::start(plan);
    FakeSimEvaluator evaluator(testing::testModuleAnswer);
    const StepsRun r = run(plan, state, evaluator, 1);
    ASSERT_EQ(r.result.stop, SimStop::Failure);
    EXPECT_EQ(r.result.failure.problem,
              "One of the input contacts of IPmodule SIMG\nis not connected to a signal source.");
  }
  {
    SCOPED_TRACE("a result \"ERROR\": shown by the evaluator already");
    testing::SimTestDesign d;
    d.add(simModule("SIMCNT"));
    const SimPlan plan = d.plan(0, 1);
    SimRunState state = SimRunState::start(plan);
    FakeSimEvaluator evaluator([](const SimModulePlan&, const SimDataLines&) {
      return FakeSimEvaluator::Answer{0, "ERROR"};
    });
    const StepsRun r = run(plan, state, evaluator, 1);
    ASSERT_EQ(r.result.stop, SimStop::Failure);
    EXPECT_EQ(r.result.failure.problem, "");
    // The code is 0 although the run failed, so a caller must go by the stop reason and not by the
    // code.
    EXPECT_EQ(r.result.failure.code, 0u);
  }
}

TEST(SimEngine, InputsReadyOverPhaseAndDependences) {
  // [simPhase][entry 0][entry 1] -> ready while the source is not yet evaluated.
  struct Case {
    int simPhase;
    std::array<std::int32_t, 2> dependence;
    bool ready;
  };
  const Case cases[] = {
      {0, {0, 0}, true}, {0, {1, 0}, false}, {0, {0, 1}, true},  {0, {1, 1}, false},
      {1, {0, 0}, true}, {1, {1, 0}, true},  {1, {0, 1}, false}, {1, {1, 1}, false},
  };
  // The phase picks the entry that counts: in phase 0 {0, 1} is ready because entry 0 is 0, while
  // in phase 1 the same pair has to wait.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.simPhase << " " << c.dependence[0] << c.dependence[1]);
    SimPlan plan;
    SimModulePlan source;
    SimModulePlan m;
    m.inputCount = 1;
    m.inputs[0].sourceModule = 0;
    m.inputs[0].phaseDependence = c.dependence;
    plan.modules = {source, m};
    SimRunState state = SimRunState::start(plan);
    // Evaluated is set by hand, so inputsReady is tested on its own without running a step.
    state.modules[0].evaluated = 0;
    state.modules[1].simPhase = c.simPhase;
    EXPECT_EQ(inputsReady(plan, state, 1), c.ready);
    state.modules[0].evaluated = 1;
    // Once the source has been evaluated, the phase and the dependences no longer matter.
    EXPECT_TRUE(inputsReady(plan, state, 1));
  }
}

}  // namespace
}  // namespace quor
