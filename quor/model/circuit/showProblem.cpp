/*
 * Joins two texts into one message and shows it in a box; problemText does the joining alone, so
 * the wording can be had without a box.
 */
#include "quor/model/circuit/showProblem.h"

#include <string>

namespace quor {

std::string problemText(std::string_view text1, std::optional<std::string_view> text2) {
  std::string text(text1);
  // An empty text2 adds nothing; an absent one adds the placeholder.
  text += text2 ? *text2 : std::string_view("(null)");
  return text;
}

void showProblem(platform::MessageOwner owner, std::string_view text1,
                 std::optional<std::string_view> text2) {
  const std::string text = problemText(text1, text2);
  platform::showMessage(owner, "Problem", text, platform::MessageIcon::None,
                        platform::MessageButtons::Ok, true);
}

}  // namespace quor
