#pragma once
// What the Set IPmodule Parameters rules need of an IPmodule instance; a Circuit gives it through
// CircuitParameterModule, tests through a double.

#include <cstdint>
#include <string>

namespace quor {

class Circuit;

class ParameterModule {
 public:
  virtual ~ParameterModule() = default;
  virtual std::string instanceName() const = 0;
  virtual std::string moduleName() const = 0;
  virtual int paramCount() const = 0;
  virtual std::string paramDescription(int k) const = 0;
  virtual std::string paramValue(int k) const = 0;
  virtual void setParamValue(int k, const std::string& text) = 0;
  virtual std::string paramLimitA(int k) const = 0;
  virtual int paramLimitCount() const = 0;
  virtual int resultCount() const = 0;
  virtual std::string resultText(int k) const = 0;
  virtual std::int32_t resultValue(int k) const = 0;
  virtual std::string doFunctions(bool showCodes) = 0;
  virtual int cellClock() const = 0;  // of the first used cell
  virtual void setCellClock(int clock) = 0;
  virtual float clockFrequency(int n) const = 0;
  // Keeps what a calculation writes, and puts the kept state back.
  virtual void saveState() = 0;
  virtual void restoreState() = 0;
};

}  // namespace quor
