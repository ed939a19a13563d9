#pragma once
// A chip model's configuration output: the design written into the cells' switches, the switches
// read into the configuration image, the image saved in one of the file forms, and the image sent
// over the serial line to the chip or its board. What differs between the chips comes from the
// model's ChipVariant.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/SerialPort.h"

namespace quor {

class Circuit;
struct ChipParts;
class Wire;
struct ConfigFileForm;

class ConfigOutput {
 public:
  explicit ConfigOutput(ChipParts& parts);
  ConfigOutput(const ConfigOutput&) = delete;
  ConfigOutput& operator=(const ConfigOutput&) = delete;

  // The 1748 characters of the configuration image, between an on and an off pass.
  std::string buildConfigImage();
  // The image in the file form of the menu code: asked for a name (the first model) or named
  // after the design in the current directory (the twins).
  void writeConfigFile(int code);
  // The image to the chip (target 0) or a flash region of the evaluation board (1-4).
  void downloadConfig(int target);

  // What a download uses of the machine; tests put a fake port and short pauses here.
  struct DownloadHooks {
    std::function<std::unique_ptr<platform::SerialPort>(const std::string& device)> open;
    std::function<void(int ms)> sleep;
    double timeScale = 1.0;
  };
  DownloadHooks& downloadHooks() { return downloadHooks_; }

 private:
  // The design's switches into the cells (on 1) or back out (on 0).
  void generateBitstream(int on);
  // The start address the S-record dialog gives for `width` address bytes; 0 when cancelled or
  // unreadable.
  std::uint32_t askSRecordStartAddress(int width);
  // The switches a wire closes, by the kinds of its two ends.
  void writeWireSwitches(const Wire& wire, int on);
  // Clears the clock routing of the top row and connects the clock chosen for OUTCLK.
  void writeOutclkSwitches(int on);
  // The twins' configuration file: named after the design, in the current directory.
  void writeConfigFileHere(const ConfigFileForm& form);
  // The slot letter (0 B, 1 C) of an input: C when port (port - 1) of `module` lies in the cell.
  int slotLetter(const Circuit& module, int column, int row, int port) const;

  ChipParts& parts_;
  // The OverrideJTAG warning is shown once per chip model.
  int jtagWarned_ = 0;
  DownloadHooks downloadHooks_;
};

}  // namespace quor
