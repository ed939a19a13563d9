/*
 * Groups per-slot data under two counts, one for parameters and one for results, beside single
 * fields such as the codes, names and cell. Single fields are mostly read and set inline, while
 * slot access checks its index first. The counts do not guard that access: a slot past its count
 * can still be read or written, as only Slots bounds an index. Setting a count clears nothing, so
 * old result lines stay until they are overwritten or reset.
 */
#pragma once
// The library's record behind the TransferData interface.

#include <array>
#include <string>

#include "ravelin/ravelin.h"

namespace ravelin {

class TransferDataImpl final : public TransferData {
 public:
  // Length of every per-slot array, so valid indexes run from 0 to 19; one constant keeps the
  // bounds checks and the arrays in step.
  static constexpr unsigned int Slots = 20;
  // Counts stop one short of the slots: the slot at resultCount is the line a script is still
  // building.
  static constexpr unsigned int MaxCount = 19;
  static constexpr unsigned int MaxCode = 255;

  TransferDataImpl();
  virtual ~TransferDataImpl();
  // Clears codes, flags, counts, values, range and value texts and result lines; keeps the limit
  // texts, the names, the cell and the clock.
  virtual void reset();

  int getFunctionFound() override { return functionFound_; }
  int getCapacitorsValid() override { return capacitorsValid_; }
  // The casts lose nothing, as setCode() never stores more than 255.
  int getCA() override { return static_cast<int>(codes_[0]); }
  int getCB() override { return static_cast<int>(codes_[1]); }
  int getCC() override { return static_cast<int>(codes_[2]); }
  int getCD() override { return static_cast<int>(codes_[3]); }
  int getCI() override { return static_cast<int>(codes_[4]); }
  const char* getLibraryName() override { return libraryName_.c_str(); }
  const char* getFunctionName() override { return functionName_.c_str(); }
  int getCellX() override { return cellX_; }
  int getCellY() override { return cellY_; }
  double getClock() override { return clock_; }
  // Values, ranges and parameters share one count, so setParameterCount() changes all three.
  int getValueCount() override { return static_cast<int>(parameterCount_); }
  const char* getValueText(unsigned int index) override { return textAt(valueText_, index); }
  int getRangeCount() override { return static_cast<int>(parameterCount_); }
  const char* getRangeText(unsigned int index) override { return textAt(rangeText_, index); }
  const char* getLimitText(unsigned int index) override { return textAt(limitText_, index); }
  int getParameterCount() override { return static_cast<int>(parameterCount_); }
  double getParameter(unsigned int index) override;
  int getResultCount() override { return static_cast<int>(resultCount_); }
  const char* getResultLine(unsigned int index) override { return textAt(resultLine_, index); }
  int getAdjusted(unsigned int index) override;
  void showCapacitorValues() override;
  void setFunctionName(const char* name) override;
  void setLibraryName(const char* name) override;
  void setCellX(int x) override { cellX_ = x; }
  void setCellY(int y) override { cellY_ = y; }
  void setCell(int x, int y) override;
  void setClock(double hertz) override { clock_ = hertz; }
  void setParameterCount(unsigned int count) override;
  void setRangeText(unsigned int index, const char* text) override;
  void setLimitText(unsigned int index, const char* text) override;
  void setParameter(unsigned int index, double value) override;
  void setCA(unsigned int code) override { setCode(0, code); }
  void setCB(unsigned int code) override { setCode(1, code); }
  void setCC(unsigned int code) override { setCode(2, code); }
  void setCD(unsigned int code) override { setCode(3, code); }
  void setCI(unsigned int code) override { setCode(4, code); }
  // This flag and the next can only be raised; reset() is what lowers them again.
  void setFunctionFound() override { functionFound_ = 1; }
  void setCapacitorsValid() override { capacitorsValid_ = 1; }
  void setResultCount(unsigned int count) override;
  void setValueText(unsigned int index, const char* text) override;
  void setResultLine(unsigned int index, const char* text) override;
  void setAdjusted(unsigned int index) override;
  void clearAdjusted(unsigned int index) override;
  void release() override;

 private:
  using Texts = std::array<std::string, Slots>;

  // Gives an empty string for an index of 20 or more, so the result is never null.
  static const char* textAt(const Texts& texts, unsigned int index);
  // Null is stored as an empty text; an index past the slots is ignored.
  static void storeText(Texts& texts, unsigned int index, const char* text);
  void setCode(int which, unsigned int code);

  std::array<unsigned int, 5> codes_{};  // CA, CB, CC, CD, CI
  int functionFound_ = 0;
  int capacitorsValid_ = 0;
  unsigned int parameterCount_ = 0;
  Texts valueText_;
  Texts rangeText_;
  // Not touched by reset(), so limit texts from one round are still there in the next unless set
  // again.
  Texts limitText_;
  std::array<double, Slots> parameter_{};
  std::array<int, Slots> adjusted_{};
  unsigned int resultCount_ = 0;
  Texts resultLine_;
  std::string libraryName_;
  std::string functionName_;
  int cellX_ = 0;
  int cellY_ = 0;
  double clock_ = 0.0;
};

}  // namespace ravelin
