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
      return reply.text.substr(0, reply.text.find('\0'));
    case Type::Bool:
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
    showInterpreterCreationError(owner_, reply.workerPath, reply.reason);
    return "ERROR";
  }
  if (reply.code != 0) {
    showTextDisplay(owner_, interpreterFailureText(reply.code, source, reply.diagnostic));
  }
  return valueText(reply);
}

}  // namespace quor
