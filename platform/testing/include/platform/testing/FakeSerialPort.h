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
  // The answer to each LF written, in order; once they are used up LFs go unanswered.
  std::deque<std::uint8_t> answers;
  bool failReads = false;
  // The write call (counted from 0) at which the device goes away; from then on every call
  // fails and the port reports it hung up. Negative: never.
  int hangUpAtWrite = -1;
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
  bool discardInput() override;
  bool hungUp() const override { return hungUp_; }
  std::string lastError() const override {
    return hungUp_ ? "the device hung up" : "Input/output error";
  }

 private:
  FakeSerialScript script_;
  FakeSerialLog* log_;
  std::deque<std::uint8_t> input_;  // answered, not read yet
  int writes_ = 0;
  bool hungUp_ = false;
};

}  // namespace platform::testing
