// The simulation's batched runs against one interpreter call per evaluation, on a chain of eight
// sample-library modules fed by a sine generator, every module due at every step. Prints the
// figures; the last line is the one to quote.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <span>
#include <thread>
#include <vector>

#include "platform/InterpreterWorker.h"
#include "quor/sim/PerEvaluationEvaluator.h"
#include "quor/sim/SimRunner.h"
#include "quor/sim/WorkerInterpreterClient.h"
#include "quor/sim/testing/SimTestDesign.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t Steps = 10'000;
constexpr std::int64_t PerEvaluationSteps = 200;
constexpr int Repeats = 5;
constexpr std::chrono::milliseconds Gap{100};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main() {
  using namespace quor;
  testing::SimTestDesign design;
  testing::buildSampleChain(design, START_DIR);
  const SimPlan plan = design.plan(0, Steps);
  const std::vector<double> samples = testing::sineSamples(Steps, 40.0, 0);
  const double evaluations = static_cast<double>(Steps * plan.modules.size());

  platform::InterpreterWorker worker;
  WorkerInterpreterClient client(worker, platform::MessageOwner::none());

  std::vector<double> times;
  for (int r = 0; r < Repeats; ++r) {
    // Runs start a moment apart, as a user starts them, and each has a runner of its own, as the
    // designer makes one: its end ends the run in the worker, whose child for the next run is
    // made and warms itself meanwhile.
    std::this_thread::sleep_for(Gap);
    SimRunner runner(worker, client, platform::MessageOwner::none());
    SimRunState state = SimRunState::start(plan);
    std::size_t used = 0;
    int batches = 0;
    const Clock::time_point started = Clock::now();
    runner.load(plan);
    while (state.k < plan.startIndex + plan.stepCount) {
      const SimBatchOutcome outcome = runner.run(state, std::span(samples).subspan(used), Steps);
      used += static_cast<std::size_t>(outcome.result.samplesUsed);
      ++batches;
      if (outcome.result.stop != SimStop::Done) {
        std::fprintf(stderr, "sim_batch: the run stopped at step %lld\n",
                     static_cast<long long>(state.k));
        return 1;
      }
    }
    times.push_back(seconds(Clock::now() - started));
    std::printf("batched run %d: %.3f ms in %d batches\n", r + 1, times.back() * 1e3, batches);
  }
  std::sort(times.begin(), times.end());
  const double perEvaluationUs = times[Repeats / 2] / evaluations * 1e6;

  // One call per evaluation, as in a run that shows each program: the run's plan is loaded.
  SimRunner runner(worker, client, platform::MessageOwner::none());
  runner.load(plan);
  SimRunState state = SimRunState::start(plan);
  bool showEquations = false;
  PerEvaluationEvaluator evaluator(client, platform::MessageOwner::none(), showEquations);
  std::vector<double> probes(static_cast<std::size_t>(PerEvaluationSteps) * plan.probes.size());
  const Clock::time_point started = Clock::now();
  const SimStepsResult result =
      runSteps(plan, state, samples, PerEvaluationSteps, evaluator, probes);
  const double perCall = seconds(Clock::now() - started);
  if (result.stop != SimStop::Done) {
    std::fprintf(stderr, "sim_batch: the per-evaluation run stopped\n");
    return 1;
  }
  const double compilePerCallUs =
      perCall / static_cast<double>(PerEvaluationSteps * plan.modules.size()) * 1e6;

  std::printf(
      "sim_batch: per_evaluation_us=%.4f compile_per_call_us=%.2f ratio=%.1f "
      "evaluations=%.0f\n",
      perEvaluationUs, compilePerCallUs, compilePerCallUs / perEvaluationUs, evaluations);
  return 0;
}
