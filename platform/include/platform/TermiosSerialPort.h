#pragma once
// A serial port on a termios device.

#include <termios.h>

#include "platform/SerialPort.h"

namespace platform {

class TermiosSerialPort : public SerialPort {
 public:
  // Takes over an open descriptor.
  explicit TermiosSerialPort(int fd) : fd_(fd) {}
  ~TermiosSerialPort() override;
  TermiosSerialPort(const TermiosSerialPort&) = delete;
  TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

  bool setupQueues(int inputSize, int outputSize) override;
  bool saveSettings() override;
  bool applySettings(int baud) override;
  bool setTimeouts(int readMs, int writeMs) override;
  bool restoreSettings() override;
  bool isHeldForCts() override;
  bool write(const std::uint8_t* data, std::size_t size, std::size_t& written) override;
  bool read(std::uint8_t* data, std::size_t size, std::size_t& got) override;
  bool discardInput() override;
  bool hungUp() const override { return hungUp_; }
  std::string lastError() const override { return error_; }

 private:
  bool fail(const char* what);
  bool failHungUp();
  // A write (or read) until done or the time-out has passed.
  bool transfer(std::uint8_t* data, std::size_t size, std::size_t& done, bool writing);

  int fd_;
  bool saved_ = false;
  bool hungUp_ = false;
  termios savedSettings_{};
  int readMs_ = 1000;
  int writeMs_ = 1000;
  std::string error_;
};

// Sets a rate that has no B-constant through the kernel's termios2 (BOTHER); false on failure.
// Kept apart because the kernel's termios header clashes with the C library's.
bool setArbitraryBaudRate(int fd, int baud);
// The output rate the kernel holds for the descriptor, or -1.
int readBaudRate(int fd);

}  // namespace platform
