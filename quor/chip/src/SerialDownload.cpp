/*
 * Sends an image through a COM port, framed by an STX and an ETX byte, and asks the device whether
 * it took it. run opens and sets up the port, writes an optional target header and the image in
 * packets, and then leaves the verdict to readStatus, which polls with a line feed and reads
 * through readAnswer. The profile supplies the texts, headers and status values, and env_ the
 * port, messages, waiting and sound. ETX goes out only after the whole image was written and no
 * failure was noted.
 */
#include "quor/chip/SerialDownload.h"

#include <algorithm>
#include <cmath>

#include "platform/numbers.h"

namespace quor {
namespace {

constexpr std::uint8_t Stx = 0x02;
constexpr std::uint8_t Etx = 0x03;
constexpr std::uint8_t Lf = 0x0A;
constexpr std::size_t Packet = 1000;

// The texts come from a profile, not a literal, so they are filled by hand.
std::string fill(const std::string& format, const std::string& name) {
  std::string out = format;
  const std::size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, name);
  return out;
}

}  // namespace

// Scales the port timeouts and poll waits by one factor: with a timeScale of 0.25, 10000 becomes
// 2500.
int SerialDownload::ms(int value) const {
  return static_cast<int>(std::lround(value * env_->timeScale));
}

bool SerialDownload::run(const std::string& image, int portNumber, int target, int storedBaud) {
  const std::string name = platform::formatNumber("com%d", portNumber);
  std::unique_ptr<platform::SerialPort> port = env_->open(portNumber);
  if (!port) {
    env_->message(fill(profile_->cannotOpen, name));
    return false;
  }
  bool failed = false;
  if (!port->setupQueues(1200, 1200)) {
    env_->message(fill(profile_->setupFailed, name));
    failed = true;
  }
  const bool saved = port->saveSettings();
  // Settings are applied only once the old ones are saved, and they are restored at the end under
  // the same condition.
  if (!saved || !port->applySettings(profile_->baudRule(storedBaud))) {
    env_->message(fill(profile_->setupFailed, name));
    failed = true;
  }
  port->setTimeouts(ms(1000), ms(10000));

  if (port->isHeldForCts()) {
    env_->message(fill(profile_->waitingForCts, name));
    failed = true;
  } else {
    std::string report = "\n\nWriteFile errors:  \n";
    std::size_t n = 0;
    if (!port->write(&Stx, 1, n)) report += "STX:  " + port->lastError() + "\n";
    const auto& headers = profile_->targetHeaders;
    // Target 0, a target past the end of the list and an empty entry all send no header. With
    // three entries, only targets 1 and 2 can have one.
    if (target > 0 && target < static_cast<int>(headers.size()) && !headers[target].empty()) {
      if (!port->write(headers[target].data(), headers[target].size(), n)) {
        report += "Flash write problem:  " + port->lastError() + "\n";
      }
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.data());
    std::size_t sent = 0;
    while (sent < image.size() && !port->hungUp()) {
      const std::size_t chunk = std::min(Packet, image.size() - sent);
      std::size_t done = 0;
      const bool ok = port->write(bytes + sent, chunk, done);
      // Counts what was really written, so a short write resumes at the first unsent byte. For
      // 2500 bytes, a first write that manages 400 is followed by one of 1000 starting at byte
      // 400.
      sent += done;
      if (!ok) {
        report += "Packet:  " + port->lastError() + "\n";
        break;
      }
      // A write that succeeds with no bytes would otherwise repeat without end.
      if (done == 0) break;
    }
    if (port->hungUp()) {
      // The device went away: nothing more can be sent or learnt.
      env_->message(fill(profile_->deviceGone, name));
      failed = true;
    } else if (sent < image.size()) {
      std::string text = fill(profile_->writeFailed, name);
      // The first %d takes the bytes sent and the second the image size, so the profile's text
      // must contain both in that order; replace throws when given npos.
      const std::size_t d1 = text.find("%d");
      text.replace(d1, 2, std::to_string(sent));
      const std::size_t d2 = text.find("%d");
      text.replace(d2, 2, std::to_string(image.size()));
      env_->message(text + report);
      failed = true;
    } else if (!failed) {
      port->setTimeouts(ms(500), ms(500));
      port->write(&Etx, 1, n);
      failed = readStatus(*port, name) != 0;
    }
  }

  if (saved) port->restoreSettings();
  port.reset();
  env_->sound(failed ? "quordata/error.wav" : "quordata/bell.wav");
  return !failed;
}

// False means that a read failed. Silence and a burst of several bytes both return true with an
// empty answer, so readStatus simply polls again.
bool SerialDownload::readAnswer(platform::SerialPort& port, std::optional<std::uint8_t>& answer) {
  answer.reset();
  std::uint8_t byte = 0;
  std::size_t got = 0;
  if (!port.read(&byte, 1, got)) return false;
  if (got == 0) return true;
  // One byte is an answer; more of them at once are a noisy line, whatever their values.
  port.setTimeouts(ms(profile_->answerSettleMs), ms(500));
  std::uint8_t more[16];
  std::size_t extra = 0;
  const bool ok = port.read(more, sizeof more, extra);
  port.setTimeouts(ms(500), ms(500));
  if (!ok) return false;
  if (extra == 0) answer = byte;
  return true;
}

// Returns 0 for success, 1 for a failed exchange, 2 when the polls run out and 3 when the device
// is gone. Each failure has shown its message already, so run only tests for nonzero.
int SerialDownload::readStatus(platform::SerialPort& port, const std::string& name) {
  int status = 0;
  for (int attempt = 0; attempt < profile_->polls; ++attempt) {
    env_->sleep(ms(100));
    std::size_t n = 0;
    // Only what the device says after this poll answers it.
    std::optional<std::uint8_t> answer;
    const bool ok = port.discardInput() && port.write(&Lf, 1, n) && readAnswer(port, answer);
    // Checked before ok so that a vanished device gets its own message and not the general read
    // error.
    if (port.hungUp()) {
      env_->message(fill(profile_->deviceGone, name));
      return 3;
    }
    if (!ok) {
      env_->message(profile_->cannotRead);
      return 1;
    }
    status = answer.value_or(0);
    // The test for an answer matters because silence sets status to 0: with a mask of 0x0F and a
    // success value of 0, no reply would pass as success.
    if (answer && (status & profile_->statusMask) == profile_->statusSuccess) return 0;
  }
  std::string text = profile_->badStatus;
  text.replace(text.find("%02x"), 4, platform::formatNumber("%02x", status));
  env_->message(text);
  return 2;
}

}  // namespace quor
