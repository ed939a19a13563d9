/*
 * Prints each box, counts it and answers OK at once, so that no run waits for a user.
 */
#include "quor/model/testing/CountingMessageSink.h"

#include <cstdio>

namespace quor::testing {

int CountingMessageSink::show(const platform::MessageBox& box) {
  std::fprintf(stderr, "%s: message box \"%s\": %s\n", program_.c_str(), box.caption.c_str(),
               box.text.c_str());
  ++count_;
  return platform::AnswerOk;
}

}  // namespace quor::testing
