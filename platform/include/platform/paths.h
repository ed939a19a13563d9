#pragma once
// Paths and the current directory. Data written on Windows names files in any case; a lookup
// takes the exact name when it exists and falls back to a case-insensitive match.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The current directory, with no length cap ("" when it cannot be read).
std::string startDirectory();

// a + "/" + b, with exactly one '/' between them; either part may be empty.
std::string joinPath(std::string_view a, std::string_view b);

// A path written in Windows form, with '\' separators, in ours: "quordata\quor.ini" becomes
// "quordata/quor.ini" and "\..\Circuits" becomes "/../Circuits".
std::string fromWindowsPath(std::string_view path);

// Finds `relative` (parts separated by '/' or '\') below `root`: each part exactly when it exists,
// else its first case-insensitive match in byte order. Returns root joined with the parts found.
// With an empty root, `relative` may also be an absolute path, every part of it matched so.
std::optional<std::string> findPath(std::string_view root, std::string_view relative);

// Changes the current directory for its lifetime and restores the previous one on every way out.
class CurrentDirectoryGuard {
 public:
  explicit CurrentDirectoryGuard(const std::string& directory);
  ~CurrentDirectoryGuard();
  CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
  CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;
  // Whether the change took place.
  bool changed() const { return changed_; }

 private:
  std::string previous_;
  bool changed_ = false;
};

}  // namespace platform
