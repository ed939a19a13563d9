/*
 * Prepares text for the display window and reads its run field; "a\nb" and "a\nb\n" both come out
 * as two lines.
 */
#include "quor/sim/textDisplayRules.h"

#include <algorithm>

#include "platform/numbers.h"

namespace quor {
namespace {

constexpr std::size_t MaxLineLength = 4095;

}  // namespace

std::string textDisplayText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size() + text.size() / 16 + 2);
  while (!text.empty()) {
    // Without a line feed, find gives the largest value, which is cut to the length.
    const std::size_t end = std::min(text.find('\n'), text.size());
    shown.append(text.substr(0, std::min(end, MaxLineLength)));
    shown.append("\r\n");
    // Drops the full line, including characters beyond the cut.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return shown;
}

int textDisplayRunFlagAfterStep(std::string_view typed) {
  int flag = 0;
  platform::parseInt(typed, flag);
  return flag;
}

}  // namespace quor
