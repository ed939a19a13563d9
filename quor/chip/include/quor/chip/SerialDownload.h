#pragma once
// Sending a configuration image over a serial port: STX, the target's header bytes, the image in
// writes of at most 1000 characters, ETX, then a status poll of LF bytes until the device answers
// a byte with its two top bits set. The chip models differ only in the parameters.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/SerialPort.h"

namespace quor {

struct DownloadProfile {
  int polls = 20;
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
  // 0 success, 1 nothing could be read, 2 no good status within the polls.
  int readStatus(platform::SerialPort& port);

 private:
  int ms(int value) const;

  const DownloadProfile* profile_;
  DownloadEnvironment* env_;
};

}  // namespace quor
