/*
 * Sends a run's plan to the interpreter worker, then trades batches of steps with it: run() sends
 * the current state and samples, and takes the new state from the reply and the probe values from
 * the shared page. In batch mode the caller's state changes only after a reply has passed its
 * checks. Start counts tell whether the worker that got the plan is still the one running; if not,
 * run() loads again. load() must come before run(), as step limits and reply decoding use the
 * stored plan.
 */
#include "quor/sim/SimRunner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "quor/sim/PerEvaluationEvaluator.h"
#include "quor/sim/engine/simCodec.h"
#include "quor/sim/engine/simText.h"
#include "quor/sim/interpreterErrorText.h"

namespace quor {
namespace {

namespace code = platform::interpreterCode;
using Clock = std::chrono::steady_clock;

const simCodec::RunPageHeader* pageHeader(platform::InterpreterWorker& worker) {
  return static_cast<const simCodec::RunPageHeader*>(worker.sharedPage(simCodec::RunPageSize));
}

}  // namespace

SimRunner::SimRunner(platform::InterpreterWorker& worker, InterpreterClient& client,
                     platform::MessageOwner owner)
    : worker_(&worker), client_(&client), owner_(owner) {}

SimRunner::~SimRunner() {
  // Only the worker that was given the plan holds anything of the run; none is started for this.
  if (sentTo_ > 0 && worker_->workerPid() > 0 && worker_->startCount() == sentTo_) {
    worker_->request(simCodec::SimEnd, {});
  }
}

SimBatchOutcome SimRunner::load(const SimPlan& plan) {
  plan_ = plan;
  // The id goes out with the plan and each batch, and crashed() hands it to readPageEvaluation, so
  // that a page left by an earlier run can be told apart.
  ++runId_;
  loaded_ = false;
  batchSize_ = FirstBatch;
  fastestBatch_ = std::numeric_limits<double>::infinity();
  SimBatchOutcome outcome;
  sendLoad(outcome);
  return outcome;
}

std::int64_t SimRunner::nextBatchSize() const {
  const std::int64_t size = fixedBatch_ > 0 ? fixedBatch_ : batchSize_;
  // Even a fixed size is capped here, because a batch's probe values have to fit the shared page.
  return std::min(size, simCodec::pageStepCapacity(plan_));
}

bool SimRunner::sendLoad(SimBatchOutcome& outcome) {
  loaded_ = false;
  if (pageHeader(*worker_) == nullptr) {
    crashed(code::OutOfMemory, 0, outcome);
    return false;
  }
  ++requests_;
  const platform::InterpreterWorker::Response response =
      worker_->request(simCodec::SimLoad, simCodec::encodePlan(runId_, plan_));
  // Noted before the reply is judged, so that the destructor sends SimEnd after a failed load too,
  // if that same worker still runs.
  sentTo_ = worker_->startCount();
  if (!response.created) {
    showInterpreterCreationError(owner_, response.workerPath, response.reason);
    outcome.result.stop = SimStop::Failure;
    return false;
  }
  std::uint64_t compiles = 0;
  std::optional<std::uint32_t> loadCode;
  if (response.code == 0 && response.kind == simCodec::SimReply) {
    loadCode = simCodec::decodeLoadReply(response.payload, compiles);
  }
  if (!loadCode || *loadCode != 0) {
    // A reply that arrived but can't be decoded, or that carries a load code, ends the worker and
    // counts as Fatal; a code from the request itself is passed on as it is.
    if (response.code == 0) worker_->endWorker();
    crashed(response.code != 0 ? response.code : code::Fatal, 0, outcome);
    return false;
  }
  compiles_ = compiles;
  loaded_ = true;
  loadedStarts_ = worker_->startCount();
  return true;
}

// Takes at most one step and changes the caller's state directly. The worker need not hear of it,
// since each batch carries the state; once the flag is cleared, the next run() goes back to
// batches.
SimBatchOutcome SimRunner::runPerEvaluation(SimRunState& state, std::span<const double> samples) {
  SimBatchOutcome outcome;
  PerEvaluationEvaluator evaluator(*client_, owner_, showEquations_);
  outcome.probeValues.resize(plan_.probes.size());
  outcome.result = runSteps(plan_, state, samples, 1, evaluator, outcome.probeValues);
  outcome.probeValues.resize(static_cast<std::size_t>(outcome.result.stepsDone) *
                             plan_.probes.size());
  // The client has shown its own errors.
  if (outcome.result.stop == SimStop::Failure) outcome.problem = outcome.result.failure.problem;
  return outcome;
}

void SimRunner::describeFailure(SimBatchOutcome& outcome) const {
  const SimFailure& failure = outcome.result.failure;
  // A problem text wins over a code. A code is described only when a module is named, because the
  // program text is rebuilt from that module's plan.
  if (!failure.problem.empty()) {
    outcome.problem = failure.problem;
  } else if (failure.code != 0 && failure.module >= 0) {
    const SimModulePlan& module = plan_.modules[static_cast<std::size_t>(failure.module)];
    outcome.textDisplay =
        interpreterFailureText(failure.code, programText(module, failure.data), failure.diagnostic);
  }
}

bool SimRunner::copyProbes(std::int64_t steps, SimBatchOutcome& outcome) const {
  const auto* page = reinterpret_cast<const char*>(pageHeader(*worker_));
  const auto* values = reinterpret_cast<const double*>(page + simCodec::RunPageProbeOffset);
  // 10 steps with 3 probes read 30 doubles, so steps must lie within the page's capacity. A NaN or
  // an infinity among them makes the copy fail.
  const std::size_t count = static_cast<std::size_t>(steps) * plan_.probes.size();
  outcome.probeValues.assign(values, values + count);
  return std::all_of(outcome.probeValues.begin(), outcome.probeValues.end(),
                     [](double v) { return std::isfinite(v); });
}

void SimRunner::crashed(std::uint32_t failureCode, std::int64_t steps, SimBatchOutcome& outcome) {
  outcome.result = SimStepsResult{};
  outcome.result.stop = SimStop::Failure;
  SimFailure& failure = outcome.result.failure;
  failure.code = failureCode;
  const simCodec::RunPageHeader* header = pageHeader(*worker_);
  std::optional<simCodec::PageEvaluation> evaluation;
  // Which page entry counts depends on the call: with steps, the current batch; with 0 steps
  // before a load has succeeded, batch 0; with 0 steps after it, none, which leads to the general
  // text below.
  if (header != nullptr && steps > 0) {
    evaluation = simCodec::readPageEvaluation(*header, plan_, runId_, batchId_);
  } else if (header != nullptr && !loaded_) {
    // A load that crashed names the module being compiled, as batch 0, with no data.
    evaluation = simCodec::readPageEvaluation(*header, plan_, runId_, 0);
  }
  // The count is compared with the batch before copyProbes uses it as a length.
  if (evaluation && evaluation->stepsDone <= steps && copyProbes(evaluation->stepsDone, outcome)) {
    failure.module = evaluation->module;
    failure.data = evaluation->data;
    outcome.result.stepsDone = evaluation->stepsDone;
    // Includes the samples of the step under way: a batch of 64 that crashed after 10 steps used
    // 11, while one with all 64 done stays at 64.
    outcome.result.samplesUsed = std::min(steps, evaluation->stepsDone + 1);
    describeFailure(outcome);
    return;
  }
  // A page that names nothing of this run: a crash of no module in particular.
  outcome.probeValues.clear();
  failure.module = -1;
  outcome.textDisplay = interpreterFailureText(failureCode, "", "");
}

SimBatchOutcome SimRunner::run(SimRunState& state, std::span<const double> samples,
                               std::int64_t maxSteps) {
  if (showEquations_) return runPerEvaluation(state, samples);
  SimBatchOutcome outcome;
  if ((!loaded_ || worker_->startCount() != loadedStarts_) && !sendLoad(outcome)) return outcome;

  const std::int64_t left = plan_.startIndex + plan_.stepCount - state.k;
  const std::size_t driven = plan_.drivenCells.size();
  std::int64_t steps = std::min({maxSteps, nextBatchSize(), std::max<std::int64_t>(left, 0)});
  if (driven > 0) {
    // A step already under way needs no new samples: with 2 driven cells, 12 samples allow 6
    // steps, or 7 when inPasses is set.
    steps = std::min(steps,
                     static_cast<std::int64_t>(samples.size() / driven) + (state.inPasses ? 1 : 0));
  }
  if (steps <= 0) return outcome;

  simCodec::SimBatch batch;
  batch.runId = runId_;
  // Counted up first, so batches begin at 1 and don't share the 0 that stands for a load.
  batch.batchId = ++batchId_;
  batch.state = state;
  batch.steps = steps;
  const std::size_t sampleCount =
      std::min(samples.size(), static_cast<std::size_t>(steps) * driven);
  batch.samples.assign(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(sampleCount));
  const std::string payload = simCodec::encodeBatch(batch);

  // The worker pauses a batch after its budget, so a batch takes one evaluation's time limit and
  // a little more; what the run page says is never taken as progress.
  const std::chrono::milliseconds ceiling =
      worker_->timeLimit() + simCodec::BatchBudget + simCodec::BatchMargin;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Restarted for each attempt, so that a reload isn't counted as batch time.
    const Clock::time_point started = Clock::now();
    ++requests_;
    const platform::InterpreterWorker::Response response =
        worker_->request(simCodec::SimRun, payload, ceiling, cancel_);
    const auto elapsed = Clock::now() - started;
    if (!response.created) {
      showInterpreterCreationError(owner_, response.workerPath, response.reason);
      outcome.result.stop = SimStop::Failure;
      return outcome;
    }
    // Given up by the user: the batch's steps are not taken, and the caller ends the run.
    if (response.cancelled) return outcome;
    if (response.code != 0) {
      crashed(response.code, steps, outcome);
      return outcome;
    }
    std::optional<simCodec::SimBatchReply> reply;
    if (response.kind == simCodec::SimReply) {
      reply = simCodec::decodeBatchReply(response.payload, plan_, steps);
    }
    if (reply && reply->loadCode != 0 && attempt == 0) {
      // The worker no longer holds this run's programs: load them again and retry.
      if (!sendLoad(outcome)) return outcome;
      continue;
    }
    // A second refusal after a fresh load ends up here as well, so there is at most one retry.
    if (!reply || reply->loadCode != 0 || !copyProbes(reply->result.stepsDone, outcome)) {
      worker_->endWorker();
      crashed(code::Fatal, 0, outcome);
      return outcome;
    }
    compiles_ = reply->compiles;
    outcome.result = reply->result;
    state = std::move(reply->state);
    describeFailure(outcome);
    const double seconds = std::chrono::duration<double>(elapsed).count();
    // A batch costs its round trip through the worker to the run's child besides its work: where
    // that costs more than the aimed work, batches aim at a few times it instead of shrinking to
    // single steps.
    fastestBatch_ = std::min(fastestBatch_, seconds);
    if (outcome.result.stepsDone > 0 && seconds > 0.0) {
      const double aim =
          std::max(std::chrono::duration<double>(BatchWork).count(), OverheadShare * fastestBatch_);
      // If a first batch of 64 steps takes 5 ms, the aim is the larger of 10 ms and 4 x 5 ms, so
      // the next is about 256 steps; if those take 40 ms, the aim stays at 20 ms and the size
      // drops to about 128.
      const double size = static_cast<double>(outcome.result.stepsDone) * aim / seconds;
      batchSize_ = std::clamp<std::int64_t>(static_cast<std::int64_t>(size), 1,
                                            simCodec::pageStepCapacity(plan_));
    }
    return outcome;
  }
  return outcome;
}

}  // namespace quor
