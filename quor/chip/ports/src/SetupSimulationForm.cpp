/*
 * Turns the typed start, end and step into numbers and a rounded step count, refusing those that
 * make no run. The three reads come first, and one that fails leaves values_ untouched; after them
 * values_ takes the numbers even if a later check refuses, so only a true result makes them
 * usable.
 */
#include "quor/chip/ports/SetupSimulationForm.h"

#include <climits>
#include <cmath>

#include "quor/sim/numberField.h"
#include "quor/sim/simStepRange.h"

namespace quor {

namespace {

void correct(platform::MessageOwner owner, const std::string& text) {
  platform::showMessage(owner, "Please correct", text, platform::MessageIcon::None,
                        platform::MessageButtons::Ok, true);
}

}  // namespace

SetupSimulationForm::SetupSimulationForm(const SetupSimulationValues& initial)
    : startText(formatDoubleField(initial.start)),
      endText(formatDoubleField(initial.end)),
      stepText(formatDoubleField(initial.step)),
      countText(std::to_string(initial.count)),
      showEquations(initial.showEquations),
      values_(initial) {}

bool SetupSimulationForm::calculate(platform::MessageOwner owner) {
  const auto start = readDoubleField(startText, owner);
  if (!start) return false;
  const auto end = readDoubleField(endText, owner);
  if (!end) return false;
  const auto step = readDoubleField(stepText, owner);
  if (!step) return false;
  values_.start = *start;
  values_.end = *end;
  values_.step = *step;
  values_.showEquations = showEquations;
  if (!std::isfinite(*start) || !std::isfinite(*end) || !std::isfinite(*step) || *step <= 0) {
    correct(owner, "The simulation time step is not valid.");
    return false;
  }
  const double length = *end - *start;
  // Rounds to the nearest count: 1 s in steps of 0.3 s gives 3.33 and so 3.
  const double count = std::trunc(length / *step + 0.5);
  // Converting a double outside the range of int is undefined, so such a count leaves the previous
  // one standing.
  if (std::isfinite(count) && std::abs(count) <= INT_MAX) {
    values_.count = static_cast<int>(count);
    countText = std::to_string(values_.count);
  }
  // Times typed in decimal rarely subtract exactly: a length that falls short of the step by a
  // rounding error is one step.
  if (length < *step * (1 - 1e-9)) {
    correct(owner, "Length of simulation must be greater than\nthe simulation time step.");
    return false;
  }
  if (!std::isfinite(count) || count > INT_MAX) {
    correct(owner, TooManyStepsText);
    return false;
  }
  return true;
}

}  // namespace quor
