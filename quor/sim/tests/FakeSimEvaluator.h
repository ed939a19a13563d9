#pragma once
// An evaluator for engine tests: answers each evaluation from a function of the module and its
// data lines, and keeps every program text it was given.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "quor/sim/engine/SimEngine.h"
#include "quor/sim/engine/simText.h"

namespace quor::testing {

class FakeSimEvaluator : public SimEvaluator {
 public:
  struct Answer {
    std::uint32_t code = 0;
    std::string text;
  };
  using Script = std::function<Answer(const SimModulePlan&, const SimDataLines&)>;

  explicit FakeSimEvaluator(Script script) : script_(std::move(script)) {}

  std::uint32_t evaluate(const SimEvaluationContext& context, const SimModulePlan& module,
                         const SimDataLines& data, std::string& result, std::string&) override {
    texts.push_back(programText(module, data));
    modules.push_back(context.module);
    const Answer answer = script_(module, data);
    result = answer.text;
    return answer.code;
  }

  std::vector<std::string> texts;
  std::vector<int> modules;

 private:
  Script script_;
};

inline std::string fixed(double v) {
  std::string s;
  appendFixed(s, v);
  return s;
}

// The test modules' equations, worked out here: SIMG k * VinA_0 with k = -1, SIMCNT and SIMMIN
// Vout_1 + 1, SIMLAT VinA_0; anything else answers "0".
inline FakeSimEvaluator::Answer testModuleAnswer(const SimModulePlan& m, const SimDataLines& d) {
  const double vout1 = d.values[static_cast<std::size_t>(4 * m.inputCount)];
  if (m.moduleId == "SIMG") return {0, fixed(-d.values[0])};
  if (m.moduleId == "SIMCNT" || m.moduleId == "SIMMIN") return {0, fixed(vout1 + 1.0)};
  if (m.moduleId == "SIMLAT") return {0, fixed(d.values[0])};
  return {0, "0"};
}

}  // namespace quor::testing
