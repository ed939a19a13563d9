#pragma once
// How the designer's dialogs read and show a double: whatever the locale, "%.15g" when shown; a
// text that is no number, or a number outside its range, is refused with its box.

#include <optional>
#include <string>
#include <string_view>

#include "platform/messages.h"

namespace quor {

std::string formatDoubleField(double value);

struct FieldRange {
  double low;
  double high;
};

// The number the whole text holds (blanks around it allowed). Otherwise "Please enter a number."
// or "Please enter a number between <low> and <high>." with the caption "Halvex", and nothing.
std::optional<double> readDoubleField(std::string_view text, platform::MessageOwner owner,
                                      std::optional<FieldRange> range = std::nullopt);

}  // namespace quor
