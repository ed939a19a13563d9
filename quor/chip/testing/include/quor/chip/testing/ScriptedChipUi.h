#pragma once
// A ChipUi for tests: each dialog answers from its own queue, and every call is kept in order. A
// dialog with nothing queued fails the test and answers Cancel.

#include <deque>
#include <string>
#include <vector>

#include "quor/chip/ports/ChipUi.h"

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

  // "setModified(1)", "requestNewDocument", "setMenuCheck(32848,1)",
  // "runSetParametersDialog(<start>,<entry>,0)", "runLoadErrorsDialog(<text>)",
  // "runElectricalParamsDialog", "runSerialPortDialog(0)", "runSoundDialog(1)",
  // "runSRecordAddressDialog(3)", "runSetupSimulationDialog", "runCellUsageDialog(<n items>)".
  const std::vector<std::string>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  bool modified() const { return modified_; }
  int newDocumentRequests() const { return newDocumentRequests_; }
  // The texts the load-errors dialogs showed.
  const std::vector<std::string>& loadErrorTexts() const { return loadErrorTexts_; }
  // The item lists the cell-usage dialogs showed.
  const std::vector<std::vector<std::string>>& cellUsageLists() const { return cellUsageLists_; }

 private:
  template <class T>
  T next(std::deque<T>& queue, const char* dialog, T cancelled);

  std::deque<SetParametersResult> setParameters_;
  std::deque<ElectricalParamsResult> electrical_;
  std::deque<SerialPortResult> serialPort_;
  std::deque<SoundResult> sound_;
  std::deque<std::string> sRecord_;
  std::deque<SetupSimulationResult> setupSimulation_;
  int loadErrors_ = 0;
  std::vector<std::string> calls_;
  std::vector<std::string> loadErrorTexts_;
  std::vector<std::vector<std::string>> cellUsageLists_;
  bool modified_ = false;
  int newDocumentRequests_ = 0;
};

}  // namespace quor::testing
