#pragma once
// An interpreter client for tests: answers from a script and keeps every program it was given.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "quor/model/canvas/InterpreterClient.h"

namespace quor::testing {

class FakeInterpreterClient : public InterpreterClient {
 public:
  // Programs past the script get the default answer.
  explicit FakeInterpreterClient(std::string defaultAnswer = "ERROR")
      : defaultAnswer_(std::move(defaultAnswer)) {}

  void answer(std::string result) { script_.push_back(std::move(result)); }
  std::string runInterpreter(const std::string& source) override;

  const std::vector<std::string>& sources() const { return sources_; }

 private:
  std::string defaultAnswer_;
  std::deque<std::string> script_;
  std::vector<std::string> sources_;
};

}  // namespace quor::testing
