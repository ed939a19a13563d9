#pragma once
// File dialogs. Both programs ask for file names through the process-wide port set here, so that
// the programs show the desktop's dialog and tests answer from a script.

#include <optional>
#include <string>

namespace platform {

struct FileDialogRequest {
  std::string filter;             // "Text (*.txt);;All Files (*)"
  std::string defaultSuffix;      // without the dot; added when the name typed has no suffix
  std::string initialName;        // the name the dialog starts with
  bool confirmOverwrite = false;  // save dialogs ask before an existing file is replaced
  bool operator==(const FileDialogRequest&) const = default;
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<std::string> getSaveName(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> getOpenName(const FileDialogRequest& request) = 0;
};

// The port in force; without one installed every dialog is cancelled.
FileDialogs& currentFileDialogs();

std::optional<std::string> getSaveName(const std::string& filter, const std::string& suffix,
                                       const std::string& initialName, bool confirmOverwrite);
std::optional<std::string> getOpenName(const std::string& filter, const std::string& suffix,
                                       const std::string& initialName,
                                       bool confirmOverwrite = false);

// Installs a port for its lifetime and restores the previous one afterwards.
class ScopedFileDialogs {
 public:
  explicit ScopedFileDialogs(FileDialogs& dialogs);
  ~ScopedFileDialogs();
  ScopedFileDialogs(const ScopedFileDialogs&) = delete;
  ScopedFileDialogs& operator=(const ScopedFileDialogs&) = delete;

 private:
  FileDialogs* previous_;
};

}  // namespace platform
