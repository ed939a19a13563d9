/*
 * Turns a field's text into a number, or shows one box and gives nothing. Both forms of
 * readDoubleField first call readNumber, which refuses text that is no number, and then let
 * FieldRule::refusal judge the value and taken show its answer.
 */
#include "quor/sim/numberField.h"

#include <cmath>

#include "platform/numbers.h"

namespace quor {
namespace {

std::optional<double> readNumber(std::string_view text, platform::MessageOwner owner) {
  double value = 0;
  const std::size_t used = platform::parseDouble(text, value);
  // Only spaces and tabs may follow the number, so a unit typed after it makes the text no number.
  const bool whole = used > 0 && text.find_first_not_of(" \t", used) == std::string_view::npos;
  if (!whole) {
    platform::showMessage(owner, "Halvex", "Please enter a number.");
    return std::nullopt;
  }
  return value;
}

// A missing value passes straight through because readNumber has already shown its box.
std::optional<double> taken(std::optional<double> value, const std::optional<std::string>& refusal,
                            platform::MessageOwner owner) {
  if (!value || !refusal) return value;
  platform::showMessage(owner, "Halvex", *refusal);
  return std::nullopt;
}

}  // namespace

std::string formatDoubleField(double value) { return platform::formatNumber("%.15g", value); }

std::optional<std::string> FieldRule::refusal(double value) const {
  if (range) {
    // Both bounds are accepted. NaN fails the comparisons and is refused like a number outside the
    // range.
    if (value >= range->low && value <= range->high) return std::nullopt;
    return "Please enter a number between " + formatDoubleField(range->low) + " and " +
           formatDoubleField(range->high) + ".";
  }
  if (std::isfinite(value)) return std::nullopt;
  return "Please enter a finite number for the " + name + ".";
}

std::optional<double> readDoubleField(std::string_view text, platform::MessageOwner owner,
                                      std::optional<FieldRange> range) {
  const std::optional<double> value = readNumber(text, owner);
  // Returning before a rule is built matters: a rule without a range would refuse infinity, which
  // this form takes.
  if (!value || !range) return value;
  return taken(value, FieldRule{range, {}}.refusal(*value), owner);
}

std::optional<double> readDoubleField(std::string_view text, platform::MessageOwner owner,
                                      const FieldRule& rule) {
  const std::optional<double> value = readNumber(text, owner);
  return value ? taken(value, rule.refusal(*value), owner) : value;
}

}  // namespace quor
