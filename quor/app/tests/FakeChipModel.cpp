#include "FakeChipModel.h"

#include "quor/chip/ports/RunInputGuard.h"
#include "quor/model/canvas/CCanvas.h"

namespace quor::testing {

void FakeChipModel::note(const std::string& name, std::initializer_list<int> args) {
  ++log_.total;
  std::string call = name;
  if (args.size() > 0) {
    call += "(";
    bool first = true;
    for (int a : args) {
      if (!first) call += ",";
      call += std::to_string(a);
      first = false;
    }
    call += ")";
  }
  log_.calls.push_back(call);
}

void FakeChipModel::beginSimulation() {
  note("beginSimulation");
  simulating_ = true;
  if (log_.onSimulation) log_.onSimulation();
  if (log_.runPumps > 0) {
    const RunInputGuard runInput(ui_);
    for (int i = 0; i < log_.runPumps; ++i) {
      if (log_.onPump) log_.onPump(i);
      ui_.pumpRunInput();
    }
  }
  simulating_ = false;
}

ChipSettingsRecord FakeChipModel::loadSettings(const std::string&) {
  note("loadSettings");
  return log_.loadedSettings;
}

void FakeChipModel::setSettings(ChipSettingsRecord record, const std::string&) {
  note("setSettings");
  record_ = record;
  log_.settingsGiven.push_back(record);
}

void FakeChipModel::setPathName(const std::string& path) {
  ++log_.total;
  log_.calls.push_back("setPathName(" + path + ")");
  path_ = path;
  record_.pathName = path;
}

ChipSettingsRecord FakeChipModel::copyChipState(int which) {
  note("copyChipState", {which});
  ChipSettingsRecord copy = record_;
  // What a model hands on is not trusted for the start directory: the document sets it.
  copy.startDirectory = "/somewhere/else";
  return copy;
}

int FakeChipModel::writeCircuitFile(std::string& out) {
  note("writeCircuitFile");
  out += log_.circuitText;
  ui_.setModified(false);
  return log_.writeResult;
}

void FakeChipModel::setCanvas(CCanvas* canvas) {
  ++log_.total;
  canvas_ = canvas;
}

void FakeChipModel::drawChip() {
  ++log_.total;
  ++log_.draws;
  if (canvas_) {
    log_.drawZooms.push_back(canvas_->getZoom());
    log_.drawAspects.push_back(canvas_->aspectRatio());
    log_.drawOriginsX.push_back(canvas_->getOrigin().x);
  }
}

std::string FakeChipModel::getPathName() {
  ++log_.total;
  return path_;
}

int FakeChipModel::readCircuitFile(platform::LineReader& in) {
  note("readCircuitFile");
  ++log_.reads;
  if (log_.onRead) log_.onRead(in);
  return 1;
}

std::string FakeChipModel::getStartDirectory() {
  ++log_.total;
  return record_.startDirectory;
}

std::string FakeChipModel::beginPlaceIPmodule(const std::string& libraryName,
                                              const std::string& libraryEntry,
                                              const std::string& version) {
  ++log_.total;
  log_.calls.push_back("beginPlaceIPmodule(" + libraryName + "," + libraryEntry + "," + version +
                       ")");
  return log_.placeAnswer;
}

void FakeChipModel::onScroll() {
  note("onScroll");
  if (log_.onScroll) log_.onScroll();
}

std::string FakeChipModel::getCellInfoText(int n) {
  ++log_.total;
  return n >= 0 && n < static_cast<int>(log_.cellInfoTexts.size()) ? log_.cellInfoTexts[n] : "";
}

void FakeChipModel::toggleShowCapValues() {
  note("toggleShowCapValues");
  showCapValues_ = !showCapValues_;
  ui_.setMenuCheck(32848, showCapValues_);
}

}  // namespace quor::testing
