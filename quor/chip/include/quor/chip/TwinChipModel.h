#pragma once
// The chip model of the QXCA384 and the QXCA459, set apart by their ChipVariant. It is built from
// the parts the two share with the first model (layout, design, connection rules, picking, edits,
// editing modes, design files, configuration output) and has no undo history and no simulation:
// those commands do nothing here.

#include <string>

#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEdits.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipLayout.h"
#include "quor/chip/ChipModel.h"
#include "quor/chip/ChipNets.h"
#include "quor/chip/ChipParts.h"
#include "quor/chip/ChipPicking.h"
#include "quor/chip/ConfigOutput.h"
#include "quor/chip/DesignFiles.h"
#include "quor/chip/EditDispatcher.h"

namespace quor {

class ChipUi;

class TwinChipModel final : public ChipModel {
 public:
  TwinChipModel(ChipUi& ui, const ChipVariant& variant);
  ~TwinChipModel() override;
  TwinChipModel(const TwinChipModel&) = delete;
  TwinChipModel& operator=(const TwinChipModel&) = delete;

  ChipParts& parts() { return parts_; }

  void setupSimulation() override {}
  void hideOscilloscope() override {}
  void createOscilloscopeProbe() override {}
  void createSignalGenerator() override {}
  void beginSimulation() override {}
  bool isSimulating() const override { return false; }
  // The zone manager's usage lines in the cell usage dialog; a model without one says so.
  void showCellUsage() override;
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
  // No Ctrl copy on these models.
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
  // A scroll hides the held outline and ends wire mode.
  void onScroll() override;
  void resetPrompt() override;
  void chipSettingsDialog() override;
  void serialPortDialog() override;
  void preferencesDialog() override;
  void enterBufferSwitchMode() override;
  void enterWireMode() override;
  void downloadConfig(int target) override;
  std::string getCellInfoText(int n) override;
  void undo() override {}
  void redo() override {}
  void toggleShowCapValues() override {}

 private:
  // Declared first: the parts are made with it and reach each other through it.
  ChipParts parts_;
  ChipEnv env_;
  ChipLayout layout_;
  ChipDesign design_;
  ChipNets nets_;
  ChipPicking picking_;
  ChipEdits edits_;
  EditDispatcher modes_;
  DesignFiles files_;
  ConfigOutput config_;
};

}  // namespace quor
