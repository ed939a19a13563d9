#pragma once
// Turns a design's IPmodules, generators and probes into the plan of a run, and a run's state back
// into the IPmodules.

#include <array>
#include <cstdint>
#include <vector>

#include "quor/sim/engine/SimPlan.h"

namespace quor {

class Circuit;
class IOCell;
class GWire;

struct SimProbeSource {
  enum Kind { Module, Cell, Wire };
  Kind kind = Module;
  const Circuit* circuit = nullptr;
  const IOCell* cell = nullptr;
  const GWire* wire = nullptr;
  int channel = 1;
};

struct SimDesign {
  std::vector<Circuit*> circuits;  // in list order
  // The I/O cells the generators drive, in the order their samples are given.
  std::vector<const IOCell*> drivenCells;
  // Edge divider of each of the four clocks.
  std::array<std::int64_t, 4> dividers{};
  std::vector<SimProbeSource> probes;
  std::int64_t startIndex = 0;
  std::int64_t stepCount = 0;
};

struct SimPlanBuild {
  SimPlan plan;
  // The I/O cells of the plan by index: the driven ones first.
  std::vector<const IOCell*> cells;
};

// Inputs A and B read the source slots of the module's first and second input ports; a third
// input is not simulated.
SimPlanBuild buildSimPlan(const SimDesign& design);

// Writes each module's values of the state into its Circuit's SimState.
void writeSimState(const SimRunState& state, const std::vector<Circuit*>& circuits);

}  // namespace quor
