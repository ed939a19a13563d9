/*
 * Turns edits of the clocks and the reference level into the values and texts a dialog shows,
 * working on its own copy of the fields. init must come first, since later edits build on the
 * clock and dividers it loads; accept then checks the typed clock and result hands back the
 * fields.
 */
#include "quor/chip/ports/ElectricalParamsForm.h"

#include <algorithm>
#include <cmath>

#include "platform/numbers.h"

namespace quor {

namespace {

double volts(int code) { return code * 0.02877 - 3.6826; }

// The master clock as typed: the whole text a finite number.
bool readMasterClock(const std::string& text, float& value) {
  float read = 0;
  const std::size_t used = platform::parseFloat(text, read);
  // Trailing blanks and tabs pass: "1000 " reads as 1000, while "1000x" is refused. On a refusal
  // value is not written, so the caller's earlier clock survives a bad text.
  if (used == 0 || text.find_first_not_of(" \t", used) != std::string::npos) return false;
  if (!std::isfinite(read)) return false;
  value = read;
  return true;
}

}  // namespace

void ElectricalParamsForm::init(const ChipSettingsRecord& record) {
  outclk_ = record.outclk;
  voltageCode_ = record.referenceCode;
  vrefEnable_ = record.vrefEnable != 0;
  vmrEnable_ = record.vmrEnable != 0;
  // At start the level is shown as computed, so code 128 reads "-0.000 Volts".
  voltageText_ = platform::formatNumber("%5.3f Volts", volts(voltageCode_));
  masterClock_ = record.masterClock;
  masterClockText_ = platform::formatNumber("%1.3f", masterClock_);
  for (int n = 0; n < 4; ++n) {
    // A divider below 1 would divide by zero or flip the sign of the clock.
    dividers_[n] = std::max(1, record.dividers[n]);
    // The stored divider is kept even where no code gives it: 5 shows code 2 and stays 5 until
    // setDividerCode makes it 4.
    codes_[n] = std::min(dividers_[n] / 2, DividerCodeHigh);
    showClock(n);
  }
}

void ElectricalParamsForm::showClock(int clock) {
  clockTexts_[clock] = platform::formatNumber("%1.3f", masterClock_ / dividers_[clock]);
}

void ElectricalParamsForm::setDividerCode(int clock, int code) {
  codes_.at(clock) = std::clamp(code, 0, DividerCodeHigh);
  dividers_[clock] = codes_[clock] == 0 ? 1 : 2 * codes_[clock];
  showClock(clock);
}

void ElectricalParamsForm::setMasterClockText(const std::string& text) {
  masterClockText_ = text;
  if (!readMasterClock(text, masterClock_)) return;
  for (int n = 0; n < 4; ++n) setDividerCode(n, codes_[n]);
}

void ElectricalParamsForm::setVoltageCode(int code) {
  voltageCode_ = code;
  double v = volts(code);
  // Code 128 computes to -0.00004, which would print as "-0.000"; here it becomes 0.000.
  if (std::abs(v) < 0.0001) v = 0.0;
  voltageText_ = platform::formatNumber("%5.3f Volts", v);
}

bool ElectricalParamsForm::accept(platform::MessageOwner owner) {
  float fc = 0;
  // The text is read again because masterClock_ still holds the last readable value when the typed
  // text is no number.
  if (!readMasterClock(masterClockText_, fc) || !(fc > 0)) {
    platform::showMessage(owner, "info",
                          "Please enter a master clock frequency greater than 0 KHz.");
    return false;
  }
  static constexpr const char* Lines[4] = {
      "Clock 0 Frequency exceeds 1000 KHz\r\n", "Clock 1 Frequency exceeds 1000 KHz\r\n",
      "Clock 2 Frequency exceeds 1000 KHz\r\n", "Clock 3 Frequency exceeds 1000 KHz \r\n"};
  std::string warning;
  for (int n = 0; n < 4; ++n) {
    // Exactly 1000 passes: 4000 with divider 4 does not warn, with divider 2 it gives 2000 and
    // does.
    if (fc / dividers_[n] > 1000.0) warning += Lines[n];
  }
  if (!warning.empty())
    platform::showMessage(owner, "Clock Frequencies", "\r\nWARNING\r\n" + warning);
  return true;
}

ElectricalParamsResult ElectricalParamsForm::result() const {
  ElectricalParamsResult r;
  r.ok = true;
  r.masterClockText = masterClockText_;
  r.dividers = dividers_;
  r.outclk = outclk_;
  r.referenceCode = voltageCode_;
  r.vrefEnable = vrefEnable_ ? 1 : 0;
  r.vmrEnable = vmrEnable_ ? 1 : 0;
  return r;
}

}  // namespace quor
