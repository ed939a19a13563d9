#include "quor/sim/numberField.h"

#include "platform/numbers.h"

namespace quor {

std::string formatDoubleField(double value) { return platform::formatNumber("%.15g", value); }

std::optional<double> readDoubleField(std::string_view text, platform::MessageOwner owner,
                                      std::optional<FieldRange> range) {
  double value = 0;
  const std::size_t used = platform::parseDouble(text, value);
  const bool whole = used > 0 && text.find_first_not_of(" \t", used) == std::string_view::npos;
  if (!whole) {
    platform::showMessage(owner, "Halvex", "Please enter a number.");
    return std::nullopt;
  }
  if (range && !(value >= range->low && value <= range->high)) {
    platform::showMessage(owner, "Halvex",
                          "Please enter a number between " + formatDoubleField(range->low) +
                              " and " + formatDoubleField(range->high) + ".");
    return std::nullopt;
  }
  return value;
}

}  // namespace quor
