#pragma once
// A chip model for the shell's tests: every operation is written to a log that outlives the
// models (the document replaces them), with answers and hooks the test sets on that log.

#include <functional>
#include <string>
#include <vector>

#include "quor/chip/ChipModel.h"
#include "quor/chip/ports/ChipUi.h"

namespace quor::testing {

struct ChipLog {
  // "onLButtonDown(9,10,20)", "cancelMode", ... Frequent queries (setCanvas, getStartDirectory,
  // getPathName, getCellInfoText) and drawChip are only counted.
  std::vector<std::string> calls;
  int total = 0;  // every call, queries included
  int draws = 0;
  int reads = 0;
  int destroyed = 0;
  std::vector<float> drawZooms;
  std::vector<float> drawAspects;
  std::vector<int> drawOriginsX;
  std::vector<ChipSettingsRecord> settingsGiven;

  // Answers.
  ChipSettingsRecord loadedSettings;
  std::string circuitText = "circuit\n";
  int writeResult = 1;
  std::string placeAnswer;
  std::vector<std::string> cellInfoTexts;
  std::function<void(platform::LineReader&)> onRead;
  std::function<void()> onScroll;
  // Runs inside beginSimulation, while the model says it is simulating.
  std::function<void()> onSimulation;
  // Then the run's input: this many pumps, each after onPump with its number.
  int runPumps = 0;
  std::function<void(int)> onPump;

  void clear() { calls.clear(); }
};

class FakeChipModel : public ChipModel {
 public:
  FakeChipModel(int chipType, ChipUi& ui, ChipLog& log) : type_(chipType), ui_(ui), log_(log) {}
  ~FakeChipModel() override { ++log_.destroyed; }

  int chipType() const { return type_; }
  CCanvas* canvas() const { return canvas_; }

  void setupSimulation() override { note("setupSimulation"); }
  void hideOscilloscope() override { note("hideOscilloscope"); }
  void createOscilloscopeProbe() override { note("createOscilloscopeProbe"); }
  void createSignalGenerator() override { note("createSignalGenerator"); }
  void beginSimulation() override;
  bool isSimulating() const override { return simulating_; }
  void showCellUsage() override { note("showCellUsage"); }
  ChipSettingsRecord loadSettings(const std::string& iniPath) override;
  void setSettings(ChipSettingsRecord record, const std::string& iniPath) override;
  void setPathName(const std::string& path) override;
  ChipSettingsRecord copyChipState(int which) override;
  int writeCircuitFile(std::string& out) override;
  void setCanvas(CCanvas* canvas) override;
  void drawChip() override;
  void writeConfigFile(int format) override { note("writeConfigFile", {format}); }
  void drawChipOutline() override { note("drawChipOutline"); }
  std::string getPathName() override;
  int readCircuitFile(platform::LineReader& in) override;
  void onLButtonDown(int f, int x, int y) override { note("onLButtonDown", {f, x, y}); }
  void onLButtonUp(int f, int x, int y) override { note("onLButtonUp", {f, x, y}); }
  void onRButtonDown(int f, int x, int y) override { note("onRButtonDown", {f, x, y}); }
  void onMouseMove(int f, int x, int y) override { note("onMouseMove", {f, x, y}); }
  std::string getStartDirectory() override;
  void cancelMode() override { note("cancelMode"); }
  void enterDeleteMode() override { note("enterDeleteMode"); }
  std::string beginPlaceIPmodule(const std::string& libraryName, const std::string& libraryEntry,
                                 const std::string& version) override;
  void onChar(int c, int repeat, int flags) override { note("onChar", {c, repeat, flags}); }
  void onScroll() override;
  void resetPrompt() override { note("resetPrompt"); }
  void chipSettingsDialog() override { note("chipSettingsDialog"); }
  void serialPortDialog() override { note("serialPortDialog"); }
  void preferencesDialog() override { note("preferencesDialog"); }
  void enterBufferSwitchMode() override { note("enterBufferSwitchMode"); }
  void enterWireMode() override { note("enterWireMode"); }
  void downloadConfig(int target) override { note("downloadConfig", {target}); }
  std::string getCellInfoText(int n) override;
  void undo() override { note("undo"); }
  void redo() override { note("redo"); }
  void toggleShowCapValues() override;

 private:
  void note(const std::string& name, std::initializer_list<int> args = {});

  int type_;
  ChipUi& ui_;
  ChipLog& log_;
  bool simulating_ = false;
  CCanvas* canvas_ = nullptr;
  ChipSettingsRecord record_;
  std::string path_;
  bool showCapValues_ = false;
};

}  // namespace quor::testing
