#pragma once
// What the simulation keeps of one IPmodule between its steps. The reader fills the evaluation
// mode and the phase flags; everything else belongs to the simulation.

#include <array>
#include <cstdint>

namespace quor {

class Circuit;
class IOCell;
class GWire;

struct SimState {
  using PhaseFlags = std::array<std::array<std::int32_t, 2>, 2>;

  // SIMSTEP: 0 due on the edges of its clock (FROMCLOCK), 1 due at every step (MINSTEP).
  std::int32_t evaluationMode = 0;
  // 1 once evaluated in the current step.
  std::int32_t evaluated = 0;
  // Per port, what drives it (none of them owned).
  std::array<Circuit*, 5> sourceCircuit{};
  std::array<IOCell*, 5> sourceIOCell{};
  std::array<GWire*, 5> sourceGWire{};
  // Inputs A and B: the value kept from the previous step.
  std::array<double, 2> latchedInput{};
  // Inputs A and B: 1 when the input reads its source's current output rather than the latch.
  std::array<std::int32_t, 2> directInput{};
  // [input][phase]: 1 when the source must be evaluated first in that phase.
  PhaseFlags phaseDependence{};
  // Samples 0 (newest) to 3 of each input.
  std::array<double, 4> inputHistoryA{};
  std::array<double, 4> inputHistoryB{};
  std::int32_t simPhase = 0;
  // The output now and one to three steps back.
  std::array<double, 4> outputHistory{};
  // Outputs 1 to 19 (one per further used cell): their last three values, newest first.
  std::array<std::array<double, 3>, 19> furtherOutputs{};
};

}  // namespace quor
