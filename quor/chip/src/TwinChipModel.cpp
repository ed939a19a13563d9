/*
 * Passes the calls of the user interface on to the parts that do the work and adds little beyond
 * choosing between them. The parts get parts_, a bundle of all of them, when they are built and
 * can reach one another through it. Mouse, key and scroll events go to modes_, while settings,
 * canvas and most dialogs go to env_. A right click that no mode takes goes on to edits_ to set
 * the circuit parameters.
 */
#include "quor/chip/TwinChipModel.h"

#include <vector>

#include "quor/chip/modes/TwinDeleteMode.h"
#include "quor/chip/modes/TwinMoveMode.h"
#include "quor/chip/modes/TwinPlaceMode.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/CCanvas.h"

namespace quor {

// parts_ names the other members before they are constructed, so a part's constructor may keep the
// bundle but must not call a part that is built later. The order of the declarations in the class
// decides this, not the order of this list. The place, move and delete modes are handed to modes_,
// which owns them.
TwinChipModel::TwinChipModel(ChipUi& ui, const ChipVariant& variant)
    : parts_{env_, layout_, design_, nets_, picking_, edits_, modes_, files_, config_},
      env_(ui, variant),
      layout_(parts_),
      design_(parts_),
      nets_(parts_),
      picking_(parts_),
      edits_(parts_),
      modes_(parts_, std::make_unique<TwinPlaceMode>(parts_),
             std::make_unique<TwinMoveMode>(parts_), std::make_unique<TwinDeleteMode>(parts_)),
      files_(parts_),
      config_(parts_) {}

// The body runs before the members are destroyed, so env_ can still set the cursor.
TwinChipModel::~TwinChipModel() { env_.setCursor(CursorShape::Arrow); }

void TwinChipModel::showCellUsage() {
  std::vector<std::string> lines;
  // A false result means there are no lines to show, so the error takes the place of the dialog.
  if (!layout_.reportCellUsage(lines)) {
    env_.showError("Internal Error", "Zone Resource Manager not initialized.");
    return;
  }
  env_.ui().runCellUsageDialog(lines);
}

// --- settings ---

ChipSettingsRecord TwinChipModel::loadSettings(const std::string& iniPath) {
  return env_.loadSettings(iniPath);
}
void TwinChipModel::setSettings(ChipSettingsRecord record, const std::string& iniPath) {
  env_.setSettings(std::move(record), iniPath);
}
void TwinChipModel::setPathName(const std::string& path) { env_.setPathName(path); }
ChipSettingsRecord TwinChipModel::copyChipState(int which) { return env_.copyChipState(which); }
std::string TwinChipModel::getPathName() { return env_.settings().pathName; }
std::string TwinChipModel::getStartDirectory() { return env_.settings().startDirectory; }
void TwinChipModel::chipSettingsDialog() { edits_.chipSettingsDialog(); }
void TwinChipModel::serialPortDialog() { env_.serialPortDialog(); }
void TwinChipModel::preferencesDialog() { env_.preferencesDialog(); }

// --- files and output ---

int TwinChipModel::writeCircuitFile(std::string& out) { return files_.writeCircuitFile(out); }
int TwinChipModel::readCircuitFile(platform::LineReader& in) { return files_.readCircuitFile(in); }
void TwinChipModel::writeConfigFile(int code) { config_.writeConfigFile(code); }
void TwinChipModel::downloadConfig(int target) { config_.downloadConfig(target); }
std::string TwinChipModel::getCellInfoText(int n) { return design_.getCellInfoText(n); }

// --- drawing ---

void TwinChipModel::setCanvas(CCanvas* canvas) { env_.setCanvas(canvas); }

void TwinChipModel::drawChip() {
  // Painting without a canvas is quietly skipped.
  if (env_.canvas() == nullptr) return;
  edits_.paint();
}

void TwinChipModel::drawChipOutline() { layout_.drawChipOutline(); }

// --- editing ---

void TwinChipModel::onLButtonDown(int, int x, int y) { modes_.press(false, x, y); }
void TwinChipModel::onLButtonUp(int, int x, int y) { modes_.release(x, y); }
void TwinChipModel::onMouseMove(int, int x, int y) { modes_.move(x, y); }

void TwinChipModel::onRButtonDown(int, int x, int y) {
  // The mode is asked first, even without a canvas, so that a right click can serve the mode in
  // progress. Only a click it does not take opens the circuit parameters.
  if (modes_.rightClick(x, y) || env_.canvas() == nullptr) return;
  edits_.setCircuitParametersAt(x, y);
}

void TwinChipModel::cancelMode() { modes_.cancel(); }
void TwinChipModel::enterDeleteMode() { modes_.enterDeleteMode(); }
void TwinChipModel::enterBufferSwitchMode() { modes_.enterBufferSwitchMode(); }
void TwinChipModel::enterWireMode() { modes_.enterWireMode(); }
void TwinChipModel::resetPrompt() { modes_.resetPrompt(); }

void TwinChipModel::onScroll() {
  modes_.scroll();
  // The prompt is renewed after the scroll has been handled, and only while wiring; other modes
  // keep the prompt they have.
  if (modes_.isWiring()) modes_.resetPrompt();
}

std::string TwinChipModel::beginPlaceIPmodule(const std::string& libraryName,
                                              const std::string& libraryEntry,
                                              const std::string& version) {
  // The message from the place mode is returned unchanged.
  return modes_.place().beginPlaceIPmodule(libraryName, libraryEntry, version);
}

void TwinChipModel::onChar(int character, int, int) { modes_.key(character); }

}  // namespace quor
