#pragma once
// File dialogs as Qt's own (non-native) QFileDialog over the main window: only that one applies
// the default suffix and asks before replacing a file the same way on every desktop.

#include "platform/fileDialogs.h"

namespace platform::qt {

class QtFileDialogs : public FileDialogs {
 public:
  std::optional<std::string> getSaveName(const FileDialogRequest& request) override;
  std::optional<std::string> getOpenName(const FileDialogRequest& request) override;
};

}  // namespace platform::qt
