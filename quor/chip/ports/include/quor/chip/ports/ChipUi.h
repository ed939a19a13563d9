#pragma once
// What a chip model needs of the program around it that a headless build cannot give: the
// document's modified flag and new-design request, menu check marks, and the modal dialogs. Plain
// structs go in and come out; the designer implements it with Qt, tests answer from a script.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "quor/chip/ChipSettingsRecord.h"
#include "quor/chip/ports/SetupSimulationForm.h"

namespace quor {

class ScopeWindow;
class SignalGenerator;

class Circuit;

// Set IPmodule Parameters: on OK the texts of parameters 0-7 and the chosen clock 0-3.
struct SetParametersResult {
  bool ok = false;
  std::array<std::string, 8> texts;
  int clock = 0;
  bool operator==(const SetParametersResult&) const = default;
};

// Set Electrical Parameters: on OK the master clock as typed (the caller parses it), the four
// dividers, OUTCLK 0-4 (4 none), the reference level code and the two enables.
struct ElectricalParamsResult {
  bool ok = false;
  std::string masterClockText;
  std::array<int, 4> dividers{1, 2, 4, 8};
  int outclk = 4;
  int referenceCode = 163;
  int vrefEnable = 1;
  int vmrEnable = 1;
  bool operator==(const ElectricalParamsResult&) const = default;
};

// Serial Port: on OK the chosen port as an index 0-7 (COM1 = 0).
struct SerialPortResult {
  bool ok = false;
  int index = 0;
  bool operator==(const SerialPortResult&) const = default;
};

// Sound Effects Setting: on OK the check state.
struct SoundResult {
  bool ok = false;
  int soundOn = 0;
  bool operator==(const SoundResult&) const = default;
};

class ChipUi {
 public:
  virtual ~ChipUi() = default;

  // The document's modified flag.
  virtual void setModified(bool modified) = 0;
  // Asks the program for a new, empty design. The program queues it: it never runs inside this
  // call, since the chip model that asks is the one the new design replaces.
  virtual void requestNewDocument() = 0;
  virtual void setMenuCheck(int command, bool on) = 0;

  virtual SetParametersResult runSetParametersDialog(const std::string& startDirectory,
                                                     Circuit& circuit, bool showCapValues) = 0;
  virtual void runLoadErrorsDialog(const std::string& text) = 0;
  virtual ElectricalParamsResult runElectricalParamsDialog(const ChipSettingsRecord& record) = 0;
  virtual SerialPortResult runSerialPortDialog(int index) = 0;
  virtual SoundResult runSoundDialog(int soundOn) = 0;
  // The S-record start address typed for addresses of `width` bytes (2 for S1, 3 for S2), as
  // text; "0" when cancelled.
  virtual std::string runSRecordAddressDialog(int width) = 0;
  // Setup Simulation from the current times; on OK the times, the step count and the
  // show-equations flag.
  virtual SetupSimulationResult runSetupSimulationDialog(const SetupSimulationValues& values) = 0;
  // The cell usage list; nothing comes back.
  virtual void runCellUsageDialog(const std::vector<std::string>& items) = 0;
  // The Signal Generator dialog on a generator's settings; false when it was cancelled.
  virtual bool runSignalGeneratorDialog(SignalGenerator& generator) = 0;
  // The oscilloscope window, made at the first probe; the chip model owns it.
  virtual std::unique_ptr<ScopeWindow> createScopeWindow() = 0;
  // A run holds the thread: between its batches the pump serves paints and Esc (which reaches
  // the chip model's onChar) and drops other input.
  virtual void beginRunInput() = 0;
  virtual void pumpRunInput() = 0;
  virtual void endRunInput() = 0;
};

}  // namespace quor
