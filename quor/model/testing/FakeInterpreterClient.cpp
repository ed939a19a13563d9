/*
 * Keeps each source, then uses up the oldest scripted answer, or gives the default when none is
 * left.
 */
#include "quor/model/testing/FakeInterpreterClient.h"

namespace quor::testing {

std::string FakeInterpreterClient::runInterpreter(const std::string& source) {
  sources_.push_back(source);
  if (script_.empty()) return defaultAnswer_;
  std::string result = std::move(script_.front());
  script_.pop_front();
  return result;
}

}  // namespace quor::testing
