/*
 * Runs a program through the borrowed worker and returns its value as text. A worker that was not
 * created ends the call with "ERROR", while an error code only shows the message and program
 * first: the reply's value is still converted afterwards.
 */
#include "quor/sim/WorkerInterpreterClient.h"

#include "platform/numbers.h"
#include "quor/sim/TextDisplayPort.h"
#include "quor/sim/interpreterErrorText.h"

namespace quor {
namespace {

std::string valueText(const platform::InterpreterReply& reply) {
  using Type = platform::InterpreterValueType;
  switch (reply.type) {
    case Type::Int:
      return platform::formatNumber("%d", reply.intValue);
    case Type::Double:
      return platform::formatNumber("%f", reply.doubleValue);
    case Type::Text:
      // Stops at the first NUL; without one the whole text is kept.
      return reply.text.substr(0, reply.text.find('\0'));
    case Type::Bool:
      // Only the low 16 bits count, as a signed number: 65535 prints as -1.
      return platform::formatNumber("%d",
                                    static_cast<int>(static_cast<std::int16_t>(reply.intValue)));
    case Type::Empty:
      break;
  }
  return "ERROR";
}

}  // namespace

std::string WorkerInterpreterClient::runInterpreter(const std::string& source) {
  const platform::InterpreterReply reply = worker_->run(source);
  if (!reply.created) {
    platform::showMessage(
        owner_, "Error",
        "C Interpreter creation error\nUnknown error\n" + reply.workerPath + ": " + reply.reason,
        platform::MessageIcon::Warning);
    return "ERROR";
  }
  if (reply.code != 0) {
    std::string text = interpreterErrorText(reply.code) +
                       ".  \nEncountered while attempting to interpret:\n\n" + source;
    if (!reply.diagnostic.empty()) {
      // Starts the diagnostic after one blank line whether or not the program ends in a line feed.
      if (!source.empty() && source.back() != '\n') text += "\n";
      text += "\n" + reply.diagnostic + "\n";
    }
    showTextDisplay(owner_, text);
  }
  return valueText(reply);
}

}  // namespace quor
