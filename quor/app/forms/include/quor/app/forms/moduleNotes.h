#pragma once
// An IPmodule's notes: an HTML or compiled help file beside its .amm file, opened from a private
// copy in the start directory's tmpChm folder by the desktop's viewer.

#include <optional>
#include <string>

#include "platform/messages.h"

namespace quor {

// Opens a file in the desktop's default viewer; false when no viewer took it.
class DesktopViewer {
 public:
  virtual ~DesktopViewer() = default;
  virtual bool open(const std::string& path) = 0;
};

// Copies `source` to tmpChm/file<N><extension> below the start directory (made when missing),
// after deleting the files and links left there; N is the first number whose name is free.
// Nothing, after its box, when the copy fails.
std::optional<std::string> copyNotesFile(const std::string& startDirectory,
                                         const std::string& source, platform::MessageOwner owner);

// The notes of `entry` in `library`: "<base>.html", ".htm" or ".chm" in any case, copied and
// handed to the viewer; "Help is Unavailable" when there are none or the viewer refuses.
void showModuleNotes(const std::string& startDirectory, const std::string& library,
                     const std::string& entry, DesktopViewer& viewer, platform::MessageOwner owner);

}  // namespace quor
