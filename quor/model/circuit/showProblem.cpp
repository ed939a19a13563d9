#include "quor/model/circuit/showProblem.h"

#include <string>

namespace quor {

void showProblem(platform::MessageOwner owner, std::string_view text1,
                 std::optional<std::string_view> text2) {
  std::string text(text1);
  text += text2 ? *text2 : std::string_view("(null)");
  platform::showMessage(owner, "Problem", text, platform::MessageIcon::None,
                        platform::MessageButtons::Ok, true);
}

}  // namespace quor
