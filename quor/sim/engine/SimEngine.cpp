/*
 * Advances a simulation run step by step, keeping all that lasts between calls in SimRunState so
 * that a call can stop inside a step and a later one can go on there. runSteps starts a step by
 * taking one set of samples and clearing the flags of the due modules, then sweeps the module list
 * until no module waits. inputsReady decides who waits, and generateSimCode evaluates one module
 * and stores its outputs where later modules of the same sweep read them. Latches and probes are
 * filled only after the last sweep, from the finished outputs.
 */
#include "quor/sim/engine/SimEngine.h"

#include "quor/sim/engine/simText.h"

namespace quor {
namespace {

// Mode 1 ignores the divider. Otherwise a divider of 4 makes the module due at k = 0, 4, 8, while
// k = 6 leaves a remainder of 2 and is skipped.
bool isDue(const SimModulePlan& module, std::int64_t k) {
  return module.evaluationMode == 1 || clockEdge(k, module.divider);
}

// Slot 0 is the newest output. A module that was not due keeps its old one there, and that is what
// its readers get.
const SimValue& sourceOutput(const SimRunState& state, int module) {
  return state.modules[static_cast<std::size_t>(module)].outputHistory[0];
}

}  // namespace

// Must run before generateSimCode toggles simPhase: the phase starts at 1, so a module's first
// evaluation looks at phaseDependence[1]. Inputs fed only by a cell or a wire never wait.
bool inputsReady(const SimPlan& plan, const SimRunState& state, int module) {
  const SimModulePlan& m = plan.modules[static_cast<std::size_t>(module)];
  const int phase = state.modules[static_cast<std::size_t>(module)].simPhase != 0 ? 1 : 0;
  for (int i = 0; i < m.inputCount; ++i) {
    const SimInputPlan& input = m.inputs[static_cast<std::size_t>(i)];
    if (input.sourceModule < 0) continue;
    if (state.modules[static_cast<std::size_t>(input.sourceModule)].evaluated == 0 &&
        input.phaseDependence[static_cast<std::size_t>(phase)] == 1) {
      return false;
    }
  }
  return true;
}

// The state changes even when this returns false: the phase is toggled and, past the parameter
// check, the histories have moved. The data lines are built directly in failure.data, so after a
// success failure still holds this module and its values; callers must go by the return value.
bool generateSimCode(const SimPlan& plan, SimRunState& state, int module,
                     const SimEvaluationContext& context, SimEvaluator& evaluator,
                     SimFailure& failure) {
  const SimModulePlan& m = plan.modules[static_cast<std::size_t>(module)];
  SimModuleState& s = state.modules[static_cast<std::size_t>(module)];
  failure = SimFailure{};
  failure.module = module;
  SimDataLines& data = failure.data;

  s.simPhase = (s.simPhase + 1) % 2;
  if (!m.parameterProblem.empty()) {
    failure.problem = m.parameterProblem;
    return false;
  }

  // Inputs: the histories move one place older, then each set source kind updates them in the
  // order module, I/O cell, wire; the lines show what they leave.
  bool unconnected = false;
  for (int i = 0; i < m.inputCount; ++i) {
    const SimInputPlan& input = m.inputs[static_cast<std::size_t>(i)];
    std::array<SimValue, 4>& h = s.inputHistory[static_cast<std::size_t>(i)];
    h[3] = h[2];
    h[2] = h[1];
    h[1] = h[0];
    if (input.sourceModule >= 0) {
      h[0] = sourceOutput(state, input.sourceModule);
      // An indirect input reads what runSteps latched at the end of the previous step, 0 in the
      // first. It fills both newest places, so the source alone shows the program no change
      // between them.
      if (input.directInput == 0) h[0] = h[1] = s.latchedInput[static_cast<std::size_t>(i)];
    }
    if (input.sourceCell >= 0) h[0] = state.cellSamples[static_cast<std::size_t>(input.sourceCell)];
    if (input.hasWire) h[0] = input.wireLevel;
    if (!input.hasSource()) unconnected = true;
    for (int j = 0; j < 4; ++j) data.values[static_cast<std::size_t>(data.count++)] = h[j].q;
  }
  // Tested after the loop, so every input's history has moved and its values are in the data lines
  // before the failure is reported.
  if (unconnected) {
    failure.problem = noSourceProblem(m.moduleId);
    return false;
  }

  // With 7, 5, 3 in the first places the program gets 7, 5, 3 as its previous outputs from places
  // 1 to 3. Place 0 keeps the old 7 until the result is read.
  std::array<SimValue, 4>& out = s.outputHistory;
  out[3] = out[2];
  out[2] = out[1];
  out[1] = out[0];
  for (int d = 1; d <= 3; ++d) data.values[static_cast<std::size_t>(data.count++)] = out[d].q;
  // Output k is stored at k - 1. These histories have three places and are not moved yet, so place
  // 0 is still the previous output; they move only once a new number is there.
  for (int k = 1; k < m.usedCells; ++k) {
    for (const SimValue& v : s.furtherOutputs[static_cast<std::size_t>(k - 1)]) {
      data.values[static_cast<std::size_t>(data.count++)] = v.q;
    }
  }
  data.phase = s.simPhase;
  data.tzero = state.firstStep ? 1 : 0;

  if (state.firstStep && m.equations.empty()) {
    failure.problem = noEquationsProblem(m.moduleId);
    return false;
  }

  std::string result;
  const std::uint32_t code = evaluator.evaluate(context, m, data, result, failure.diagnostic);
  // The problem text stays empty here, which marks an interpreter failure. By now the data lines
  // are complete, as decodeBatchReply demands of such a failure.
  if (code != 0 || result == "ERROR") {
    failure.code = code;
    return false;
  }

  std::array<double, 20> numbers{};
  const int n = readResultNumbers(result, numbers);
  if (n == 0) {
    failure.problem = tooFewNumbersProblem(m.moduleId, 0, m.usedCells);
    return false;
  }
  out[0] = simValue(numbers[0]);
  // With three used cells and two numbers read, output 1 is stored and k = 2 fails. Numbers beyond
  // usedCells are ignored.
  for (int k = 1; k < m.usedCells; ++k) {
    if (n <= k) {
      failure.problem = tooFewNumbersProblem(m.moduleId, n, m.usedCells);
      return false;
    }
    std::array<SimValue, 3>& further = s.furtherOutputs[static_cast<std::size_t>(k - 1)];
    further[2] = further[1];
    further[1] = further[0];
    further[0] = simValue(numbers[static_cast<std::size_t>(k)]);
  }
  return true;
}

// A pause and a lack of samples both return with stop left at Done, so stepsDone may be below
// maxSteps. Callers move on in samples by samplesUsed, not stepsDone: finishing a resumed step and
// one more gives 2 steps done but 1 set used.
SimStepsResult runSteps(const SimPlan& plan, SimRunState& state, std::span<const double> samples,
                        std::int64_t maxSteps, SimEvaluator& evaluator,
                        std::span<double> probeValues) {
  SimStepsResult result;
  const std::int64_t end = plan.startIndex + plan.stepCount;
  const std::size_t driven = plan.drivenCells.size();
  const std::size_t probes = plan.probes.size();
  const int moduleCount = static_cast<int>(plan.modules.size());

  while (result.stepsDone < maxSteps && state.k < end) {
    const std::int64_t k = state.k;
    // A resumed step skips this block; clearing the flags again would evaluate modules twice and
    // toggle their phase twice.
    if (!state.inPasses) {
      const std::size_t at = static_cast<std::size_t>(result.samplesUsed) * driven;
      // An incomplete set ends the call before the step has changed anything. With no driven cells
      // the test never holds and steps run without samples.
      if (at + driven > samples.size()) break;
      for (std::size_t c = 0; c < driven; ++c) {
        state.cellSamples[static_cast<std::size_t>(plan.drivenCells[c])] =
            simValue(samples[at + c]);
      }
      ++result.samplesUsed;
      for (int m = 0; m < moduleCount; ++m) {
        if (isDue(plan.modules[static_cast<std::size_t>(m)], k)) {
          state.modules[static_cast<std::size_t>(m)].evaluated = 0;
        }
      }
      state.inPasses = true;
    }

    SimEvaluationContext context{k, result.stepsDone, 0};
    for (;;) {
      // A paused pass goes on where it stopped, as if it had not.
      bool evaluatedAny = state.passEvaluated;
      bool waiting = state.passWaiting;
      // If module 0 waits for module 1, the first pass evaluates only module 1 and the second
      // evaluates module 0.
      for (int m = state.passNext; m < moduleCount; ++m) {
        SimModuleState& s = state.modules[static_cast<std::size_t>(m)];
        if (s.evaluated != 0) continue;
        if (!state.forced && !inputsReady(plan, state, m)) {
          waiting = true;
          continue;
        }
        context.module = m;
        if (evaluator.pauseBefore(context)) {
          // Both flags must survive the pause: without passEvaluated the resumed pass could look
          // stuck and raise the question, and without passWaiting the step could end with modules
          // not evaluated.
          state.passNext = m;
          state.passEvaluated = evaluatedAny;
          state.passWaiting = waiting;
          return result;
        }
        if (!generateSimCode(plan, state, m, context, evaluator, result.failure)) {
          result.stop = SimStop::Failure;
          return result;
        }
        s.evaluated = 1;
        evaluatedAny = true;
      }
      state.passNext = 0;
      state.passEvaluated = state.passWaiting = false;
      if (!waiting) break;
      // Another pass would change nothing, as the waiting modules wait for each other. The caller
      // must set asked before calling again, or the same question comes back. Once forced is set
      // nothing here clears it, so later steps also run in plain list order.
      if (!evaluatedAny) {
        if (!state.asked) {
          result.stop = SimStop::Question;
          return result;
        }
        state.forced = true;
      }
    }

    // Done for modules that were not due too, so a latch always holds the output from the end of
    // the step just before.
    for (int m = 0; m < moduleCount; ++m) {
      const SimModulePlan& mp = plan.modules[static_cast<std::size_t>(m)];
      SimModuleState& s = state.modules[static_cast<std::size_t>(m)];
      for (int i = 0; i < mp.inputCount; ++i) {
        const SimInputPlan& input = mp.inputs[static_cast<std::size_t>(i)];
        if (input.directInput == 0 && input.sourceModule >= 0) {
          s.latchedInput[static_cast<std::size_t>(i)] = sourceOutput(state, input.sourceModule);
        }
      }
    }

    // Each step owns one row: with 3 probes, step 2 of the call fills places 6 to 8. Values beyond
    // the span are dropped.
    const std::size_t base = static_cast<std::size_t>(result.stepsDone) * probes;
    for (std::size_t p = 0; p < probes && base + p < probeValues.size(); ++p) {
      const SimProbeLink& link = plan.probes[p];
      double v = link.level.raw;
      if (link.kind == SimProbeLink::Module) {
        v = sourceOutput(state, link.index).raw;
      } else if (link.kind == SimProbeLink::Cell) {
        v = state.cellSamples[static_cast<std::size_t>(link.index)].raw;
      }
      probeValues[base + p] = v;
    }

    // Only a finished step gets here, so firstStep stays true for every module of the first step,
    // even across a pause.
    state.inPasses = false;
    state.firstStep = false;
    ++state.k;
    ++result.stepsDone;
  }
  return result;
}

}  // namespace quor
