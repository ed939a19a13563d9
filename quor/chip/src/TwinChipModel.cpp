#include "quor/chip/TwinChipModel.h"

#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/fabric/ZoneResourceManager.h"
#include "quor/model/placed/ZoneMarker.h"

namespace quor {

TwinChipModel::TwinChipModel(ChipUi& ui, const ChipVariant& variant) : QXCA217(ui, variant) {}

void TwinChipModel::drawChip() {
  if (canvas_ == nullptr) return;
  beginPaint();
  // The paint starts from a cleared image: the held outline is drawn once, not erased first.
  drawPlacedObjects();
  if (temporary_ != nullptr) {
    layoutAndDrawCircuit(*temporary_, 0);
    temporary_->setFlagB();
  }
}

std::string TwinChipModel::beginPlaceIPmodule(const std::string& libraryName,
                                              const std::string& libraryEntry, const std::string&) {
  return QXCA217::beginPlaceIPmodule(libraryName, libraryEntry, "1");
}

void TwinChipModel::onLButtonDown(int, int x, int y) {
  // No Ctrl copy on these models.
  QXCA217::onLButtonDown(0, x, y);
}

void TwinChipModel::onLButtonUp(int, int x, int y) {
  if (canvas_ != nullptr) canvas_->releaseMouse();
  if ((placeMode_ != 0 || moveMode_ != 0) && deleteMode_ == 0) dropHeldCircuit(x, y);
  if (deleteMode_ != 0) deleteAtPoint(x, y);
  if (wireMode_ != 0 && wireClick_ == 0) LBUWireMode(x, y);
  if (canvas_ != nullptr) redrawWires();
  showModePrompt();
  buttonDown_ = 0;
}

void TwinChipModel::onRButtonDown(int, int x, int y) {
  buttonDown_ = 0;
  if (placeMode_ != 0 || moveMode_ != 0 || canvas_ == nullptr) return;
  setCircuitParametersAt(x, y);
}

void TwinChipModel::onScroll() {
  QXCA217::onScroll();
  if (wireMode_ != 0) resetPrompt();
}

Circuit* TwinChipModel::dropHeldCircuit(int x, int y) {
  if (buttonDown_ == 0 || temporary_ == nullptr || canvas_ == nullptr) return nullptr;
  Circuit& c = *temporary_;
  const int oldColumn = c.getOriginX();
  const int oldRow = c.getOriginY();
  const int px = x + grabOffset_.x;
  const int py = y + grabOffset_.y;
  const ZoneMarker* marker = nearestZoneMarker(px, py);
  if (marker == nullptr || !placementAllowed(px, py, c)) {
    playSound("quordata/Error.wav");
    return nullptr;
  }
  const bool moving = moveMode_ != 0;
  if (placeMode_ != 0) circuits_.push_back(&c);
  snapToMarker(c, *marker, px, py);
  c.clearFlagB();
  playSound("quordata/Place.wav");
  if (moving && (c.getOriginX() != oldColumn || c.getOriginY() != oldRow)) {
    deleteCircuitWires(c);
    eraseAtMoveStart(c);
  }
  c.clearFlagA();
  if (placeMode_ != 0) {
    // Continued placement: the next one of the same kind follows the pointer.
    holdCopyOf(c);
  }
  if (moving) {
    placeMode_ = 0;
    moveMode_ = 0;
    buttonDown_ = 0;
    temporary_ = nullptr;
    // The offset was the moved module's; nothing is held any more.
    grabOffset_ = {};
  }
  return &c;
}

void TwinChipModel::eraseAtMoveStart(Circuit& c) {
  // The pick-up drew the module at the cell it left: it is erased there and its markers drawn
  // free; then its markers where it landed (some may be the same cells) and the module itself are
  // drawn again.
  const WorldPoint landed{c.getX(), c.getY()};
  c.setPosition(moveStartPosition_.x, moveStartPosition_.y, 0.0f);
  layoutAndDrawCircuit(c, 1);
  const DevicePoint old = canvas_->worldToDevice(moveStartPosition_.x, moveStartPosition_.y);
  markZones(old.x, old.y, c, false);
  c.setPosition(landed.x, landed.y, 0.0f);
  const DevicePoint now = canvas_->worldToDevice(landed.x, landed.y);
  markZones(now.x, now.y, c, true);
  layoutAndDrawCircuit(c, 3);
}

void TwinChipModel::deleteAtPoint(int x, int y) {
  if (canvas_ == nullptr) return;
  if (deleteWireAt(x, y) != 0) drawGlobalWires();
  if (toggleIOCellElement(x, y, 1, 1) != nullptr) {
    ui_->setModified(true);
    playSound("quordata/Place.wav");
  }
  if (pickObjectAt(x, y) != 2 || temporary_ == nullptr) return;
  Circuit* circuit = temporary_;
  const std::size_t before = circuits_.size();
  deleteCircuit(*circuit);
  temporary_ = nullptr;
  if (circuits_.size() != before) playSound("quordata/Delete.wav");
  deleteCircuitIfUnreferenced(circuit);
}

void TwinChipModel::showCellUsage() {
  if (zoneManager_ == nullptr) {
    showError("Internal Error", "Zone Resource Manager not initialized.");
    return;
  }
  std::vector<std::string> lines;
  zoneManager_->reportUsage(lines);
  ui_->runCellUsageDialog(lines);
}

}  // namespace quor
