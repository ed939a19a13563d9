#pragma once
// Runs each evaluation's program text through the interpreter client, one compile per call. The
// client shows its own errors. While showEquations is set, every text first goes to the Text
// Display, and closing it with RUN clears the flag.

#include "platform/messages.h"
#include "quor/model/canvas/InterpreterClient.h"
#include "quor/sim/engine/SimEngine.h"

namespace quor {

class PerEvaluationEvaluator : public SimEvaluator {
 public:
  PerEvaluationEvaluator(InterpreterClient& client, platform::MessageOwner owner,
                         bool& showEquations)
      : client_(&client), owner_(owner), showEquations_(&showEquations) {}

  std::uint32_t evaluate(const SimEvaluationContext& context, const SimModulePlan& module,
                         const SimDataLines& data, std::string& result,
                         std::string& diagnostic) override;

 private:
  InterpreterClient* client_;
  platform::MessageOwner owner_;
  bool* showEquations_;
};

}  // namespace quor
