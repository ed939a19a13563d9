#pragma once
// A file-dialog port for tests: keeps every request and answers from a script. A dialog past the
// end of the script is cancelled.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/fileDialogs.h"

namespace platform::testing {

class ScriptedFileDialogs : public FileDialogs {
 public:
  struct Request {
    enum class Kind { Save, Open };
    Kind kind;
    FileDialogRequest request;
  };

  // The next dialog returns this path; nothing cancels it.
  void answer(std::optional<std::string> path) { script_.push_back(std::move(path)); }

  std::optional<std::string> getSaveName(const FileDialogRequest& request) override;
  std::optional<std::string> getOpenName(const FileDialogRequest& request) override;

  const std::vector<Request>& requests() const { return requests_; }
  std::size_t unusedAnswers() const { return script_.size(); }

 private:
  std::optional<std::string> next(Request::Kind kind, const FileDialogRequest& request);

  std::vector<Request> requests_;
  std::deque<std::optional<std::string>> script_;
};

// Installs a scripted port for the lifetime of the object.
class ScopedScriptedFileDialogs : public ScriptedFileDialogs {
 public:
  ScopedScriptedFileDialogs() : guard_(*this) {}

 private:
  ScopedFileDialogs guard_;
};

}  // namespace platform::testing
