#pragma once
// A message sink for tests: keeps every box shown and answers from a script. A box past the end
// of the script is a test failure.

#include <deque>
#include <initializer_list>
#include <vector>

#include "platform/messages.h"

namespace platform::testing {

class RecordingMessageSink : public MessageSink {
 public:
  RecordingMessageSink() = default;
  explicit RecordingMessageSink(std::initializer_list<int> answers) : script_(answers) {}

  void answer(int answer) { script_.push_back(answer); }
  // Lets boxes past the script answer their first button instead of failing the test.
  void answerFirstButtonWhenUnscripted() { lenient_ = true; }

  int show(const MessageBox& box) override;

  const std::vector<MessageBox>& shown() const { return shown_; }
  std::size_t unusedAnswers() const { return script_.size(); }

 private:
  std::vector<MessageBox> shown_;
  std::deque<int> script_;
  bool lenient_ = false;
};

// Installs a recording sink for the lifetime of the object.
class ScopedRecordingSink : public RecordingMessageSink {
 public:
  ScopedRecordingSink() : guard_(*this) {}
  explicit ScopedRecordingSink(std::initializer_list<int> answers)
      : RecordingMessageSink(answers), guard_(*this) {}

 private:
  ScopedMessageSink guard_;
};

}  // namespace platform::testing
