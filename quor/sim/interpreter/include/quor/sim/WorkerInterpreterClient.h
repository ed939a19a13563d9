#pragma once
// The designer's interpreter client: runs a program through the process's interpreter worker and
// turns its reply into text. An error shows its message with the program in the Text Display; a
// worker that cannot be started shows a box. Either way the caller gets text back ("ERROR" when
// there is no value).

#include <string>

#include "platform/Interpreter.h"
#include "platform/messages.h"
#include "quor/model/canvas/InterpreterClient.h"

namespace quor {

class WorkerInterpreterClient : public InterpreterClient {
 public:
  // The worker is borrowed; the owner is the window that owns the boxes and the Text Display.
  WorkerInterpreterClient(platform::Interpreter& worker, platform::MessageOwner owner)
      : worker_(&worker), owner_(owner) {}

  std::string runInterpreter(const std::string& source) override;

 private:
  platform::Interpreter* worker_;
  platform::MessageOwner owner_;
};

}  // namespace quor
