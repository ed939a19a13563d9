#include "quor/chip/QXCA217.h"

#include <algorithm>
#include <filesystem>

#include "chipPrompts.h"
#include "platform/ini.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "quor/chip/chipSettings.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/canvas/FramePort.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/fabric/ZoneResourceManager.h"
#include "quor/model/fabric/cell.h"
#include "quor/model/placed/Contact.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/IOCell.h"
#include "quor/model/placed/Wire.h"
#include "quor/model/placed/ZoneMarker.h"
#include "quor/sim/ScopeWindow.h"
#include "quor/sim/oProbe.h"
#include "quor/sim/sProbe.h"

namespace quor {
namespace {

std::string writeFailure(const std::string& path) {
  return "Could not write to  " + path + "  file.";
}

// The start directory is the folder above quordata/.
std::string loadFailure(const std::string& iniPath) {
  const std::string directory = std::filesystem::path(iniPath).parent_path().parent_path().string();
  return "Could not write to  " + directory + " /quordata/quor.ini file.";
}

template <class T>
void eraseValue(std::vector<T*>& list, const T* value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

QXCA217::QXCA217(ChipUi& ui, const ChipVariant& variant)
    : ui_(&ui), variant_(&variant), calculation_([](Circuit& circuit, bool showCodes) {
        return circuit.doFunctions(showCodes);
      }) {
  installSimulationHooks();
}

QXCA217::~QXCA217() {
  zoneMarkers_.clear();
  ioCells_.clear();
  globalWires_.clear();
  contacts_.clear();
  cells_.clear();
  for (Circuit* c : circuits_) store_.free(c);
  circuits_.clear();

  store_.free(temporary_);
  temporary_ = nullptr;

  if (canvas_ != nullptr) canvas_->setCursorShape(CursorShape::Arrow);

  probes_.clear();
  draggedProbe_ = nullptr;
  for (auto& probe : channelProbes_) probe.reset();
  probeDragOffset_ = {};

  scope_.reset();

  currentGenerator_ = nullptr;
  generators_.clear();
  draggedGenerator_.reset();

  // The store frees every module and wire the history and the lists still name, each once.
  history_.clear();
  redo_.clear();
  wires_.clear();
  replayWire_ = nullptr;
  store_.clear();
}

// --- settings ---

ChipSettingsRecord QXCA217::loadSettings(const std::string& iniPath) {
  iniPath_ = iniPath;
  const std::string text = platform::readProfileString("Settings", "Values", "ERROR", 256, iniPath);
  if (text != "ERROR") {
    return parseSettingsValues(text, variant_->chipDefaults, variant_->valuesFields);
  }

  ChipSettingsRecord record = variant_->chipDefaults;
  const std::string failure =
      variant_->loadFailureNamesDirectory ? loadFailure(iniPath) : writeFailure(iniPath);
  const std::string line = variant_->defaultValuesLine != nullptr
                               ? std::string(variant_->defaultValuesLine)
                               : formatSettingsValues(record);
  if (!platform::writeProfileString("Settings", "Values", line, iniPath)) {
    showError("ERROR", failure);
  }
  // Programs the user put on the Tools menu stay; only missing entries are filled in.
  bool reported = false;
  for (int i = 0; i < 10; ++i) {
    const std::string key = platform::formatNumber("ToolsMenuItem%d", i);
    if (platform::readProfileString("DynamicToolsMenu", key, "\n", 256, iniPath) != "\n") continue;
    if (!platform::writeProfileString("DynamicToolsMenu", key, "unused", iniPath) && !reported) {
      showError("ERROR", failure);
      reported = true;
    }
  }
  return record;
}

void QXCA217::setSettings(ChipSettingsRecord record, const std::string& iniPath) {
  checkSettings(record, variant_->chipDefaults);
  if (!variant_->biasOverride) {
    settings_ = std::move(record);
    iniPath_ = iniPath;
    return;
  }
  const std::string bias = platform::readProfileString("Device", "OverrideIBIAS", "", 256, iniPath);
  int value = 0;
  if (!bias.empty() && platform::parseInt(bias, value) > 0 && isValidBias(value)) {
    record.bias = value;
  }
  settings_ = std::move(record);
  iniPath_ = iniPath;
}

ChipSettingsRecord QXCA217::copyChipState(int which) {
  ChipSettingsRecord record = settings_;
  if (which != 0) {
    const ChipSettingsRecord& factory = variant_->chipDefaults;
    record.bias = factory.bias;
    if (variant_->defaultsCoverOutclk) record.outclk = factory.outclk;
    record.referenceCode = factory.referenceCode;
    record.vrefEnable = factory.vrefEnable;
    record.vmrEnable = factory.vmrEnable;
    record.dividers = factory.dividers;
    record.masterClock = factory.masterClock;
    record.clocks = factory.clocks;
  }
  return record;
}

int QXCA217::saveSettings(int which) {
  const std::string path = platform::joinPath(settings_.startDirectory, "quordata/quor.ini");
  const ChipSettingsRecord record = copyChipState(which);
  const std::string line = variant_->valuesFields == 15 ? formatTwinSettingsValues(record)
                                                        : formatSettingsValues(record);
  if (!platform::writeProfileString("Settings", "Values", line, path)) {
    showError("ERROR", writeFailure(path));
    return 0;
  }
  return 1;
}

double QXCA217::getClockFrequency(int k) const {
  const int i = std::clamp(k, 1, 4) - 1;
  return static_cast<double>(settings_.masterClock) / settings_.dividers[i];
}

void QXCA217::setPathName(const std::string& path) {
  settings_.pathName = path;
  const std::size_t slash = path.rfind('/');
  settings_.fileName = slash == std::string::npos ? path : path.substr(slash + 1);
}

void QXCA217::playSound(const std::string& name) {
  if (settings_.sound == 0) return;
  platform::SoundPlayer& player = platform::soundPlayer();
  if (!player.playAsync(platform::joinPath(settings_.startDirectory, name), true)) player.beep();
}

void QXCA217::playSoundAndWait(const std::string& name) {
  if (settings_.sound == 0) return;
  platform::SoundPlayer& player = platform::soundPlayer();
  if (!player.playAndWait(platform::joinPath(settings_.startDirectory, name))) player.beep();
}

void QXCA217::toggleShowCapValues() {
  showCapValues_ = showCapValues_ == 0 ? 1 : 0;
  ui_->setMenuCheck(ShowCapValuesCommand, showCapValues_ != 0);
}

// --- modes ---

void QXCA217::enterWireMode() {
  setStatusText(WirePrompt);
  wireMode_ = 1;
  setCursor(CursorShape::Wire);
}

void QXCA217::enterBufferSwitchMode() {
  setStatusText(BufferSwitchPrompt);
  wireMode_ = 1;
  bufferSwitchMode_ = 1;
  setCursor(CursorShape::Wire);
}

void QXCA217::enterDeleteMode() {
  setStatusText(DeletePrompt);
  deleteMode_ = 1;
  setCursor(CursorShape::Delete);
}

void QXCA217::resetPrompt() {
  // A pending wire is refused: nothing is picked, the start node loses its highlight.
  if (wirePending_ != 0) {
    unhighlightNode(startNode_);
    redrawNode(startNode_);
  }
  wireClick_ = 0;
  wireMode_ = 0;
  bufferSwitchMode_ = 0;
  wirePending_ = 0;
  setCursor(CursorShape::Arrow);
  eraseRubberBand(wireStart_, lastPoint_);
  setStatusText(HelpPrompt);
}

void QXCA217::onChar(int character, int, int) {
  if (character != 27) return;
  cancelMode();
  stopRequested = 1;
  showEquations = 0;
}

void QXCA217::onScroll() {
  if ((placeMode_ != 0 || moveMode_ != 0) && temporary_ != nullptr && temporary_->getFlagB() != 0) {
    layoutAndDrawCircuit(*temporary_, 0);
    temporary_->clearFlagB();
  }
  if (wireMode_ != 0) setStatusText(bufferSwitchMode_ != 0 ? BufferSwitchPrompt : WirePrompt);
}

// --- probes and generators ---

void QXCA217::setScopeWindow(std::unique_ptr<ScopeWindow> window) { scope_ = std::move(window); }

void QXCA217::attachChannelProbe(std::unique_ptr<oProbe> probe) {
  const int channel = probe->getSerial();
  if (channel < 1 || channel > 4) return;
  std::unique_ptr<oProbe>& slot = channelProbes_[channel - 1];
  if (slot) {
    eraseValue(probes_, slot.get());
    if (draggedProbe_ == slot.get()) draggedProbe_ = nullptr;
  }
  slot = std::move(probe);
  probes_.push_back(slot.get());
}

oProbe* QXCA217::channelProbe(int channel) const {
  return channel >= 1 && channel <= 4 ? channelProbes_[channel - 1].get() : nullptr;
}

void QXCA217::releaseChannelProbe(PlacedObject& object) {
  const int channel = object.getSerial();
  if (channel < 1 || channel > 4) return;
  if (scope_) scope_->disableScopeChannel(channel);
  std::unique_ptr<oProbe>& slot = channelProbes_[channel - 1];
  if (!slot) return;
  eraseValue(probes_, slot.get());
  if (draggedProbe_ == slot.get()) draggedProbe_ = nullptr;
  slot.reset();
}

void QXCA217::endProbeDrag() {
  if (probeDrag_ != 0 && draggedProbe_ != nullptr) {
    if (canvas_ != nullptr) {
      draggedProbe_->drawOffset(probeDragOffset_.width, probeDragOffset_.height, rop3::SrcInvert);
    }
    pickNodeUnhighlight(lastPoint_.x, lastPoint_.y, 2, 1);
    releaseChannelProbe(*draggedProbe_);
    draggedProbe_ = nullptr;
    probeDragOffset_ = {};
  }
  drawPlacedObjects();
  probeDrag_ = 0;
  if (deleteMode_ == 0) setCursor(CursorShape::Arrow);
}

void QXCA217::endGeneratorDrag() {
  if (generatorDrag_ != 0 && draggedGenerator_) {
    if (canvas_ != nullptr) {
      draggedGenerator_->drawOffset(generatorDragOffset_.width, generatorDragOffset_.height,
                                    rop3::SrcInvert);
    }
    pickNodeUnhighlight(lastPoint_.x, lastPoint_.y, 2, 1);
    if (currentGenerator_ == draggedGenerator_.get()) currentGenerator_ = nullptr;
    draggedGenerator_.reset();
    generatorDragOffset_ = {};
  }
  // A drop has erased the drag image and left the pin highlighted: the placed generator shows
  // only when everything is drawn again, as after a probe's drop.
  drawPlacedObjects();
  generatorDrag_ = 0;
  if (deleteMode_ == 0) setCursor(CursorShape::Arrow);
}

int QXCA217::removeCircuit(const Circuit& circuit) {
  auto it = std::find_if(circuits_.begin(), circuits_.end(),
                         [&](const Circuit* c) { return c->getSerial() == circuit.getSerial(); });
  if (it == circuits_.end()) return 0;
  Circuit* placed = *it;
  bool anyProbe = false;
  for (oProbe* probe : std::vector<oProbe*>(probes_)) {
    if (probe->getContact().circuit != placed) continue;
    eraseValue(probes_, probe);
    // Its glyph goes; the module's own erasing may already have blackened part of it.
    if (canvas_ != nullptr) probe->drawOffset(0.0f, 0.0f, rop3::MaskOut);
    releaseChannelProbe(*probe);
    anyProbe = true;
  }
  if (anyProbe && canvas_ != nullptr) {
    drawGlobalWires();
    redrawWires();
  }
  eraseValue(circuits_, placed);
  HistoryEntry entry;
  entry.kind = HistoryEntry::IPmodule;
  entry.circuit = placed;
  entry.removed = 1;
  recordHistory(entry);
  return 1;
}

// --- history ---

void QXCA217::recordHistory(HistoryEntry entry) {
  if (busy_ != 0 || !variant_->undoHistory) return;
  entry.loaded = loading_;
  if (groupFlag_ != 0) {
    entry.grouped = 1;
    entry.group = groupCounter_;
  }
  history_.push_back(entry);
  clearRedo();
}

void QXCA217::clearRedo() {
  const std::vector<HistoryEntry> dropped = std::move(redo_);
  redo_.clear();
  for (const HistoryEntry& entry : dropped) {
    deleteCircuitIfUnreferenced(entry.circuit);
    deleteWireIfUnreferenced(entry.wire);
  }
}

void QXCA217::deleteCircuitIfUnreferenced(Circuit* circuit) {
  if (circuit == nullptr || circuit == temporary_) return;
  if (std::find(circuits_.begin(), circuits_.end(), circuit) != circuits_.end()) return;
  auto names = [circuit](const HistoryEntry& e) { return e.circuit == circuit; };
  if (std::any_of(history_.begin(), history_.end(), names)) return;
  if (std::any_of(redo_.begin(), redo_.end(), names)) return;
  store_.free(circuit);
}

void QXCA217::deleteWireIfUnreferenced(Wire* wire) {
  if (wire == nullptr || wire == replayWire_) return;
  if (std::find(wires_.begin(), wires_.end(), wire) != wires_.end()) return;
  auto names = [wire](const HistoryEntry& e) { return e.wire == wire; };
  if (std::any_of(history_.begin(), history_.end(), names)) return;
  if (std::any_of(redo_.begin(), redo_.end(), names)) return;
  store_.free(wire);
}

// --- helpers ---

void QXCA217::showError(const std::string& caption, const std::string& text) const {
  const platform::MessageOwner owner =
      canvas_ != nullptr ? canvas_->getWindowHandle() : platform::MessageOwner::none();
  platform::showMessage(owner, caption, text, platform::MessageIcon::None,
                        platform::MessageButtons::Ok, true);
}

void QXCA217::setCursor(CursorShape shape) {
  if (canvas_ != nullptr) canvas_->setCursorShape(shape);
}

float QXCA217::factorX() const {
  return canvas_ != nullptr ? canvas_->getWidth() * 0.0001f * canvas_->getZoom() : 0.0f;
}

float QXCA217::factorY() const {
  return canvas_ != nullptr ? canvas_->getHeight() * 0.0001f * canvas_->getZoom() : 0.0f;
}

int QXCA217::nextInstanceNumber() {
  instanceCounter_ = instanceCounter_ == 0 ? 2 : instanceCounter_ + 1;
  return instanceCounter_;
}

}  // namespace quor
