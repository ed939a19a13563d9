/*
 * Sets up a chip model on a fake canvas inside a temporary folder, so tests can place modules and
 * find the device points to click. The constructor fills the folder, prepares the canvas, then
 * creates the model and paints it; the destructor removes the folder again. The point helpers
 * convert through the canvas as it is now, so a point must be asked for again after a zoom or
 * scroll. parts_ points into the current model and is renewed with it.
 */
#include "quor/chip/testing/ChipBench.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipHistory.h"
#include "quor/chip/ChipLayout.h"
#include "quor/chip/EditDispatcher.h"
#include "quor/chip/newChipModel.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/IOCell.h"
#include "quor/model/placed/ZoneMarker.h"

namespace quor::testing {
namespace {

namespace fs = std::filesystem;

std::string makeTempRoot() {
  std::string pattern = (fs::temp_directory_path() / "quor-chip-XXXXXX").string();
  // mkdtemp writes the chosen name over the X characters in the string itself. An empty result
  // means no folder was made.
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

DevicePoint rectCentre(const DeviceRect& r) {
  // Integer division drops the half: edges 10 and 15 give 12.
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace

ChipBench::ChipBench(ChipBenchOptions options,
                     const std::function<std::unique_ptr<ChipModel>(ChipUi&)>& make)
    : root_(makeTempRoot()),
      startDir_(root_ + "/Quor"),
      make_(make),
      host(options.width, options.height, FakeCanvasHost::DcKind::Image) {
  // Qt took the locale from the environment; numbers are read and written in the C locale.
  std::setlocale(LC_NUMERIC, "C");
  fs::create_directories(startDir_ + "/quordata");
  fs::copy_file(std::string(START_DIR) + "/quordata/SROMFONT", startDir_ + "/quordata/SROMFONT");
  // The second model's cell-usage manager reads it at the first paint.
  fs::copy_file(std::string(START_DIR) + "/quordata/cellContents384.txt",
                startDir_ + "/quordata/cellContents384.txt");
  // Written before newChipModel runs, because that reads the settings from this file.
  if (options.quorIni) std::ofstream(iniPath(), std::ios::binary) << *options.quorIni;
  const std::string libraries = root_ + "/libraries";
  fs::create_directories(libraries);
  fs::copy(std::string(RUN_LAYOUT_DIR) + "/libraries/Corvane A", libraries + "/Corvane A",
           fs::copy_options::recursive);
  for (const std::string& folder : options.testLibraries) {
    fs::copy(folder, libraries + "/" + fs::path(folder).filename().string(),
             fs::copy_options::recursive);
  }

  canvas.setText(startDir_);
  canvas.getDC();
  canvas.setZoom(1.0f);
  canvas.updateExtents();

  model = newChipModel(ui, startDir_, make);
  parts_ = &partsOf(*model);
  model->setCanvas(&canvas);
  model->drawChip();
}

ChipBench::~ChipBench() {
  // The model goes first, while the canvas and the user interface it was given still exist.
  model.reset();
  std::error_code ignored;
  if (!root_.empty()) fs::remove_all(root_, ignored);
}

void ChipBench::paint() {
  host.backBuffer().fill(Qt::black);
  model->drawChip();
}

void ChipBench::zoomTo(float zoom) {
  canvas.setZoom(zoom);
  canvas.updateExtents();
  canvas.updateScrollSizes();
  // The scroll range may have shrunk with the zoom, so the old position is clamped to the new
  // range.
  const DevicePoint at = host.scrollPosition();
  setScroll(at.x, at.y);
  paint();
}

void ChipBench::scrollTo(int x, int y) {
  model->onScroll();
  setScroll(x, y);
  paint();
}

void ChipBench::setScroll(int x, int y) {
  const DeviceSize range = host.scrollSizes();
  // A range of 1000 on a canvas 400 wide allows 0 to 600. When the chip is smaller than the
  // canvas, the inner maximum keeps the upper limit at 0, as std::clamp needs.
  host.setScrollPosition(std::clamp(x, 0, std::max(0, range.width - canvas.getWidth())),
                         std::clamp(y, 0, std::max(0, range.height - canvas.getHeight())));
  canvas.readScrollPosition();
}

// Replaces the model with a new one that has the same settings. They are copied out before the old
// model is destroyed, and parts_ is taken anew because it pointed into the old one.
void ChipBench::renew() {
  const ChipSettingsRecord kept = model->copyChipState(1);
  model.reset();
  model = make_ ? make_(ui) : std::make_unique<QXCA217>(ui);
  model->setSettings(kept, iniPath());
  parts_ = &partsOf(*model);
  model->setCanvas(&canvas);
  paint();
}

DevicePoint ChipBench::cellPt(int column, int row) const {
  const ZoneMarker* marker = partsOf(*model).layout.zoneMarkerAt(column, row);
  if (marker == nullptr) return {};
  return canvas.worldToDevice(marker->getX(), marker->getY());
}

DevicePoint ChipBench::portPt(const Circuit& circuit, int port) const {
  return circuit.getPortCentre(port);
}

IOCell* ChipBench::ioCell(const std::string& name) const {
  for (const auto& io : parts_->layout.ioCells()) {
    // Cells of another type are skipped, so on a chip without IOCell objects every name gives
    // null.
    auto* first = dynamic_cast<IOCell*>(io.get());
    if (first != nullptr && first->getName() == name) return first;
  }
  return nullptr;
}

DevicePoint ChipBench::pinPt(const std::string& name, int pin) const {
  const IOCell* io = ioCell(name);
  return io != nullptr ? io->getPinPoint(pin) : DevicePoint{};
}

DevicePoint ChipBench::ioPinPt(int index, int pin) const {
  return parts_->layout.ioCells().at(index)->getPinPoint(pin);
}

DevicePoint ChipBench::ioRectAPt(int index) const {
  return rectCentre(parts_->layout.ioCells().at(index)->getRectA());
}

DevicePoint ChipBench::gwPt(int g) const {
  const GWire& w = *parts_->layout.globalWires().at(g);
  // The middle of the wire: values 1 and 3 are averaged for x, 2 and 4 for y, so 10 and 30 give
  // 20.
  return canvas.worldToDevice((w.getValue1() + w.getValue3()) / 2.0f,
                              (w.getValue2() + w.getValue4()) / 2.0f);
}

DevicePoint ChipBench::junctionPt(int a, int b) const {
  const WorldPoint p =
      parts_->layout.globalWires().at(a)->crossingPoint(*parts_->layout.globalWires().at(b));
  return canvas.worldToDevice(p.x, p.y);
}

DevicePoint ChipBench::toggleAPt(const std::string& name) const {
  const IOCell* io = ioCell(name);
  return io != nullptr ? rectCentre(io->getRectA()) : DevicePoint{};
}

DevicePoint ChipBench::toggleBPt(const std::string& name) const {
  const IOCell* io = ioCell(name);
  return io != nullptr ? rectCentre(io->getRectB()) : DevicePoint{};
}

// Places a module straight into a cell without pointer events. Unlike a drop, it does not ask
// whether placement is allowed and records no history entry. Returns null when the load fails or
// the cell has no marker; in the latter case the module is still held.
Circuit* ChipBench::placeAt(const std::string& library, const std::string& entry, int column,
                            int row) {
  ChipParts& p = parts();
  if (!model->beginPlaceIPmodule(library, entry, "").empty()) return nullptr;
  Circuit* circuit = p.design.temporaryCircuit();
  const ZoneMarker* marker = p.layout.zoneMarkerAt(column, row);
  if (circuit == nullptr || marker == nullptr) return nullptr;
  // Off the pointer: its drag image goes, and it becomes a placed module.
  p.design.layoutAndDrawCircuit(*circuit, 0);
  circuit->clearFlagB();
  p.design.setTemporaryCircuit(nullptr);
  p.modes.leave();
  circuit->setPosition(marker->getX(), marker->getY(), 0.0f);
  circuit->setOrigin(column, row);
  circuit->deselect();
  p.design.circuits().push_back(circuit);
  const DevicePoint pt = canvas.worldToDevice(marker->getX(), marker->getY());
  p.layout.highlightZones(pt.x, pt.y, *circuit);
  p.design.layoutAndDrawCircuit(*circuit, 3);
  return circuit;
}

void ChipBench::moveNewestToRedo() {
  // A model without a history makes this do nothing.
  if (parts().history != nullptr) parts().history->moveNewestToRedo();
}

}  // namespace quor::testing
