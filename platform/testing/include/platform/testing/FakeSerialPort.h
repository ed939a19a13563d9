#pragma once
// A serial port for tests: it records what was written and the calls made, answers reads from a
// queue, and fails the steps a test scripts.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/SerialPort.h"

namespace platform::testing {

struct FakeSerialScript {
  bool failQueues = false;
  bool failSettings = false;
  bool ctsHeld = false;
  // Characters each write call takes, in order, before the rest are taken whole; a negative
  // entry makes that call fail.
  std::deque<int> writeLimits;
  // Bytes the reads answer one by one; an empty queue reads nothing.
  std::deque<std::uint8_t> answers;
  bool failReads = false;
};

struct FakeSerialLog {
  std::vector<std::uint8_t> written;
  std::vector<std::string> calls;  // "applySettings(9600)", "setTimeouts(500,500)", "restore"
  int baud = 0;
};

class FakeSerialPort : public SerialPort {
 public:
  FakeSerialPort(FakeSerialScript script, FakeSerialLog& log)
      : script_(std::move(script)), log_(&log) {}

  bool setupQueues(int inputSize, int outputSize) override;
  bool saveSettings() override;
  bool applySettings(int baud) override;
  bool setTimeouts(int readMs, int writeMs) override;
  bool restoreSettings() override;
  bool isHeldForCts() override { return script_.ctsHeld; }
  bool write(const std::uint8_t* data, std::size_t size, std::size_t& written) override;
  bool read(std::uint8_t* data, std::size_t size, std::size_t& got) override;
  std::string lastError() const override { return "Input/output error"; }

 private:
  FakeSerialScript script_;
  FakeSerialLog* log_;
};

}  // namespace platform::testing
