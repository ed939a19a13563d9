#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/messages.h"

namespace quor {

// The text of a "Problem" box: text1 followed at once by text2, or by "(null)" when there is none.
std::string problemText(std::string_view text1, std::optional<std::string_view> text2);

// The "Problem" box: text1 followed at once by text2, or by "(null)" when there is none; OK only,
// brought to the foreground.
void showProblem(platform::MessageOwner owner, std::string_view text1,
                 std::optional<std::string_view> text2);

}  // namespace quor
