#pragma once
// The chip model of the RT73B15, built from its parts: the layout, the design, the connection
// rules, picking, the shared edits, the editing modes, the undo history, the design files, the
// configuration output and the simulation. Each ChipModel operation hands over to the part that
// owns it; what only this model does (the right click on probes, generators and Global Wires, the
// simulation's commands, undo) is written here.

#include <string>

#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEdits.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipHistory.h"
#include "quor/chip/ChipLayout.h"
#include "quor/chip/ChipModel.h"
#include "quor/chip/ChipNets.h"
#include "quor/chip/ChipParts.h"
#include "quor/chip/ChipPicking.h"
#include "quor/chip/ChipSimulation.h"
#include "quor/chip/ConfigOutput.h"
#include "quor/chip/DesignFiles.h"
#include "quor/chip/EditDispatcher.h"

namespace quor {

class ChipUi;

class QXCA217 final : public ChipModel {
 public:
  explicit QXCA217(ChipUi& ui);
  ~QXCA217() override;
  QXCA217(const QXCA217&) = delete;
  QXCA217& operator=(const QXCA217&) = delete;

  ChipParts& parts() { return parts_; }

  void setupSimulation() override;
  void hideOscilloscope() override;
  void createOscilloscopeProbe() override;
  void createSignalGenerator() override;
  void beginSimulation() override;
  bool isSimulating() const override;
  // The cell-usage dialog belongs to the other chip models.
  void showCellUsage() override {}
  ChipSettingsRecord loadSettings(const std::string& iniPath) override;
  void setSettings(ChipSettingsRecord record, const std::string& iniPath) override;
  void setPathName(const std::string& path) override;
  ChipSettingsRecord copyChipState(int which) override;
  int writeCircuitFile(std::string& out) override;
  void setCanvas(CCanvas* canvas) override;
  void drawChip() override;
  void writeConfigFile(int code) override;
  void drawChipOutline() override;
  std::string getPathName() override;
  int readCircuitFile(platform::LineReader& in) override;
  void onLButtonDown(int flags, int x, int y) override;
  void onLButtonUp(int flags, int x, int y) override;
  void onRButtonDown(int flags, int x, int y) override;
  void onMouseMove(int flags, int x, int y) override;
  std::string getStartDirectory() override;
  void cancelMode() override;
  void enterDeleteMode() override;
  std::string beginPlaceIPmodule(const std::string& libraryName, const std::string& libraryEntry,
                                 const std::string& version) override;
  void onChar(int character, int repeat, int flags) override;
  void onScroll() override;
  void resetPrompt() override;
  void chipSettingsDialog() override;
  void serialPortDialog() override;
  void preferencesDialog() override;
  void enterBufferSwitchMode() override;
  void enterWireMode() override;
  void downloadConfig(int target) override;
  std::string getCellInfoText(int n) override;
  void undo() override;
  void redo() override;
  void toggleShowCapValues() override;

 private:
  // Declared first: the parts are made with it and reach each other through it.
  ChipParts parts_;
  ChipEnv env_;
  ChipLayout layout_;
  ChipDesign design_;
  ChipNets nets_;
  ChipPicking picking_;
  ChipEdits edits_;
  ChipHistory history_;
  ChipSimulation simulation_;
  EditDispatcher modes_;
  DesignFiles files_;
  ConfigOutput config_;
};

}  // namespace quor
