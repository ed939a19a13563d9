#pragma once
// Saving a file without ever losing the old one: the contents go to a temporary file in the
// target's folder, which is flushed, synced, closed and renamed over the target. A failing step
// returns false, removes the temporary file and leaves the old file as it was. After a save the
// folder is synced, and temporary files of the same target that a killed save left are removed.

#include <string>
#include <string_view>

namespace platform {

enum class SaveStep { Open, Write, Flush, Close, Rename };

// errorText, when given, receives a description of the failure (the step and strerror text);
// failedStep, when given, the step that failed, since callers tell the user differently whether
// the file could not be created at all or broke off later.
bool saveFile(const std::string& path, std::string_view contents, std::string* errorText = nullptr,
              SaveStep* failedStep = nullptr);

// Test seam: makes the given step of every save fail while the object lives.
class ScopedSaveFailure {
 public:
  explicit ScopedSaveFailure(SaveStep step);
  ~ScopedSaveFailure();
  ScopedSaveFailure(const ScopedSaveFailure&) = delete;
  ScopedSaveFailure& operator=(const ScopedSaveFailure&) = delete;
};

}  // namespace platform
