#pragma once
// The per-step rules of a simulation run, apart from how a program is run: which IPmodules are
// due, the order they are evaluated in, what each evaluation's program holds and how its result
// is read, latching and probes. The designer runs it with one interpreter call per evaluation; the
// interpreter worker runs it with programs compiled once per run.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "quor/sim/engine/SimPlan.h"

namespace quor {

// Where an evaluation stands, for evaluators that report progress.
struct SimEvaluationContext {
  std::int64_t step = 0;
  std::int64_t stepsDone = 0;  // steps completed so far in this call of runSteps
  std::int32_t module = 0;
};

class SimEvaluator {
 public:
  virtual ~SimEvaluator() = default;
  // Runs the module's program with the data lines' values. Returns 0 and the program's result
  // text, or an interpreter error code with the compiler's message, if any. A result "ERROR" with
  // code 0 means the evaluator has already shown its own error.
  virtual std::uint32_t evaluate(const SimEvaluationContext& context, const SimModulePlan& module,
                                 const SimDataLines& data, std::string& result,
                                 std::string& diagnostic) = 0;
  // Asked before each evaluation: true ends the call of runSteps there, the state ready to go on
  // with that evaluation.
  virtual bool pauseBefore(const SimEvaluationContext&) { return false; }
};

struct SimFailure {
  std::int32_t module = -1;
  // The text of the "Problem" box, when the failure is one of the simulation's own.
  std::string problem;
  // Else an interpreter failure: its code (0 when the evaluator showed it already) and message.
  std::uint32_t code = 0;
  std::string diagnostic;
  // The failing evaluation's data lines (from which its program text is rebuilt).
  SimDataLines data;
};

enum class SimStop : std::int32_t {
  Done = 0,      // the steps asked for, or the run's end
  Question = 1,  // a pass evaluated nothing: the zero-delay question; the state resumes inside it
  Failure = 2,
};

struct SimStepsResult {
  std::int64_t stepsDone = 0;
  // Generator samples taken: one set per step started (a resumed step took its set before).
  std::int64_t samplesUsed = 0;
  SimStop stop = SimStop::Done;
  SimFailure failure;
};

// 1 when no input of the module waits for a source module not yet evaluated in this step.
bool inputsReady(const SimPlan& plan, const SimRunState& state, int module);

// Evaluates one module (phase toggle, histories, its program, its outputs). False with the
// failure filled in when it fails.
bool generateSimCode(const SimPlan& plan, SimRunState& state, int module,
                     const SimEvaluationContext& context, SimEvaluator& evaluator,
                     SimFailure& failure);

// Runs at most maxSteps steps from state.k, not past the run's last step. samples holds one value
// per driven cell for each step to start, in order; probeValues receives one value per probe link
// for each step done (room for maxSteps steps).
SimStepsResult runSteps(const SimPlan& plan, SimRunState& state, std::span<const double> samples,
                        std::int64_t maxSteps, SimEvaluator& evaluator,
                        std::span<double> probeValues);

// Whether step k has an edge for a divider.
inline bool clockEdge(std::int64_t k, std::int64_t divider) {
  if (divider == 0) return true;
  const std::int64_t r = k % divider;
  return r == 0;
}

}  // namespace quor
