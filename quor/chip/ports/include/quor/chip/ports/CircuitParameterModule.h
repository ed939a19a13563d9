/*
 * Adapts one Circuit to the ParameterModule interface by forwarding each call, so a write made
 * through it lands on the circuit itself at once. It holds the circuit by reference, so the
 * circuit must outlive it, and its only own data is one kept calculation state.
 */
#pragma once
// A placed IPmodule as the Set IPmodule Parameters rules see it.

#include "quor/chip/ports/ParameterModule.h"
#include "quor/model/circuit/Circuit.h"

namespace quor {

class CircuitParameterModule : public ParameterModule {
 public:
  explicit CircuitParameterModule(Circuit& circuit) : c_(circuit) {}

  std::string instanceName() const override { return c_.getInstanceName(); }
  std::string moduleName() const override { return c_.getModuleName(); }
  int paramCount() const override { return c_.getParamCount(); }
  std::string paramDescription(int k) const override { return c_.getParamDescription(k); }
  std::string paramValue(int k) const override { return c_.getParamValue(k); }
  void setParamValue(int k, const std::string& text) override { c_.setParamValue(k, text); }
  std::string paramLimitA(int k) const override { return c_.getParamLimitA(k); }
  int paramLimitCount() const override { return c_.getParamLimitCount(); }
  int resultCount() const override { return c_.getResultCount(); }
  std::string resultText(int k) const override { return c_.getResultText(k); }
  std::int32_t resultValue(int k) const override { return c_.getResultValue(k); }
  std::string doFunctions(bool showCodes) override { return c_.doFunctions(showCodes); }
  // The module's clock is read and set through used cell 0 only.
  int cellClock() const override { return c_.getCellClock(0); }
  void setCellClock(int clock) override { c_.setCellClock(0, clock); }
  float clockFrequency(int n) const override { return c_.getClockFrequency(n); }
  // There is one slot, so a second save overwrites the first; SetParametersForm therefore saves
  // once, before its first calculation.
  void saveState() override { saved_ = c_.saveCalculationState(); }
  void restoreState() override { c_.restoreCalculationState(saved_); }

 private:
  Circuit& c_;
  Circuit::CalculationState saved_;
};

}  // namespace quor
