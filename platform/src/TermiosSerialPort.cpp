#include "platform/TermiosSerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/ini.h"
#include "platform/numbers.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

speed_t standardSpeed(int baud) {
  switch (baud) {
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return B0;
  }
}

// Errors of a device that has gone, as against one that is only slow.
bool isHangUpError(int error) { return error == EIO || error == ENXIO || error == ENODEV; }

int remainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

std::unique_ptr<SerialPort> openSerialPort(const std::string& device, std::string* error) {
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 || ::ioctl(fd, TIOCEXCL) != 0) {
    if (error != nullptr) *error = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return nullptr;
  }
  return std::make_unique<TermiosSerialPort>(fd);
}

std::string resolveComPort(int n, const std::string& iniPath) {
  const std::string device = readProfileString("Ports", formatNumber("COM%d", n), "", 256, iniPath);
  return device.empty() ? formatNumber("/dev/ttyS%d", n - 1) : device;
}

TermiosSerialPort::~TermiosSerialPort() {
  if (fd_ >= 0) ::close(fd_);
}

bool TermiosSerialPort::fail(const char* what) {
  error_ = std::string(what) + ": " + std::strerror(errno);
  return false;
}

bool TermiosSerialPort::failHungUp() {
  hungUp_ = true;
  error_ = "the device hung up";
  return false;
}

bool TermiosSerialPort::setupQueues(int, int) { return true; }

bool TermiosSerialPort::saveSettings() {
  if (::tcgetattr(fd_, &savedSettings_) != 0) return fail("tcgetattr");
  saved_ = true;
  return true;
}

bool TermiosSerialPort::applySettings(int baud) {
  termios t{};
  if (saved_) {
    t = savedSettings_;
  } else if (::tcgetattr(fd_, &t) != 0) {
    return fail("tcgetattr");
  }
  ::cfmakeraw(&t);
  t.c_cflag &= ~(CSIZE | PARENB | CSTOPB);
  t.c_cflag |= CS8 | CLOCAL | CREAD | CRTSCTS;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  const speed_t speed = standardSpeed(baud);
  if (speed != B0 && ::cfsetspeed(&t, speed) != 0) return fail("cfsetspeed");
  if (::tcsetattr(fd_, TCSANOW, &t) != 0) return fail("tcsetattr");
  if (speed == B0 && !setArbitraryBaudRate(fd_, baud)) return fail("baud rate");
  // Devices without modem lines (a pseudo-terminal) have no DTR to drop.
  int dtr = TIOCM_DTR;
  if (::ioctl(fd_, TIOCMBIC, &dtr) != 0 && errno != ENOTTY) {
    return fail("TIOCMBIC");
  }
  return true;
}

bool TermiosSerialPort::setTimeouts(int readMs, int writeMs) {
  readMs_ = readMs;
  writeMs_ = writeMs;
  return true;
}

bool TermiosSerialPort::restoreSettings() {
  if (!saved_) return true;
  if (::tcsetattr(fd_, TCSANOW, &savedSettings_) != 0) return fail("tcsetattr");
  return true;
}

bool TermiosSerialPort::isHeldForCts() {
  termios t{};
  if (::tcgetattr(fd_, &t) != 0 || (t.c_cflag & CRTSCTS) == 0) return false;
  int lines = 0;
  if (::ioctl(fd_, TIOCMGET, &lines) != 0) return false;
  return (lines & TIOCM_CTS) == 0;
}

bool TermiosSerialPort::write(const std::uint8_t* data, std::size_t size, std::size_t& written) {
  return transfer(const_cast<std::uint8_t*>(data), size, written, true);
}

bool TermiosSerialPort::read(std::uint8_t* data, std::size_t size, std::size_t& got) {
  return transfer(data, size, got, false);
}

bool TermiosSerialPort::discardInput() {
  if (hungUp_) return failHungUp();
  if (::tcflush(fd_, TCIFLUSH) != 0) return isHangUpError(errno) ? failHungUp() : fail("tcflush");
  // Whatever reached the port while the flush ran is read and dropped too, a bounded amount: a
  // line that never stops talking is the status poll's to judge.
  std::uint8_t scratch[256];
  for (int i = 0; i < 16; ++i) {
    const ssize_t n = ::read(fd_, scratch, sizeof scratch);
    if (n > 0) continue;
    if (n == 0 || isHangUpError(errno)) return failHungUp();
    if (errno == EAGAIN) return true;
    if (errno != EINTR) return fail("read");
  }
  return true;
}

bool TermiosSerialPort::transfer(std::uint8_t* data, std::size_t size, std::size_t& done,
                                 bool writing) {
  done = 0;
  if (hungUp_) return failHungUp();
  const auto deadline = Clock::now() + std::chrono::milliseconds(writing ? writeMs_ : readMs_);
  bool lineTrouble = false;
  while (done < size) {
    const ssize_t n =
        writing ? ::write(fd_, data + done, size - done) : ::read(fd_, data + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    // A hung-up line reads end of file and polls ready at once: it is gone, not quiet, and
    // waiting out the time-out would only spin.
    if (n == 0 && !writing) return failHungUp();
    if (n < 0 && isHangUpError(errno)) return failHungUp();
    if (n < 0 && errno != EAGAIN && errno != EINTR) return fail(writing ? "write" : "read");
    // Whatever the time-out leaves undone is no error: the caller counts the bytes.
    pollfd p{fd_, static_cast<short>(writing ? POLLOUT : POLLIN), 0};
    const int wait = remainingMs(deadline);
    if (wait == 0) break;
    const int ready = ::poll(&p, 1, wait);
    if (ready < 0 && errno != EINTR) return fail("poll");
    if (ready > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      // Bytes that arrived before a hang-up are still read; a second report is the end.
      if (lineTrouble || (p.revents & POLLNVAL) != 0) return failHungUp();
      lineTrouble = true;
    }
  }
  return true;
}

}  // namespace platform
