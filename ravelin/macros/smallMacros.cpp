// The macros without filter fitting.

#include <array>

#include "macros/macroFunctions.h"
#include "macros/macroHelpers.h"
#include "platform/numbers.h"

namespace ravelin {

// The IPmodules that need no capacitor codes of their own: only the temperature is echoed, and
// the codes are usable at whatever cell is asked about.
void macro_NULL(TransferData& record) {
  double temperature = getParameterInRange(record, 0, -45, 105, false);
  if (!allNumbers({temperature})) return;
  record.setCapacitorsValid();
  record.setValueText(0, platform::formatNumber("%.1f", temperature).c_str());
  record.setResultCount(1);
  record.setResultLine(0, formatMaxClockFrequency(1e-6).c_str());
}

// The five codes given directly, for any cell.
void macro_RawCodes(TransferData& record) {
  std::array<double, 5> values{};
  for (unsigned int i = 0; i < values.size(); ++i) {
    values[i] = getParameterInRange(record, i, 0, 255, false);
  }
  if (!allNumbers({values[0], values[1], values[2], values[3], values[4]})) return;
  std::array<unsigned int, 5> codes{};
  for (unsigned int i = 0; i < codes.size(); ++i) {
    codes[i] = static_cast<unsigned int>(values[i] + 0.5);
    record.setValueText(i, platform::formatNumber("%d", static_cast<int>(codes[i])).c_str());
  }
  record.setCapacitorsValid();
  record.setCA(codes[0]);
  record.setCB(codes[1]);
  record.setCC(codes[2]);
  record.setCD(codes[3]);
  record.setCI(codes[4]);
}

// Not computed yet: each is found, and its codes stay invalid.
void macro_S1(TransferData&) {}
void macro_S2(TransferData&) {}
void macro_V3(TransferData&) {}
void macro_V4(TransferData&) {}
void macro_M2(TransferData&) {}

}  // namespace ravelin
