#pragma once
// The designer's side of ChipUi: the document's modified flag, the queued New a chip model asks
// for, menu check marks, and the chip models' dialogs, which the dialogs work fills in as hooks
// (an empty hook answers Cancel).

#include <functional>
#include <memory>

#include "quor/chip/ports/ChipUi.h"

class QAction;

namespace quor {

class CQuorDoc;
class RunInputFilter;

struct ChipDialogHooks {
  std::function<SetParametersResult(const std::string& startDirectory, Circuit& circuit,
                                    bool showCapValues)>
      setParameters;
  std::function<void(const std::string& text)> loadErrors;
  std::function<ElectricalParamsResult(const ChipSettingsRecord& record)> electricalParams;
  std::function<SerialPortResult(int index)> serialPort;
  std::function<SoundResult(int soundOn)> sound;
  std::function<std::string(int width)> sRecordAddress;
  std::function<SetupSimulationResult(const SetupSimulationValues& values)> setupSimulation;
  std::function<void(const std::vector<std::string>& items)> cellUsage;
};

class QtChipUi : public ChipUi {
 public:
  QtChipUi();
  ~QtChipUi() override;

  void attach(CQuorDoc* document, std::function<QAction*(int)> findAction);
  ChipDialogHooks& hooks() { return hooks_; }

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
  // The Signal Generator Control dialog, modal over the view, on the generator's own settings:
  // true when Done closed it.
  bool runSignalGeneratorDialog(SignalGenerator& generator) override;
  std::unique_ptr<ScopeWindow> createScopeWindow() override;
  // From begin to end a run's input is sifted (RunInputFilter): Esc reaches the view's onChar,
  // paints and queued calls run, the rest is dropped. The pump processes the queue once.
  void beginRunInput() override;
  void pumpRunInput() override;
  void endRunInput() override;

 private:
  CQuorDoc* document_ = nullptr;
  std::function<QAction*(int)> findAction_;
  ChipDialogHooks hooks_;
  std::unique_ptr<RunInputFilter> runInput_;
};

}  // namespace quor
