/*
 * Puts the parts of one chip model together and gives the application a single object to call.
 * Each part receives the same parts_ record and reaches the others through it, so most methods
 * here just forward to the part in charge. Mouse and key events go to modes_, which passes them to
 * the current editing mode; files, configuration output, simulation and history each have their
 * own part. Drawing, the right click and typed keys combine several parts, and there the order of
 * the steps matters.
 */
#include "quor/chip/QXCA217.h"

#include "quor/chip/modes/DeleteMode.h"
#include "quor/chip/modes/GeneratorDragMode.h"
#include "quor/chip/modes/MoveMode.h"
#include "quor/chip/modes/PlaceMode.h"
#include "quor/chip/modes/ProbeDragMode.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/sim/ScopeWindow.h"
#include "quor/sim/oProbe.h"
#include "quor/sim/sProbe.h"

namespace quor {
namespace {

// The bit for Ctrl in the mouse flags word. Flags of 9, for example, contain 8 and count as Ctrl
// held, whatever the other bits say.
constexpr int CtrlKey = 8;

}  // namespace

// Members are built in the order the class declares them, not the order written here. parts_
// refers to members that may not be constructed yet, so a part's constructor may keep the
// reference but must not use a part that is built later. The simulation pointer is set here, which
// makes the dispatcher create both drag modes.
QXCA217::QXCA217(ChipUi& ui)
    : parts_{env_,   layout_, design_, nets_,     picking_,    edits_,
             modes_, files_,  config_, &history_, &simulation_},
      env_(ui, ChipVariant::first()),
      layout_(parts_),
      design_(parts_),
      nets_(parts_),
      picking_(parts_),
      edits_(parts_),
      history_(parts_),
      simulation_(parts_),
      modes_(parts_, std::make_unique<PlaceMode>(parts_), std::make_unique<MoveMode>(parts_),
             std::make_unique<DeleteMode>(parts_)),
      files_(parts_),
      config_(parts_) {}

// The body runs before the members are destroyed, so env_ can still set the cursor here.
QXCA217::~QXCA217() { env_.setCursor(CursorShape::Arrow); }

// --- the simulation ---

void QXCA217::setupSimulation() { simulation_.setupSimulation(); }
void QXCA217::hideOscilloscope() { simulation_.hideOscilloscope(); }
void QXCA217::createOscilloscopeProbe() { simulation_.createOscilloscopeProbe(); }
void QXCA217::createSignalGenerator() { simulation_.createSignalGenerator(); }
void QXCA217::beginSimulation() { simulation_.beginSimulation(); }
bool QXCA217::isSimulating() const { return simulation_.isSimulating(); }

// --- settings ---

ChipSettingsRecord QXCA217::loadSettings(const std::string& iniPath) {
  return env_.loadSettings(iniPath);
}
void QXCA217::setSettings(ChipSettingsRecord record, const std::string& iniPath) {
  env_.setSettings(std::move(record), iniPath);
}
void QXCA217::setPathName(const std::string& path) { env_.setPathName(path); }
ChipSettingsRecord QXCA217::copyChipState(int which) { return env_.copyChipState(which); }
std::string QXCA217::getPathName() { return env_.settings().pathName; }
std::string QXCA217::getStartDirectory() { return env_.settings().startDirectory; }
void QXCA217::chipSettingsDialog() { edits_.chipSettingsDialog(); }
void QXCA217::serialPortDialog() { env_.serialPortDialog(); }
void QXCA217::preferencesDialog() { env_.preferencesDialog(); }
void QXCA217::toggleShowCapValues() { env_.toggleShowCapValues(); }

// --- files and output ---

int QXCA217::writeCircuitFile(std::string& out) { return files_.writeCircuitFile(out); }
int QXCA217::readCircuitFile(platform::LineReader& in) { return files_.readCircuitFile(in); }
void QXCA217::writeConfigFile(int code) { config_.writeConfigFile(code); }
void QXCA217::downloadConfig(int target) { config_.downloadConfig(target); }
std::string QXCA217::getCellInfoText(int n) { return design_.getCellInfoText(n); }

// --- drawing ---

void QXCA217::setCanvas(CCanvas* canvas) { env_.setCanvas(canvas); }

void QXCA217::drawChip() {
  if (env_.canvas() == nullptr) return;
  edits_.paint();
  // The drag images come after the paint, which would otherwise cover them. Both drags exist
  // because the constructor passes a simulation.
  modes_.probeDrag()->drawImage();
  modes_.generatorDrag()->drawImage();
}

void QXCA217::drawChipOutline() { layout_.drawChipOutline(); }

// --- editing ---

void QXCA217::onLButtonDown(int flags, int x, int y) { modes_.press((flags & CtrlKey) != 0, x, y); }
// The flags are ignored here: whether Ctrl was held is taken from the press.
void QXCA217::onLButtonUp(int, int x, int y) { modes_.release(x, y); }
void QXCA217::onMouseMove(int, int x, int y) { modes_.move(x, y); }

// Ends the gesture in hand first, even without a canvas or a hit, then opens what lies under the
// pointer. The tests run from probes to generators, Global Wires and last modules, and the first
// hit ends the search, so a probe sitting on a wire wins over the wire.
void QXCA217::onRButtonDown(int, int x, int y) {
  modes_.setButtonDown(false);
  modes_.cancel();
  if (env_.canvas() == nullptr) return;
  for (oProbe* probe : simulation_.probes()) {
    if (probe->hitTest(x, y) == 0) continue;
    // A probe that is hit ends the search even when there is no scope window to show.
    if (ScopeWindow* scope = simulation_.scopeWindow()) scope->showRestored();
    return;
  }
  for (const auto& generator : simulation_.generators()) {
    if (generator->hitTest(x, y) == 0) continue;
    simulation_.openGeneratorDialog(*generator);
    return;
  }
  if (layout_.globalWireAt(x, y) != nullptr) {
    chipSettingsDialog();
    return;
  }
  edits_.setCircuitParametersAt(x, y);
}

void QXCA217::cancelMode() { modes_.cancel(); }
void QXCA217::enterDeleteMode() { modes_.enterDeleteMode(); }
void QXCA217::enterBufferSwitchMode() { modes_.enterBufferSwitchMode(); }
void QXCA217::enterWireMode() { modes_.enterWireMode(); }
void QXCA217::resetPrompt() { modes_.resetPrompt(); }
void QXCA217::onScroll() { modes_.scroll(); }

std::string QXCA217::beginPlaceIPmodule(const std::string& libraryName,
                                        const std::string& libraryEntry,
                                        const std::string& version) {
  return modes_.place().beginPlaceIPmodule(libraryName, libraryEntry, version);
}

void QXCA217::onChar(int character, int, int) {
  // Esc also stops a run and the showing of programs.
  if (modes_.key(character)) simulation_.requestStop();
}

void QXCA217::undo() { history_.undo(); }
void QXCA217::redo() { history_.redo(); }

}  // namespace quor
