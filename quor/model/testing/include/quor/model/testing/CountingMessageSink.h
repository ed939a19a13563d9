#pragma once
// A message sink for the render programs: every box goes to stderr under the program's name and is
// counted, so a program can fail when its drawing raised any box.

#include <string>

#include "platform/messages.h"

namespace quor::testing {

class CountingMessageSink : public platform::MessageSink {
 public:
  explicit CountingMessageSink(std::string program) : program_(std::move(program)) {}
  int show(const platform::MessageBox& box) override;
  int count() const { return count_; }

 private:
  std::string program_;
  int count_ = 0;
};

}  // namespace quor::testing
