#pragma once
// The first step and the number of steps of a run, from its times in seconds.

#include <optional>

namespace quor {

struct SimStepRange {
  int index = 0;
  int count = 0;
  bool operator==(const SimStepRange&) const = default;
};

inline constexpr const char* TooManyStepsText =
    "The simulation time settings give too many steps.\nPlease correct them in Setup Simulation.";

// index = trunc(start / step + 0.5), count = trunc((stop - start) / step + 0.5), worked out in
// double; nothing when a value is not finite or index + count leaves the int range.
std::optional<SimStepRange> simStepRange(double start, double stop, double step);

}  // namespace quor
