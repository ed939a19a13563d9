#pragma once
// Serial download on a bench: a fake chip on a pseudo-terminal, and a scripted port.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "chipTestSupport.h"
#include "platform/testing/FakeSerialPort.h"
#include "quor/chip/ConfigOutput.h"

namespace quor::testing {

using SoundKind = platform::RecordingSoundPlayer::Call::Kind;

// The device end of a pseudo-terminal: it keeps what arrives and answers each LF with the next
// scripted status byte (none once the script is used up). A script can make it a poor device:
// one that talks during the transfer, one that answers in bursts, one that goes away.
class FakeChip {
 public:
  struct Script {
    std::deque<std::uint8_t> answers;
    // Sent once, as soon as STX arrives.
    std::string noiseAtStart;
    // Sent right after every status byte.
    std::string burst;
    // The device goes away (both ends of the pair closed) once this many bytes arrived; 0 never.
    std::size_t vanishAfter = 0;
  };

  explicit FakeChip(std::deque<std::uint8_t> answers) : FakeChip(Script{std::move(answers)}) {}
  explicit FakeChip(Script script) : script_(std::move(script)) {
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
  // Waits (up to five seconds) until the noise sent at the start waits to be read on the port;
  // at once for a chip that sends none, or once the noise was there.
  void awaitNoise() {
    if (script_.noiseAtStart.empty() || noiseQueued_) return;
    for (int waited = 0; waited < 5000; waited += 1) {
      {
        const std::lock_guard lock(mutex_);
        int queued = 0;
        if (noiseSent_ && slave_ >= 0 && ::ioctl(slave_, FIONREAD, &queued) == 0 && queued > 0) {
          noiseQueued_ = true;
          return;
        }
      }
      ::usleep(1000);
    }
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
        if (buffer[i] == 0x02 && !script_.noiseAtStart.empty() && !noiseSent_) {
          (void)::write(master_, script_.noiseAtStart.data(), script_.noiseAtStart.size());
          noiseSent_ = true;
        }
        if (buffer[i] == 0x0A && !script_.answers.empty()) {
          const std::string answer = static_cast<char>(script_.answers.front()) + script_.burst;
          script_.answers.pop_front();
          (void)::write(master_, answer.data(), answer.size());
        }
        if (script_.vanishAfter > 0 && received_.size() >= script_.vanishAfter) {
          ::close(master_);
          ::close(slave_);
          master_ = slave_ = -1;
          return;
        }
      }
    }
  }

  Script script_;
  int master_ = -1;
  int slave_ = -1;  // held open, so that the port's close does not hang the pair up
  std::string name_;
  std::string received_;
  bool noiseSent_ = false;
  bool noiseQueued_ = false;  // seen waiting on the port
  std::mutex mutex_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

inline ChipBenchOptions portsIni(const std::string& device) {
  ChipBenchOptions options;
  options.quorIni = "[Ports]\nCOM2=" + device + "\n";
  return options;
}

// A bench whose model downloads to COM2 with sound on. A fake chip that answers does so at once,
// but a loaded machine may take longer than a shortened read time-out to run its thread, and a
// late answer would show as a second poll: only a silent chip gets time-outs a hundred times
// shorter.
inline void prepare(ChipBench& b, int baud = 9600, double timeScale = 1.0) {
  ChipSettingsRecord record = b.chip().copyChipState(0);
  record.sound = 1;
  record.port = 2;
  record.baud = baud;
  b.chip().setSettings(record, b.iniPath());
  b.parts().config.downloadHooks().timeScale = timeScale;
  b.parts().config.downloadHooks().sleep = [](int) {};
  b.sink.answerFirstButtonWhenUnscripted();
}

inline std::vector<std::string> soundNames(const ChipBench& b) {
  std::vector<std::string> out;
  for (const auto& call : b.sound.calls()) {
    const std::size_t slash = call.path.rfind('/');
    out.push_back(call.kind == SoundKind::Beep ? "beep" : call.path.substr(slash + 1));
  }
  return out;
}

// Downloads through a scripted port; what it was sent and asked.
struct FakeRun {
  platform::testing::FakeSerialLog log;
  bool opened = false;
  std::string device;
};

inline void runFake(ChipBench& b, FakeRun& run, platform::testing::FakeSerialScript script,
                    bool openFails = false, int target = 0) {
  b.parts().config.downloadHooks().open =
      [&, script](const std::string& device) -> std::unique_ptr<platform::SerialPort> {
    run.opened = true;
    run.device = device;
    if (openFails) return nullptr;
    return std::make_unique<platform::testing::FakeSerialPort>(script, run.log);
  };
  b.chip().downloadConfig(target);
}

}  // namespace quor::testing
