#pragma once
// Runs a simulation's steps in the interpreter worker, in batches: the worker compiles every
// module's program once per load and answers a whole batch of steps in one reply, its probe
// values in the run page. A step started while showEquations is set runs one interpreter call
// per evaluation instead, so that each program can be shown first.

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "platform/InterpreterWorker.h"
#include "platform/messages.h"
#include "quor/model/canvas/InterpreterClient.h"
#include "quor/sim/engine/SimEngine.h"
#include "quor/sim/engine/SimPlan.h"

namespace quor {

struct SimBatchOutcome {
  SimStepsResult result;
  // One value per probe link for each step done.
  std::vector<double> probeValues;
  // What the chip model shows of a failure: a "Problem" box, or a Text Display text (neither when
  // it was shown already).
  std::string problem;
  std::string textDisplay;
};

class SimRunner {
 public:
  // The first batch's size; later ones aim at this much work.
  static constexpr std::int64_t FirstBatch = 64;
  static constexpr std::chrono::milliseconds BatchWork{10};
  // A batch aims at no less than this many times the shortest batch of the run took.
  static constexpr double OverheadShare = 4.0;

  // The worker runs batches; the client, whose boxes belong to owner, runs single evaluations.
  SimRunner(platform::InterpreterWorker& worker, InterpreterClient& client,
            platform::MessageOwner owner);
  // Tells the worker that the run is over, so that it ends what it held of it.
  ~SimRunner();
  SimRunner(const SimRunner&) = delete;
  SimRunner& operator=(const SimRunner&) = delete;

  // Gives the worker the plan of a new run. A failure (its box shown already, or its text for
  // the chip model to show) comes back with stop Failure, and the run ends there.
  SimBatchOutcome load(const SimPlan& plan);
  // Runs one batch from state.k: at most maxSteps steps, with the generator samples of each step
  // to start (per step, per driven cell). Samples past result.samplesUsed were not taken.
  SimBatchOutcome run(SimRunState& state, std::span<const double> samples, std::int64_t maxSteps);

  // How many steps the next batch takes at most.
  std::int64_t nextBatchSize() const;
  // A fixed batch size (tests); 0 sizes batches by their time again.
  void setFixedBatchSize(std::int64_t steps) { fixedBatch_ = steps; }
  bool& showEquations() { return showEquations_; }
  // Asked about every 100 ms while a batch runs: yes ends the batch at once, its steps not taken.
  void setCancelCheck(std::function<bool()> cancel) { cancel_ = std::move(cancel); }

  // Requests sent to the worker and programs it compiled, as its last reply said.
  int requestCount() const { return requests_; }
  std::uint64_t workerCompiles() const { return compiles_; }

 private:
  bool sendLoad(SimBatchOutcome& outcome);
  SimBatchOutcome runPerEvaluation(SimRunState& state, std::span<const double> samples);
  void crashed(std::uint32_t code, std::int64_t steps, SimBatchOutcome& outcome);
  void describeFailure(SimBatchOutcome& outcome) const;
  bool copyProbes(std::int64_t steps, SimBatchOutcome& outcome) const;

  platform::InterpreterWorker* worker_;
  InterpreterClient* client_;
  platform::MessageOwner owner_;
  SimPlan plan_;
  std::uint64_t runId_ = 0;
  std::uint64_t batchId_ = 0;
  bool loaded_ = false;
  int loadedStarts_ = -1;
  int sentTo_ = 0;  // the start count of the worker last given a plan
  bool showEquations_ = false;
  std::int64_t batchSize_ = FirstBatch;
  double fastestBatch_ = std::numeric_limits<double>::infinity();
  std::int64_t fixedBatch_ = 0;
  int requests_ = 0;
  std::uint64_t compiles_ = 0;
  std::function<bool()> cancel_;
};

}  // namespace quor
