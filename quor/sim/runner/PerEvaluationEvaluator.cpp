/*
 * Builds each evaluation's program text, shows it first while the flag is set, and runs it through
 * the client.
 */
#include "quor/sim/PerEvaluationEvaluator.h"

#include "quor/sim/TextDisplayPort.h"
#include "quor/sim/engine/simText.h"

namespace quor {

std::uint32_t PerEvaluationEvaluator::evaluate(const SimEvaluationContext&,
                                               const SimModulePlan& module,
                                               const SimDataLines& data, std::string& result,
                                               std::string&) {
  const std::string text = programText(module, data);
  // The flag is the caller's own variable, so clearing it here also affects later evaluators.
  if (*showEquations_ && showTextDisplay(owner_, text) != 0) *showEquations_ = false;
  result = client_->runInterpreter(text);
  return 0;
}

}  // namespace quor
