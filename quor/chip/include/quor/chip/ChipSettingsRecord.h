#pragma once
// The chip settings a chip model loads from and saves to [Settings] Values of quor.ini, and that
// the document keeps while it replaces one chip model by another: serial port and baud rate,
// sound cues, bias, OUTCLK, reference level with its two enables, clock dividers and clocks, and
// the three paths. A default-constructed record holds the factory values.

#include <array>
#include <cstdint>
#include <string>

namespace quor {

struct ChipSettingsRecord {
  std::int32_t port = 1;             // serial port, counted from 1
  std::int32_t bias = 3;             // [Device] OverrideIBIAS replaces it
  std::int32_t outclk = 4;           // 0-3: clock 1-4 drives OUTCLK, 4: none
  std::int32_t referenceCode = 163;  // volts = code x 0.02877 - 3.6826
  std::int32_t vrefEnable = 1;
  std::int32_t vmrEnable = 1;
  std::array<std::int32_t, 4> dividers{1, 2, 4, 8};
  float masterClock = 1000.0f;                                   // kHz
  std::array<float, 4> clocks{1000.0f, 500.0f, 250.0f, 125.0f};  // kHz
  std::int32_t sound = 0;
  std::string startDirectory;
  std::string pathName;
  std::string fileName;
  std::int32_t baud = 9600;

  bool operator==(const ChipSettingsRecord&) const = default;
};

}  // namespace quor
