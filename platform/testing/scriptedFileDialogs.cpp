/*
 * Both dialog kinds share one script and one request list, so answers are used up in call order
 * whichever kind asks.
 */
#include "platform/testing/scriptedFileDialogs.h"

namespace platform::testing {

std::optional<std::string> ScriptedFileDialogs::next(Request::Kind kind,
                                                     const FileDialogRequest& request) {
  requests_.push_back({kind, request});
  if (script_.empty()) return std::nullopt;
  // Moved out before pop_front, which destroys the element; an answer of nullopt is used up like a
  // path.
  std::optional<std::string> path = std::move(script_.front());
  script_.pop_front();
  return path;
}

std::optional<std::string> ScriptedFileDialogs::getSaveName(const FileDialogRequest& request) {
  return next(Request::Kind::Save, request);
}

std::optional<std::string> ScriptedFileDialogs::getOpenName(const FileDialogRequest& request) {
  return next(Request::Kind::Open, request);
}

}  // namespace platform::testing
