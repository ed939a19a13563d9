/*
 * Scans the text from its start on each call and keeps no state between calls.
 */
#include "quor/model/fabric/getToken.h"

namespace quor {

std::string getToken(std::string_view text, int n) {
  constexpr std::string_view Separators = " ,\n";
  int index = 0;
  std::size_t position = 0;
  while (true) {
    position = text.find_first_not_of(Separators, position);
    if (position == std::string_view::npos) return {};
    std::size_t end = text.find_first_of(Separators, position);
    if (end == std::string_view::npos) end = text.size();
    // A negative n never matches, so the scan runs out and returns the empty string above.
    if (index == n) return std::string(text.substr(position, end - position));
    ++index;
    position = end;
  }
}

}  // namespace quor
