#pragma once
// A serial port as the chip download drives it: raw 8N1 with CTS flow control, the settings saved
// before and restored after, writes and reads bounded by time-outs. A failed call returns false
// and leaves the system's text for the error in lastError().

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // The driver's queue sizes (the kernel's own queues serve here).
  virtual bool setupQueues(int inputSize, int outputSize) = 0;
  // Keeps the port's current line settings for restore().
  virtual bool saveSettings() = 0;
  // Raw mode, 8 data bits, no parity, 1 stop bit, CTS flow control, no XON/XOFF, DTR dropped.
  virtual bool applySettings(int baud) = 0;
  // The total time a write or a read may take, in milliseconds.
  virtual bool setTimeouts(int readMs, int writeMs) = 0;
  // Puts back what saveSettings() kept; nothing when it kept nothing.
  virtual bool restoreSettings() = 0;
  // Whether output is held back because CTS is low under CTS flow control.
  virtual bool isHeldForCts() = 0;
  // Writes what it can within the write time-out; a short or empty write is no error.
  virtual bool write(const std::uint8_t* data, std::size_t size, std::size_t& written) = 0;
  // Reads what arrives within the read time-out; no byte at all is no error.
  virtual bool read(std::uint8_t* data, std::size_t size, std::size_t& got) = 0;
  // Drops what has arrived and was not read yet.
  virtual bool discardInput() = 0;
  // Whether the device has gone (hung up, unplugged): every later call fails at once.
  virtual bool hungUp() const = 0;
  virtual std::string lastError() const = 0;
};

// Opens the device for reading and writing, exclusively; null with the error text on failure.
std::unique_ptr<SerialPort> openSerialPort(const std::string& device, std::string* error = nullptr);

// The device of COMn: [Ports] COMn of the ini file when it names one, else /dev/ttyS<n-1>.
std::string resolveComPort(int n, const std::string& iniPath);

}  // namespace platform
