// Serial download: against a fake chip on a pseudo-terminal for the protocol, against a scripted
// port for the failures; and the two dialogs that set it up.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "chipTestSupport.h"
#include "platform/ini.h"
#include "platform/testing/FakeSerialPort.h"
#include "quor/chip/chipSettings.h"

namespace quor::testing {
namespace {

using SoundKind = platform::RecordingSoundPlayer::Call::Kind;

// The device end of a pseudo-terminal: it keeps what arrives and answers each LF with the next
// scripted status byte (none once the script is used up).
class FakeChip {
 public:
  explicit FakeChip(std::deque<std::uint8_t> answers) : answers_(std::move(answers)) {
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
    name_ = name;
    thread_ = std::thread([this] { serve(); });
  }
  ~FakeChip() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }
  const std::string& device() const { return name_; }
  // What arrived once `expected` bytes have (or after five seconds, for a test that fails), and
  // anything more that follows within a few milliseconds: the chip's thread may run late on a
  // loaded machine.
  std::string received(std::size_t expected) {
    for (int waited = 0; waited < 5000; waited += 5) {
      {
        const std::lock_guard lock(mutex_);
        if (received_.size() >= expected) break;
      }
      ::usleep(5000);
    }
    ::usleep(20000);
    const std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  void serve() {
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 5) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) continue;
      const std::lock_guard lock(mutex_);
      for (ssize_t i = 0; i < n; ++i) {
        received_ += buffer[i];
        if (buffer[i] == 0x0A && !answers_.empty()) {
          const char answer = static_cast<char>(answers_.front());
          answers_.pop_front();
          (void)::write(master_, &answer, 1);
        }
      }
    }
  }

  int master_ = -1;
  int slave_ = -1;  // held open, so that the port's close does not hang the pair up
  std::string name_;
  std::deque<std::uint8_t> answers_;
  std::string received_;
  std::mutex mutex_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

ChipBenchOptions portsIni(const std::string& device) {
  ChipBenchOptions options;
  options.quorIni = "[Ports]\nCOM2=" + device + "\n";
  return options;
}

// A bench whose model downloads to COM2 with sound on. A fake chip that answers does so at once,
// but a loaded machine may take longer than a shortened read time-out to run its thread, and a
// late answer would show as a second poll: only a silent chip gets time-outs a hundred times
// shorter.
void prepare(ChipBench& b, int baud = 9600, double timeScale = 1.0) {
  ChipSettingsRecord record = b.chip().copyChipState(0);
  record.sound = 1;
  record.port = 2;
  record.baud = baud;
  b.chip().setSettings(record, b.iniPath());
  b.chip().downloadHooks().timeScale = timeScale;
  b.chip().downloadHooks().sleep = [](int) {};
  b.sink.answerFirstButtonWhenUnscripted();
}

std::vector<std::string> soundNames(const ChipBench& b) {
  std::vector<std::string> out;
  for (const auto& call : b.sound.calls()) {
    const std::size_t slash = call.path.rfind('/');
    out.push_back(call.kind == SoundKind::Beep ? "beep" : call.path.substr(slash + 1));
  }
  return out;
}

TEST(SerialDownload, ChipAnswersAtTheFirstPoll) {
  FakeChip device({0xC3});
  ASSERT_FALSE(device.device().empty());
  ChipBench b(portsIni(device.device()));
  prepare(b);
  const std::string image = b.chip().buildConfigImage();
  b.chip().downloadConfig(0);
  const std::string sent = "\x02" + image + "\x03\x0A";
  EXPECT_EQ(device.received(sent.size()), sent);
  EXPECT_TRUE(b.sink.shown().empty());
  EXPECT_EQ(soundNames(b), (std::vector<std::string>{"bell.wav", "bell.wav"}));
  EXPECT_EQ(b.host.cursor(), CursorShape::Arrow);
}

TEST(SerialDownload, FlashTargetHeader) {
  FakeChip device({0xFF});
  ChipBench b(portsIni(device.device()));
  prepare(b, 115200);
  const std::string image = b.chip().buildConfigImage();
  b.chip().downloadConfig(3);
  const std::string sent = std::string("\x02\x1A\x4E") + image + "\x03\x0A";
  EXPECT_EQ(device.received(sent.size()), sent);
}

TEST(SerialDownload, BadStatusAndSilence) {
  for (const bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "silent" : "status 80");
    FakeChip device(silent ? std::deque<std::uint8_t>{} : std::deque<std::uint8_t>(20, 0x80));
    ChipBench b(portsIni(device.device()));
    prepare(b, 9600, silent ? 0.01 : 1.0);
    const std::string image = b.chip().buildConfigImage();
    b.chip().downloadConfig(0);
    const std::string sent = "\x02" + image + "\x03" + std::string(20, '\x0A');
    EXPECT_EQ(device.received(sent.size()), sent);
    ASSERT_EQ(b.sink.shown().size(), 1u);
    EXPECT_EQ(b.sink.shown()[0].text,
              std::string("Chip did not configure properly...(Status byte:  ") +
                  (silent ? "00" : "80") + ")");
    EXPECT_EQ(b.sink.shown()[0].caption, "info");
    EXPECT_EQ(soundNames(b), (std::vector<std::string>{"bell.wav", "error.wav"}));
  }
}

// Downloads through a scripted port; what it was sent and asked.
struct FakeRun {
  platform::testing::FakeSerialLog log;
  bool opened = false;
};

void runFake(ChipBench& b, FakeRun& run, platform::testing::FakeSerialScript script,
             bool openFails = false, int target = 0) {
  b.chip().downloadHooks().open =
      [&, script](const std::string& device) -> std::unique_ptr<platform::SerialPort> {
    run.opened = true;
    EXPECT_EQ(device, "/dev/ttyS1");
    if (openFails) return nullptr;
    return std::make_unique<platform::testing::FakeSerialPort>(script, run.log);
  };
  b.chip().downloadConfig(target);
}

TEST(SerialDownload, FailuresOnAScriptedPort) {
  const std::string stx = "\x02";
  struct Case {
    const char* name;
    platform::testing::FakeSerialScript script;
    bool openFails;
    std::string message;
    std::vector<std::string> sounds;
    std::size_t written;  // bytes sent
  };
  platform::testing::FakeSerialScript setup;
  setup.failSettings = true;
  platform::testing::FakeSerialScript cts;
  cts.ctsHeld = true;
  platform::testing::FakeSerialScript shortWrite;
  shortWrite.writeLimits = {1, 1000, 0};
  platform::testing::FakeSerialScript readFails;
  readFails.failReads = true;
  const std::vector<Case> cases = {
      {"open",
       {},
       true,
       "Cannot open serial port com2. (Does it exist for this machine?)",
       {"bell.wav"},
       0},
      {"setup",
       setup,
       false,
       "Serial Port com2 SetupComm function call failed.",
       {"bell.wav", "error.wav"},
       1 + 1748},
      {"cts",
       cts,
       false,
       "Serial Port com2 waiting for CTS.  Download cancelled.  Check connection.",
       {"bell.wav", "error.wav"},
       0},
      {"short",
       shortWrite,
       false,
       "Serial Port com2 write failed.  Only 1000 bytes out of 1748 requested were "
       "written.)\n\nWriteFile errors:  \n",
       {"bell.wav", "error.wav"},
       1 + 1000},
      {"read",
       readFails,
       false,
       "Could not read serial line.  Chip download status unknown.",
       {"bell.wav", "error.wav"},
       1 + 1748 + 1 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChipBench b;
    prepare(b);
    FakeRun run;
    runFake(b, run, c.script, c.openFails);
    EXPECT_TRUE(run.opened);
    ASSERT_EQ(b.sink.shown().size(), 1u);
    EXPECT_EQ(b.sink.shown()[0].text, c.message);
    EXPECT_EQ(soundNames(b), c.sounds);
    EXPECT_EQ(run.log.written.size(), c.written);
    EXPECT_EQ(b.host.cursor(), CursorShape::Arrow);
    if (!c.openFails) EXPECT_EQ(run.log.calls.back(), "restore");
  }
}

TEST(SerialDownload, TheStoredRateOrNineThousandSixHundred) {
  for (const auto& [stored, used] :
       {std::pair{4800, 9600}, std::pair{9600, 9600}, std::pair{14400, 14400},
        std::pair{115200, 115200}, std::pair{128000, 128000}, std::pair{230400, 9600}}) {
    ChipBench b;
    prepare(b, stored);
    FakeRun run;
    platform::testing::FakeSerialScript script;
    script.answers = {0xC0};
    runFake(b, run, script);
    EXPECT_EQ(run.log.baud, used) << stored;
    EXPECT_TRUE(b.sink.shown().empty());
  }
}

TEST(SerialDownload, SerialPortAndSoundDialogs) {
  ChipBench b;
  const auto values = [&] {
    return platform::readProfileString("Settings", "Values", "", 256, b.iniPath());
  };
  platform::writeProfileString("Settings", "Values", "garbage", b.iniPath());
  b.ui.answerSerialPort({});
  b.chip().serialPortDialog();
  EXPECT_EQ(b.ui.calls().back(), "runSerialPortDialog(0)");
  EXPECT_EQ(values(), formatSettingsValues(b.chip().copyChipState(1)));
  b.ui.answerSerialPort({true, 2});
  b.chip().serialPortDialog();
  EXPECT_EQ(b.chip().settings().port, 3);
  b.ui.answerSerialPort({true, 8});
  b.chip().serialPortDialog();
  EXPECT_EQ(b.chip().settings().port, 3);
  EXPECT_EQ(parseSettingsValues(values()).port, 3);

  b.ui.answerSound({true, 1});
  b.chip().preferencesDialog();
  EXPECT_EQ(b.chip().settings().sound, 1);
  platform::writeProfileString("Settings", "Values", "garbage", b.iniPath());
  b.ui.answerSound({});
  b.chip().preferencesDialog();
  EXPECT_EQ(b.chip().settings().sound, 1);
  EXPECT_EQ(parseSettingsValues(values()).sound, 1);
}

}  // namespace
}  // namespace quor::testing
