#pragma once
// The rules of the Text Display window, apart from its widget.

#include <string>
#include <string_view>

namespace quor {

// The text as the window's text field shows it: every line (the characters up to the next line
// feed, or to the end for a last line without one) cut to 4095 characters and ended by "\r\n".
std::string textDisplayText(std::string_view text);

// The run flag: 0 when the window opens, 1 after RUN; STEP keeps the number typed in the run
// field, 0 when it holds none.
constexpr int textDisplayRunFlagAtOpening() { return 0; }
constexpr int textDisplayRunFlagAfterRun() { return 1; }
int textDisplayRunFlagAfterStep(std::string_view typed);

}  // namespace quor
