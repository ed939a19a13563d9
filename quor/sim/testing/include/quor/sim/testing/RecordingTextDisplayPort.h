#pragma once
// A Text Display port for tests: keeps every text shown with its owner and answers run flags from
// a script (0 past its end).

#include <deque>
#include <string>
#include <vector>

#include "quor/sim/TextDisplayPort.h"

namespace quor::testing {

class RecordingTextDisplayPort : public TextDisplayPort {
 public:
  struct Shown {
    platform::MessageOwner owner;
    std::string text;
  };

  void answer(int runFlag) { script_.push_back(runFlag); }
  int showTextDisplay(platform::MessageOwner owner, const std::string& text) override;

  const std::vector<Shown>& shown() const { return shown_; }
  std::vector<std::string> texts() const;

 private:
  std::vector<Shown> shown_;
  std::deque<int> script_;
};

// Installs a recording port for the lifetime of the object.
class ScopedRecordingTextDisplayPort : public RecordingTextDisplayPort {
 public:
  ScopedRecordingTextDisplayPort() : guard_(*this) {}

 private:
  ScopedTextDisplayPort guard_;
};

}  // namespace quor::testing
