#pragma once
// A frame port for tests: keeps every status text and cursor call in order.

#include <string>
#include <vector>

#include "quor/model/canvas/FramePort.h"

namespace quor::testing {

class RecordingFramePort : public FramePort {
 public:
  void setStatusText(const std::string& text) override;
  void showCursor() override;
  void hideCursor() override;

  // "setStatusText(For Help, press F1)", "showCursor", "hideCursor".
  const std::vector<std::string>& calls() const { return calls_; }
  // The text pane 0 shows now.
  const std::string& statusText() const { return statusText_; }
  void clear() { calls_.clear(); }

 private:
  std::vector<std::string> calls_;
  std::string statusText_;
};

// Installs a recording port for the lifetime of the object.
class ScopedRecordingFramePort : public RecordingFramePort {
 public:
  ScopedRecordingFramePort() : guard_(*this) {}

 private:
  ScopedFramePort guard_;
};

}  // namespace quor::testing
