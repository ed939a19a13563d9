#pragma once
// The rules of Set Electrical Parameters on a copy of the chip settings: the master clock, the
// four clock dividers as codes (divider = 2 x code, code 0 giving 1) with their frequencies, the
// OUTCLK choice, the reference level with its voltage and the two enables.

#include <array>
#include <string>

#include "platform/messages.h"
#include "quor/chip/ChipSettingsRecord.h"
#include "quor/chip/ports/ChipUi.h"

namespace quor {

class ElectricalParamsForm {
 public:
  static constexpr int VoltageCodeLow = 42;
  static constexpr int VoltageCodeHigh = 214;
  static constexpr int DividerCodeHigh = 31;

  ElectricalParamsForm() = default;
  // Fills every field from the record.
  void init(const ChipSettingsRecord& record);

  // A master clock text that reads as a finite number recomputes every divider from its code.
  void setMasterClockText(const std::string& text);
  void setDividerCode(int clock, int code);
  void setVoltageCode(int code);
  void setOutclk(int choice) { outclk_ = choice; }
  void setVrefEnable(bool on) { vrefEnable_ = on; }
  void setVmrEnable(bool on) { vmrEnable_ = on; }

  // OK: refuses a master clock that is no number above 0 (with its box), warns of clocks above
  // 1000 kHz and accepts.
  bool accept(platform::MessageOwner owner);
  ElectricalParamsResult result() const;

  int outclk() const { return outclk_; }  // -1 before init
  bool vrefEnable() const { return vrefEnable_; }
  bool vmrEnable() const { return vmrEnable_; }
  int voltageCode() const { return voltageCode_; }
  const std::string& voltageText() const { return voltageText_; }
  const std::string& masterClockText() const { return masterClockText_; }
  int divider(int clock) const { return dividers_.at(clock); }
  int dividerCode(int clock) const { return codes_.at(clock); }
  const std::string& clockText(int clock) const { return clockTexts_.at(clock); }

 private:
  void showClock(int clock);

  int outclk_ = -1;
  bool vrefEnable_ = false;
  bool vmrEnable_ = false;
  int voltageCode_ = 0;
  std::string voltageText_;
  std::string masterClockText_;
  float masterClock_ = 0;
  std::array<int, 4> dividers_{};
  std::array<int, 4> codes_{};
  std::array<std::string, 4> clockTexts_;
};

}  // namespace quor
