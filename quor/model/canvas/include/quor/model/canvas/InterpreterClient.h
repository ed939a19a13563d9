#pragma once
// The route to the C interpreter that IPmodule calculations and the simulation run their generated
// programs through.

#include <string>

namespace quor {

class InterpreterClient {
 public:
  virtual ~InterpreterClient() = default;
  // Runs the program text and returns its value as text, or "ERROR".
  virtual std::string runInterpreter(const std::string& source) = 0;
};

}  // namespace quor
