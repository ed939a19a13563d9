#pragma once
// The rules of Setup Simulation: the number of steps from start, end and step, and the checks
// that keep the dialog open until a run can be made of them.

#include <string>

#include "platform/messages.h"

namespace quor {

struct SetupSimulationValues {
  double start = 0;  // seconds
  double end = 0;
  double step = 0;
  int count = 0;  // iterations
  bool showEquations = false;
  bool operator==(const SetupSimulationValues&) const = default;
};

struct SetupSimulationResult {
  bool ok = false;
  SetupSimulationValues values;
  bool operator==(const SetupSimulationResult&) const = default;
};

class SetupSimulationForm {
 public:
  explicit SetupSimulationForm(const SetupSimulationValues& initial);

  // The edits' texts, as the dialog shows and the user types them.
  std::string startText, endText, stepText, countText;
  bool showEquations = false;

  // Apply: reads the texts and shows the count; false, after its box, when they make no run.
  bool calculate(platform::MessageOwner owner);
  const SetupSimulationValues& values() const { return values_; }

 private:
  SetupSimulationValues values_;
};

}  // namespace quor
