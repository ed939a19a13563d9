/*
 * Passes requests for a file name to the installed dialogs, or to a fallback that answers each
 * with an empty optional, as if cancelled. ScopedFileDialogs installs its argument and puts the
 * earlier one back when destroyed, so scopes nest and must end in reverse order.
 */
#include "platform/fileDialogs.h"

namespace platform {
namespace {

// Command-line tools have nobody to ask.
class CancellingFileDialogs : public FileDialogs {
 public:
  std::optional<std::string> getSaveName(const FileDialogRequest&) override { return {}; }
  std::optional<std::string> getOpenName(const FileDialogRequest&) override { return {}; }
};

CancellingFileDialogs& cancellingDialogs() {
  static CancellingFileDialogs dialogs;
  return dialogs;
}

// Not owned; null selects the cancelling fallback.
FileDialogs* installedDialogs = nullptr;

}  // namespace

FileDialogs& currentFileDialogs() {
  return installedDialogs ? *installedDialogs : cancellingDialogs();
}

std::optional<std::string> getSaveName(const std::string& filter, const std::string& suffix,
                                       const std::string& initialName, bool confirmOverwrite) {
  return currentFileDialogs().getSaveName({filter, suffix, initialName, confirmOverwrite});
}

std::optional<std::string> getOpenName(const std::string& filter, const std::string& suffix,
                                       const std::string& initialName, bool confirmOverwrite) {
  return currentFileDialogs().getOpenName({filter, suffix, initialName, confirmOverwrite});
}

// Only the address is kept, so the dialogs must outlive this object.
ScopedFileDialogs::ScopedFileDialogs(FileDialogs& dialogs) : previous_(installedDialogs) {
  installedDialogs = &dialogs;
}

ScopedFileDialogs::~ScopedFileDialogs() { installedDialogs = previous_; }

}  // namespace platform
