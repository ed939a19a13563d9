#pragma once
// A ChipUi for tests: each dialog answers from its own queue, and every call is kept in order. A
// dialog with nothing queued fails the test and answers Cancel.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "quor/chip/ports/ChipUi.h"
#include "quor/sim/SignalGenerator.h"
#include "quor/sim/testing/RecordingScopeWindow.h"

namespace quor::testing {

class ScriptedChipUi : public ChipUi {
 public:
  void answerSetParameters(SetParametersResult r) { setParameters_.push_back(std::move(r)); }
  void answerElectricalParams(ElectricalParamsResult r) { electrical_.push_back(std::move(r)); }
  void answerSerialPort(SerialPortResult r) { serialPort_.push_back(r); }
  void answerSound(SoundResult r) { sound_.push_back(r); }
  void answerSRecordAddress(std::string text) { sRecord_.push_back(std::move(text)); }
  void answerSetupSimulation(SetupSimulationResult r) { setupSimulation_.push_back(r); }
  // Load-errors dialogs only show text; each one queued is one the test expects.
  void expectLoadErrors(int count = 1) { loadErrors_ += count; }
  // From here every call fails the test (for operations that must not reach the program).
  void failOnAnyCall(bool on = true) { failOnAnyCall_ = on; }

  void setModified(bool modified) override;
  void requestNewDocument() override;
  void setMenuCheck(int command, bool on) override;
  SetParametersResult runSetParametersDialog(const std::string& startDirectory, Circuit& circuit,
                                             bool showCapValues) override;
  void runLoadErrorsDialog(const std::string& text) override;
  ElectricalParamsResult runElectricalParamsDialog(const ChipSettingsRecord& record) override;
  SerialPortResult runSerialPortDialog(int index) override;
  SoundResult runSoundDialog(int soundOn) override;
  std::string runSRecordAddressDialog(int width) override;
  SetupSimulationResult runSetupSimulationDialog(const SetupSimulationValues& values) override;
  void runCellUsageDialog(const std::vector<std::string>& items) override;
  // The Signal Generator dialog: each queued answer may change the settings first; with none
  // queued the test fails and the dialog is cancelled.
  void answerSignalGenerator(std::function<bool(SignalGenerator&)> answer) {
    signalGenerator_.push_back(std::move(answer));
  }
  bool runSignalGeneratorDialog(SignalGenerator& generator) override;
  // A RecordingScopeWindow, also kept as lastScope() while the chip model owns it.
  std::unique_ptr<ScopeWindow> createScopeWindow() override;
  RecordingScopeWindow* lastScope() const { return lastScope_; }
  void beginRunInput() override;
  // Counts its calls; the n-th one runs the hook queued for it (an Esc, a New...).
  void pumpRunInput() override;
  void endRunInput() override;
  void onPump(int n, std::function<void()> action) {
    pumpActions_.push_back({n, std::move(action)});
  }
  int pumpCount() const { return pumps_; }

  // "setModified(1)", "requestNewDocument", "setMenuCheck(32848,1)",
  // "runSetParametersDialog(<start>,<entry>,0)", "runLoadErrorsDialog(<text>)",
  // "runElectricalParamsDialog", "runSerialPortDialog(0)", "runSoundDialog(1)",
  // "runSRecordAddressDialog(3)", "runSetupSimulationDialog", "runCellUsageDialog(<n items>)",
  // "runSignalGeneratorDialog", "createScopeWindow", "beginRunInput", "endRunInput".
  const std::vector<std::string>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  bool modified() const { return modified_; }
  // The values each Setup Simulation dialog was given.
  const std::vector<SetupSimulationValues>& setupSimulationInputs() const { return setupInputs_; }
  int newDocumentRequests() const { return newDocumentRequests_; }
  // The texts the load-errors dialogs showed.
  const std::vector<std::string>& loadErrorTexts() const { return loadErrorTexts_; }
  // The item lists the cell-usage dialogs showed.
  const std::vector<std::vector<std::string>>& cellUsageLists() const { return cellUsageLists_; }

 private:
  template <class T>
  T next(std::deque<T>& queue, const char* dialog, T cancelled);
  void record(std::string call);

  std::deque<SetParametersResult> setParameters_;
  std::deque<ElectricalParamsResult> electrical_;
  std::deque<SerialPortResult> serialPort_;
  std::deque<SoundResult> sound_;
  std::deque<std::string> sRecord_;
  std::deque<SetupSimulationResult> setupSimulation_;
  std::deque<std::function<bool(SignalGenerator&)>> signalGenerator_;
  RecordingScopeWindow* lastScope_ = nullptr;
  std::vector<std::pair<int, std::function<void()>>> pumpActions_;
  int pumps_ = 0;
  std::vector<SetupSimulationValues> setupInputs_;
  int loadErrors_ = 0;
  std::vector<std::string> calls_;
  std::vector<std::string> loadErrorTexts_;
  std::vector<std::vector<std::string>> cellUsageLists_;
  bool modified_ = false;
  int newDocumentRequests_ = 0;
  bool failOnAnyCall_ = false;
};

}  // namespace quor::testing
