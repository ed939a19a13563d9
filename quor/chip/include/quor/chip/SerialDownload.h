#pragma once
// Sending a configuration image over a serial port: STX, the target's header bytes, the image in
// writes of at most 1000 characters, ETX, then a status poll of LF bytes until the device answers
// a status byte that means success. The chip models differ only in the parameters.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/SerialPort.h"

namespace quor {

struct DownloadProfile {
  int polls = 20;
  // The device answers each LF with one status byte, which means success when
  // (byte & statusMask) == statusSuccess. Bytes that were waiting before the poll, or more than
  // one byte arriving within answerSettleMs of the first, are noise on the line, not an answer.
  std::uint8_t statusMask = 0xC0;
  std::uint8_t statusSuccess = 0xC0;
  int answerSettleMs = 20;
  // Bytes after STX for each target; target 0 (the chip) sends none.
  std::vector<std::vector<std::uint8_t>> targetHeaders{
      {}, {0x1A, 'L'}, {0x1A, 'M'}, {0x1A, 'N'}, {0x1A, 'O'}};
  // The rate for the stored one.
  std::function<int(int stored)> baudRule = [](int stored) {
    switch (stored) {
      case 14400:
      case 19200:
      case 38400:
      case 56000:
      case 57600:
      case 115200:
      case 128000:
        return stored;
      default:
        return 9600;
    }
  };
  // Message texts; %s is the port's name.
  std::string cannotOpen = "Cannot open serial port %s. (Does it exist for this machine?)";
  std::string setupFailed = "Serial Port %s SetupComm function call failed.";
  std::string waitingForCts =
      "Serial Port %s waiting for CTS.  Download cancelled.  Check connection.";
  std::string writeFailed =
      "Serial Port %s write failed.  Only %d bytes out of %d requested were written.)";
  std::string cannotRead = "Could not read serial line.  Chip download status unknown.";
  std::string badStatus = "Chip did not configure properly...(Status byte:  %02x)";
  std::string deviceGone =
      "Serial Port %s hung up: the device is gone.  Download failed.  Check connection.";
};

// What the engine needs of its surroundings; tests replace the port, the pauses and the time-outs.
struct DownloadEnvironment {
  std::function<std::unique_ptr<platform::SerialPort>(int port)> open;
  std::function<void(int ms)> sleep;
  // Multiplies every time-out and pause.
  double timeScale = 1.0;
  std::function<void(const std::string& text)> message;
  std::function<void(const std::string& name)> sound;
};

class SerialDownload {
 public:
  SerialDownload(const DownloadProfile& profile, DownloadEnvironment& environment)
      : profile_(&profile), env_(&environment) {}

  // Sends the image to the target through port n ("com<n>"); whether the device confirmed it.
  bool run(const std::string& image, int port, int target, int storedBaud);
  // 0 success, 1 nothing could be read, 2 no good status within the polls, 3 the device went away
  // (after its message, naming port `name`).
  int readStatus(platform::SerialPort& port, const std::string& name);

 private:
  int ms(int value) const;
  // The answer to one poll: the status byte, or none (silence or noise); false when the port
  // failed.
  bool readAnswer(platform::SerialPort& port, std::optional<std::uint8_t>& answer);

  const DownloadProfile* profile_;
  DownloadEnvironment* env_;
};

}  // namespace quor
