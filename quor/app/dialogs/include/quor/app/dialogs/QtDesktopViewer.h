#pragma once
// IPmodule notes open in the desktop's default viewer.

#include "quor/app/forms/moduleNotes.h"

namespace quor {

class QtDesktopViewer : public DesktopViewer {
 public:
  bool open(const std::string& path) override;
};

}  // namespace quor
