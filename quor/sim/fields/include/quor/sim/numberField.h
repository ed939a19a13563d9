#pragma once
// How the designer's dialogs read and show a double: whatever the locale, "%.15g" when shown; a
// text that is no number, or a number its field does not take, is refused with its box.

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

// What a field takes besides a number: one in its range, or, when it has none, any finite number
// (a field with no range still has no room for infinity or NaN). The name says in the box which
// field refused such a number.
struct FieldRule {
  std::optional<FieldRange> range;
  std::string name;
  // The box's text for a value the field refuses: "Please enter a number between <low> and
  // <high>." or "Please enter a finite number for the <name>."; nothing when it takes the value.
  std::optional<std::string> refusal(double value) const;
};

// The number the whole text holds (blanks around it allowed). Otherwise "Please enter a number."
// or "Please enter a number between <low> and <high>." with the caption "Halvex", and nothing.
// Without a range any number is taken, infinity included.
std::optional<double> readDoubleField(std::string_view text, platform::MessageOwner owner,
                                      std::optional<FieldRange> range = std::nullopt);
// The same under a field's rule: its refusal is the box.
std::optional<double> readDoubleField(std::string_view text, platform::MessageOwner owner,
                                      const FieldRule& rule);

}  // namespace quor
