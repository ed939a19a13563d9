// The termios serial port on a pseudo-terminal, and the device a COM number names.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/TermiosSerialPort.h"

namespace platform {
namespace {

// Gives each test a connected pseudo-terminal pair. The port under test opens the slave end by
// name, while the test plays the device on the master end, writing what the port should receive
// and reading what it sent.
class SerialPortPty : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[256] = {};
    ASSERT_EQ(::openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    name_ = name;
    // Taken before any port opens the line, so that a test can tell whether restoreSettings
    // brought back these very settings.
    ASSERT_EQ(::tcgetattr(slave_, &original_), 0);
  }
  void TearDown() override {
    // A test that hangs up the line closes the master itself and sets it to -1, which keeps it
    // from being closed twice.
    if (master_ >= 0) ::close(master_);
    ::close(slave_);
  }
  // Terminal settings belong to the device and not to a descriptor, so the fixture's own slave
  // descriptor shows what the port has set. EXPECT is used because ASSERT cannot return from a
  // function with a result.
  termios current() const {
    termios t{};
    EXPECT_EQ(::tcgetattr(slave_, &t), 0);
    return t;
  }

  int master_ = -1;
  int slave_ = -1;  // kept open, so that the pair outlives the port
  std::string name_;
  termios original_{};
};

TEST_F(SerialPortPty, RawCtsFlowControlAndTheRateThenRestored) {
  std::unique_ptr<SerialPort> port = openSerialPort(name_);
  ASSERT_NE(port, nullptr);
  // Saving comes before applying, as restoreSettings further down is expected to return to the
  // state from before the port's changes.
  ASSERT_TRUE(port->saveSettings());
  ASSERT_TRUE(port->applySettings(115200)) << port->lastError();
  termios t = current();
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
  // Eight data bits, no parity and one stop bit: of the masked bits only CS8 may remain.
  EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
  EXPECT_NE(t.c_cflag & CRTSCTS, 0u);
  EXPECT_NE(t.c_cflag & CLOCAL, 0u);
  EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B115200));
  // A pseudo-terminal has no CTS line: nothing holds the output.
  EXPECT_FALSE(port->isHeldForCts());

  // A rate without a B-constant.
  ASSERT_TRUE(port->applySettings(128000)) << port->lastError();
  // Read back as a plain number, because the speed_t constants compared above cannot express this
  // rate.
  EXPECT_EQ(readBaudRate(slave_), 128000);

  ASSERT_TRUE(port->restoreSettings());
  t = current();
  EXPECT_EQ(t.c_cflag, original_.c_cflag);
  EXPECT_EQ(t.c_lflag, original_.c_lflag);
  EXPECT_EQ(t.c_iflag, original_.c_iflag);
  EXPECT_EQ(::cfgetospeed(&t), ::cfgetospeed(&original_));
}

TEST_F(SerialPortPty, WritesAndReadsWithinTheirTimeouts) {
  std::unique_ptr<SerialPort> port = openSerialPort(name_);
  ASSERT_NE(port, nullptr);
  ASSERT_TRUE(port->saveSettings());
  ASSERT_TRUE(port->applySettings(9600));
  ASSERT_TRUE(port->setTimeouts(20, 200));
  const std::uint8_t out[] = {0x02, 'A', 0x03};
  std::size_t n = 0;
  ASSERT_TRUE(port->write(out, sizeof out, n));
  EXPECT_EQ(n, 3u);
  char got[8] = {};
  EXPECT_EQ(::read(master_, got, sizeof got), 3);
  // The literal is split because a hex escape takes every hex digit that follows: "\x02A" would be
  // read as one character, not as 0x02 and 'A'.
  EXPECT_EQ(std::string(got, 3), std::string("\x02"
                                             "A\x03"));

  // Nothing arrives: no byte and no error once the time-out has passed.
  std::uint8_t in = 0;
  // A time-out counts as success with n set to 0, so callers have to look at n as well as the
  // result.
  ASSERT_TRUE(port->read(&in, 1, n));
  EXPECT_EQ(n, 0u);
  // A byte with its high bit set shows that all eight bits pass unchanged.
  ASSERT_EQ(::write(master_, "\xC3", 1), 1);
  ASSERT_TRUE(port->read(&in, 1, n));
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(in, 0xC3);
}

// What waited before a poll is dropped; a line whose other end has gone fails at once, not
// after its time-out, and stays failed.
TEST_F(SerialPortPty, DropsWaitingInputAndKnowsAHungUpLine) {
  std::unique_ptr<SerialPort> port = openSerialPort(name_);
  ASSERT_NE(port, nullptr);
  ASSERT_TRUE(port->saveSettings());
  ASSERT_TRUE(port->applySettings(9600));
  ASSERT_TRUE(port->setTimeouts(20, 200));
  ASSERT_EQ(::write(master_, "\xFF\xC3", 2), 2);
  int queued = 0;
  // Waits, for about five seconds at most, until both bytes are queued on the slave side. Without
  // this, discardInput could run before they arrive and the read below would then find them.
  for (int i = 0; i < 5000 && queued < 2; ++i) {
    ASSERT_EQ(::ioctl(slave_, FIONREAD, &queued), 0);
    if (queued < 2) ::usleep(1000);
  }
  ASSERT_TRUE(port->discardInput());
  std::uint8_t in[4] = {};
  std::size_t n = 0;
  ASSERT_TRUE(port->read(in, sizeof in, n));
  EXPECT_EQ(n, 0u);
  EXPECT_FALSE(port->hungUp());

  // Time-outs far above the one-second limit checked below, so that a read which merely timed out
  // cannot pass for one that noticed the hang-up.
  ASSERT_TRUE(port->setTimeouts(5000, 5000));
  ::close(master_);
  master_ = -1;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(port->read(in, 1, n));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_TRUE(port->hungUp());
  EXPECT_EQ(port->lastError(), "the device hung up");
  const std::uint8_t lf = 0x0A;
  EXPECT_FALSE(port->write(&lf, 1, n));
  EXPECT_FALSE(port->discardInput());
}

TEST(SerialPortDevices, OpenFailuresAndTheComMapping) {
  std::string error;
  EXPECT_EQ(openSerialPort("/nonexistent/ttyS9", &error), nullptr);
  EXPECT_FALSE(error.empty());

  const std::string ini = ::testing::TempDir() + "serial-ports.ini";
  // The key is in lower case and must still match COM3. The COM4 line is commented out by its
  // semicolon, so port 4 falls back to the default, /dev/ttyS with the number less one: 4 gives
  // ttyS3.
  std::ofstream(ini) << "[ports]\r\ncom3=/dev/ttyUSB0\r\n;COM4=/dev/ttyUSB1\r\n";
  EXPECT_EQ(resolveComPort(3, ini), "/dev/ttyUSB0");
  EXPECT_EQ(resolveComPort(4, ini), "/dev/ttyS3");
  EXPECT_EQ(resolveComPort(1, ini), "/dev/ttyS0");
  EXPECT_EQ(resolveComPort(8, ini + ".missing"), "/dev/ttyS7");
  std::filesystem::remove(ini);
}

}  // namespace
}  // namespace platform
