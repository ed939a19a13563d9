#pragma once
// What a simulation run needs to know of a design, fixed for the run: per IPmodule in list order
// what it is, when it is due, where its inputs come from and the unchanging part of its program;
// which I/O cells the generators drive; what the probes read. Plain data, so that the interpreter
// worker can hold it too.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quor {

// A value as the simulation produced it, and the value a program sees of it: the double that its
// "%f" text reads back as. Both travel together so that the text is formatted once.
struct SimValue {
  double raw = 0.0;
  double q = 0.0;
  bool operator==(const SimValue&) const = default;
};

struct SimInputPlan {
  // Set source kinds; -1 where the kind is not set.
  std::int32_t sourceModule = -1;  // index into SimPlan::modules
  std::int32_t sourceCell = -1;    // index into the run's I/O cells
  bool hasWire = false;
  SimValue wireLevel;
  std::int32_t directInput = 0;
  // 1 when the source module must be evaluated first, per simPhase as it stands before an
  // evaluation toggles it.
  std::array<std::int32_t, 2> phaseDependence{};

  bool hasSource() const { return sourceModule >= 0 || sourceCell >= 0 || hasWire; }
  bool operator==(const SimInputPlan&) const = default;
};

struct SimModulePlan {
  std::string moduleId;
  std::int32_t usedCells = 1;  // outputs of the module, 1 to 20
  std::int32_t evaluationMode = 0;
  // Edge divider of the clock of the first used cell: 0 gives an edge at every step.
  std::int64_t divider = 0;
  std::string equations;
  // The opening comments, parameter and capacitor blocks; empty when parameterProblem is set.
  std::string fixedText;
  // Set when a parameter value cannot go into C text: the text of the box the module's first
  // evaluation shows.
  std::string parameterProblem;
  std::int32_t inputCount = 0;  // 0 to 2
  std::array<SimInputPlan, 2> inputs;
  bool operator==(const SimModulePlan&) const = default;
};

struct SimProbeLink {
  enum Kind : std::int32_t { Module = 0, Cell = 1, Wire = 2 };
  Kind kind = Module;
  std::int32_t index = 0;  // module or I/O cell index
  SimValue level;          // a wire's level
  std::int32_t channel = 1;
  bool operator==(const SimProbeLink&) const = default;
};

struct SimPlan {
  static constexpr int MaxModules = 4096;
  static constexpr int MaxCells = 4096;
  static constexpr int MaxProbeLinks = 12;

  std::vector<SimModulePlan> modules;
  // I/O cells the run reads (inputs or probes). A cell no generator drives stays at 0.
  std::int32_t cellCount = 0;
  // The cells the generators drive, in the order of each step's samples.
  std::vector<std::int32_t> drivenCells;
  std::vector<SimProbeLink> probes;
  std::int64_t startIndex = 0;
  std::int64_t stepCount = 0;
  bool operator==(const SimPlan&) const = default;
};

// The values one evaluation's data lines hold: per input its four samples, the three previous
// outputs, three values per further output, then PHASE1 and TZERO.
struct SimDataLines {
  static constexpr int MaxValues = 2 * 4 + 3 + 19 * 3;
  std::array<double, MaxValues> values{};
  std::int32_t count = 0;
  std::int32_t phase = 0;
  std::int32_t tzero = 0;
  bool operator==(const SimDataLines&) const = default;
};

// How many values the data lines of a module hold.
inline int dataValueCount(const SimModulePlan& module) {
  return 4 * module.inputCount + 3 + 3 * (module.usedCells - 1);
}

struct SimModuleState {
  // 1 at the start: a module that is not due never holds an input back.
  std::int32_t evaluated = 1;
  std::array<SimValue, 2> latchedInput{};
  std::array<std::array<SimValue, 4>, 2> inputHistory{};
  std::int32_t simPhase = 1;
  std::array<SimValue, 4> outputHistory{};
  std::array<std::array<SimValue, 3>, 19> furtherOutputs{};
  bool operator==(const SimModuleState&) const = default;
};

// What changes during a run; kept by the designer between batches.
struct SimRunState {
  std::vector<SimModuleState> modules;
  // Newest sample of every I/O cell of the run.
  std::vector<SimValue> cellSamples;
  std::int64_t k = 0;
  // Step k stopped inside its evaluation passes (at the zero-delay question, or paused between
  // two evaluations) and goes on there.
  bool inPasses = false;
  // Where a paused pass goes on: the next module to look at, and what the pass saw before.
  std::int32_t passNext = 0;
  bool passEvaluated = false;
  bool passWaiting = false;
  bool firstStep = true;
  bool forced = false;
  bool asked = false;
  bool operator==(const SimRunState&) const = default;

  // The state at the start of a run of the plan.
  static SimRunState start(const SimPlan& plan) {
    SimRunState state;
    state.modules.resize(plan.modules.size());
    state.cellSamples.resize(static_cast<std::size_t>(plan.cellCount));
    state.k = plan.startIndex;
    return state;
  }
};

}  // namespace quor
