// The chip layout, built at the first paint, and drawing.

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "quor/chip/QXCA217.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/fabric/ZoneResourceManager.h"
#include "quor/model/fabric/cell.h"
#include "quor/model/placed/ConnectorIOCell.h"
#include "quor/model/placed/Contact.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/IOCell.h"
#include "quor/model/placed/Wire.h"
#include "quor/model/placed/ZoneMarker.h"
#include "quor/model/placed/iocell384.h"
#include "quor/model/placed/iocell459.h"
#include "quor/sim/oProbe.h"
#include "quor/sim/sProbe.h"

namespace quor {
namespace {

// Creates the chip's grid of cells, zone markers, I/O cells, wires and contacts when a paint finds
// rebuild_ set, then draws them from the bottom layer up. drawChip goes through beginPaint, which
// builds if needed, then drawPlacedObjects, and lays the images of a module, probe or generator
// being dragged on top. Positions are world coordinates on a scale of about 0 to 100, derived from
// pitchX_ and pitchY_ or given as fixed numbers. The mouse handlers share the small draw helpers,
// so the layer order is the same after a release as after a paint.
const Colour ProbeColour{134, 0, 238};

// The type of the cell at (column, row) of the grid around a core of columns x rows.
std::int32_t cellTypeAt(int column, int row, int columns, int rows) {
  // The order of the tests decides the corners. With 5 columns and 4 rows, (6, 0) and (6, 5) are
  // RightIoCell, (0, 0) is TopIoCell and (0, 5) is BottomIoCell.
  if (column == columns + 1) return RightIoCell;
  if (row == 0) return TopIoCell;
  if (row == rows + 1) return BottomIoCell;
  if (column == 0) return LeftIoCell;
  return CoreCell;
}

}  // namespace

// canvas_ must be set before this call, since buildLayout uses it without a test; drawChip checks
// it first.
void QXCA217::beginPaint() {
  if (rebuild_ != 0) buildLayout();
  // The paint has wiped the exclusive-or line of a wire being drawn.
  rubberBandVisible_ = 0;
  // A wire begun but not finished does not survive a paint: its pending state goes together with
  // its line.
  if (wirePending_ != 0) {
    resetPrompt();
    wirePending_ = 0;
  }
}

void QXCA217::drawChip() {
  if (canvas_ == nullptr) return;
  beginPaint();
  drawPlacedObjects();
  if (temporary_ != nullptr) {
    // Mode 1 takes the module off the chip as a deletion does, and mode 0 lays its exclusive-or
    // image there. Flag B then tells onMouseMove that an image is showing, so the next move erases
    // it first by drawing it again.
    layoutAndDrawCircuit(*temporary_, 1);
    layoutAndDrawCircuit(*temporary_, 0);
    temporary_->setFlagB();
  }
  // The drag images come last because they are exclusive-or: the next move removes them by drawing
  // the same image again, which works only if nothing was painted over them in between.
  if (probeDrag_ != 0 && draggedProbe_ != nullptr) {
    draggedProbe_->drawOffset(probeDragOffset_.width, probeDragOffset_.height, rop3::SrcInvert);
  }
  if (generatorDrag_ != 0 && draggedGenerator_) {
    draggedGenerator_->drawOffset(generatorDragOffset_.width, generatorDragOffset_.height,
                                  rop3::SrcInvert);
  }
}

// Later steps cover earlier ones, so wires lie over the modules, and probes and generators over
// the wires.
void QXCA217::drawPlacedObjects() {
  if (canvas_ == nullptr) return;
  drawZoneMarkers();
  drawIOCells();
  drawGlobalWires();
  // Placed modules are laid out again, so that they follow zoom and resize.
  relayoutCircuits();
  redrawWires();
  drawOscilloscopeProbes();
  drawSignalGenerators();
  if (variant_->label != nullptr) {
    canvas_->setPenColor(255, 255, 255);
    canvas_->drawStrokeText(variant_->labelX, variant_->labelY, 1.5f, variant_->label);
  }
}

// The pitches must be set before the create steps, which take their positions from them. Each step
// appends to its list without emptying it, so the lists must be empty when this runs. Clearing
// rebuild_ at the end makes later paints reuse the objects.
void QXCA217::buildLayout() {
  canvas_->updateExtents();
  const int columns = variant_->columns;
  const int rows = variant_->rows;
  // The 2 added makes room for the border cells on both sides. With 5 columns and 4 rows the
  // pitches are 100 / 7 = 14.29 and 100 / 6 = 16.67.
  pitchX_ = static_cast<float>(100.0 / (columns + 2));
  pitchY_ = static_cast<float>(100.0 / (rows + 2));
  createZoneMarkers(columns, rows);
  createIOCells(columns, rows);
  if (variant_->globalWires) createGlobalWires(columns, rows);
  createContacts(variant_->contactCount);
  buildCells();
  if (variant_->zoneManager) {
    zoneManager_ = std::make_unique<ZoneResourceManager>(settings_.startDirectory);
  }
  rebuild_ = 0;
}

void QXCA217::buildCells() {
  static const std::array<std::int32_t, 104> Zero104{};
  static const std::array<std::int32_t, 84> Zero84{};
  static const std::array<std::int32_t, 15> Zero15{};
  const int columns = variant_->columns;
  const int rows = variant_->rows;
  // The cells are stored row by row with the border included, so (column, row) lands at index row
  // * (columns + 2) + column. With 5 columns, (2, 1) is at 1 * 7 + 2 = 9.
  for (int row = 0; row <= rows + 1; ++row) {
    for (int column = 0; column <= columns + 1; ++column) {
      const std::int32_t type = cellTypeAt(column, row, columns, rows);
      auto c = std::make_unique<cell>(type, column, row);
      // Each type has its own bank length, and all banks start as zeros. The left and bottom types
      // get an empty second bank.
      switch (type) {
        case TopIoCell:
        case CoreCell:
          c->loadBothBanks(Zero104, Zero104);
          break;
        case LeftIoCell:
          c->loadBothBanks(Zero15, {});
          break;
        case BottomIoCell:
          c->loadBothBanks(Zero104, {});
          break;
        case RightIoCell:
          c->loadBothBanks(Zero84, Zero84);
          break;
      }
      cells_.push_back(std::move(c));
    }
  }
}

void QXCA217::createZoneMarkers(int columns, int rows) {
  // The larger pitch sets the size: 0.6 * 16.67 = 10 for 5 columns and 4 rows.
  const float size = 0.6f * std::max(pitchX_, pitchY_);
  for (int column = 1; column <= columns; ++column) {
    for (int row = 1; row <= rows; ++row) {
      auto marker = std::make_unique<ZoneMarker>(*canvas_);
      marker->setSerial(columns * (column - 1) + (row - 1));
      marker->setOrigin(column, row);
      // gridPoint counts core cells from 0, while the origin set above counts from 1, because 0 is
      // the border.
      const WorldPoint p = gridPoint(columns, rows, column - 1, row - 1);
      marker->setPosition(p.x, p.y, size);
      zoneMarkers_.push_back(std::move(marker));
    }
  }
}

void QXCA217::createIOCells(int columns, int rows) {
  if (variant_->ioCells != IOCellFamily::First) {
    createTwinIOCells();
    return;
  }
  static const char* const LeftNames[] = {"LD", "LC", "LB", "LA"};
  static const char* const RightNames[] = {"RD", "RC", "RB", "RA"};
  static const char* const BottomNames[] = {"D5", "D4", "D3", "D2", "D1"};
  const float w = pitchX_;
  const float h = pitchY_;
  const float size = 0.6f * std::max(w, h);
  // The serial is read before the cell is appended, so it equals the cell's index in ioCells_.
  auto add = [&](float x, float y, float rotation, int column, int row, const char* name) {
    auto io = std::make_unique<IOCell>(*canvas_);
    io->setSerial(static_cast<std::int32_t>(ioCells_.size()));
    io->setPosition(x, y, size);
    io->setRotation(rotation);
    io->setOrigin(column, row);
    io->resetPins();
    io->setName(name);
    ioCells_.push_back(std::move(io));
  };
  // Left and right cells alternate, so left ones get even serials and right ones odd. With 4 rows
  // the bottom cells start at serial 8. The name tests keep the index inside the tables; cells
  // past their end get an empty name.
  for (int r = 1; r <= rows; ++r) {
    const float y = (r + 0.3f) * h;
    add(0.5f * w, y, 90.0f, 0, r, r <= 4 ? LeftNames[r - 1] : "");
    add((columns + 1.5f) * w, y, -90.0f, columns + 1, r, r <= 4 ? RightNames[r - 1] : "");
  }
  for (int c = 1; c <= columns; ++c) {
    add((c + 0.5f) * w, (rows + 1.6f) * h, 0.0f, c, rows + 1, c <= 5 ? BottomNames[c - 1] : "");
  }
}

// The I/O cells of the second and third models: each sits at its position with its side as the
// orientation, and takes as origin the border cell that holds that position.
void QXCA217::createTwinIOCells() {
  struct Place {
    int kind;
    float x;
    float y;
    int column;
    int row;
  };
  std::vector<Place> places;
  // With positions at 33.3 and 66.7 and a pitch of 33.3, the border cells are 1 and 2 along each
  // side, and x = 95 falls in column 2.
  if (variant_->ioCells == IOCellFamily::Model384) {
    const float step = 100.0f / 3.0f;
    for (int k = 1; k <= 2; ++k) {
      places.push_back({IOCellLeft, 5.0f, step * k, 0, k});
      places.push_back({IOCellRight, 95.0f, step * k, 2, k});
    }
    for (int k = 1; k <= 2; ++k) places.push_back({IOCellTop, step * k, 5.0f, k, 0});
  } else {
    for (int k = 1; k <= 4; ++k) {
      places.push_back({IOCellLeft, 5.0f, 20.0f * k, 0, k});
      places.push_back({IOCellRight, 95.0f, 20.0f * k, 6, k});
    }
    // Column 3 is skipped because no position falls in it: at a pitch of 100 / 7, x = 20, 40, 60
    // and 80 give 1.4, 2.8, 4.2 and 5.6, hence columns 1, 2, 4 and 5.
    static const int Columns[] = {1, 2, 4, 5};
    for (int k = 1; k <= 4; ++k) {
      places.push_back({IOCellTop, 20.0f * k, 5.0f, Columns[k - 1], 0});
      places.push_back({IOCellBottom, 20.0f * k, 95.0f, Columns[k - 1], 5});
    }
  }
  for (const Place& p : places) {
    // The side alone decides the name: left and right cells are IN, top and bottom ones OUT.
    const bool in = p.kind == IOCellLeft || p.kind == IOCellRight;
    std::unique_ptr<ConnectorIOCell> io;
    if (variant_->ioCells == IOCellFamily::Model384) {
      auto cell384 = std::make_unique<iocell384>(*canvas_, p.kind);
      cell384->setName(in ? "IN" : "OUT");
      io = std::move(cell384);
    } else {
      auto cell459 = std::make_unique<iocell459>(*canvas_, p.kind);
      cell459->setName(in ? "IN" : "OUT");
      io = std::move(cell459);
    }
    io->setSerial(static_cast<std::int32_t>(ioCells_.size()));
    io->setPosition(p.x, p.y);
    io->setWidth(15.0f);
    io->setHeight(5.0f);
    io->setOrigin(p.column, p.row);
    io->resetPins();
    ioCells_.push_back(std::move(io));
  }
}

// Looks for the ConnectorIOCell standing at cellPosition, within 0.01 on both axes to absorb float
// rounding, and lets it convert the offset. With no such cell, or with cells of the IOCell type,
// the offset comes back unchanged.
WorldSize QXCA217::storedPinOffset(WorldSize offset, WorldPoint cellPosition) const {
  for (const auto& io : ioCells_) {
    const auto* twin = dynamic_cast<const ConnectorIOCell*>(io.get());
    if (twin == nullptr || std::fabs(twin->getX() - cellPosition.x) > 0.01f ||
        std::fabs(twin->getY() - cellPosition.y) > 0.01f) {
      continue;
    }
    return twin->currentPinOffset(offset);
  }
  return offset;
}

void QXCA217::createGlobalWires(int columns, int rows) {
  const float w = pitchX_;
  const float h = pitchY_;
  // Takes the two end points, and a mode from 1 to 5 where any other number counts as 5. An origin
  // of -1 marks the direction in which the wire spans the grid: column -1 for horizontal wires,
  // row -1 for vertical ones.
  auto add = [&](float x1, float y1, float x2, float y2, int mode, int column, int row) -> GWire& {
    auto g = std::make_unique<GWire>(*canvas_);
    g->setSerial(static_cast<std::int32_t>(globalWires_.size()));
    g->setValue1(x1);
    g->setValue2(y1);
    g->setValue3(x2);
    g->setValue4(y2);
    switch (mode) {
      case 1:
        g->setMode1();
        break;
      case 2:
        g->setMode2();
        break;
      case 3:
        g->setMode3();
        break;
      case 4:
        g->setMode4();
        break;
      default:
        g->setMode5();
        break;
    }
    g->setOrigin(column, row);
    globalWires_.push_back(std::move(g));
    // The reference outlives later growth of the list, since the list holds pointers and the wire
    // itself does not move.
    return *globalWires_.back();
  };
  for (int r = 0; r <= rows; ++r) {
    add(0.8f * w, (r + 0.75f) * h, 6.2f * w, (r + 0.75f) * h, 3, -1, r);
    add(0.8f * w, (r + 0.85f) * h, 6.2f * w, (r + 0.85f) * h, 4, -1, r);
  }
  // This is the one wire that shows its label, and chipSettingsDialog finds it by that to pass on
  // new settings. With 4 rows it follows 5 pairs, so its serial is 10.
  GWire& reference = add(0.8f * w, (rows + 1.1f) * h, 6.2f * w, (rows + 1.1f) * h, 5, -1, rows + 1);
  reference.setColour(255, 255, 0);
  reference.setShowLabel(1);
  reference.setLevelCode(settings_.referenceCode);
  reference.setCode2(settings_.vrefEnable);
  reference.setCode3(settings_.vmrEnable);
  for (int c = 0; c <= columns; ++c) {
    // Each vertical pair straddles the line between two columns: for c = 0 the wires stand at 0.95
    // and 1.05 pitches.
    add((c + 0.95f) * w, 0.6f * h, (c + 0.95f) * w, 5.35f * h, 1, c, -1);
    add((c + 1.05f) * w, 0.6f * h, (c + 1.05f) * w, 5.35f * h, 2, c, -1);
  }
}

void QXCA217::createContacts(int n) {
  for (int i = 0; i < n; ++i) {
    auto contact = std::make_unique<Contact>(*canvas_);
    contact->setSerial(i);
    // The contacts run to the right at equal steps: the first at x = 16.07, the second at 18.93.
    contact->setPosition(16.071428f + 2.857143f * i, 4.9999995f, 3.5714285f);
    contacts_.push_back(std::move(contact));
  }
}

// The two I/O cell families have different draw calls, so the concrete type picks one; a cell of
// neither type draws nothing.
void QXCA217::drawIOCellFull(IOCellBase& io) {
  if (auto* first = dynamic_cast<IOCell*>(&io)) {
    first->drawFull();
  } else if (auto* twin = dynamic_cast<ConnectorIOCell*>(&io)) {
    twin->draw();
  }
}

void QXCA217::drawIOCellPins(IOCellBase& io, int mode) {
  if (auto* first = dynamic_cast<IOCell*>(&io)) {
    first->draw(mode);
  } else if (auto* twin = dynamic_cast<ConnectorIOCell*>(&io)) {
    twin->drawPins(mode);
  }
}

void QXCA217::drawZoneMarkers() {
  for (auto& marker : zoneMarkers_) marker->draw();
}

void QXCA217::drawIOCells() {
  for (auto& io : ioCells_) drawIOCellFull(*io);
}

void QXCA217::drawGlobalWires() {
  for (auto& g : globalWires_) g->draw();
}

void QXCA217::redrawWires() {
  for (Wire* wire : wires_) wire->draw();
}

// Puts the upper layers back after something beneath them was redrawn, in the order a paint uses.
void QXCA217::redrawWireLayers() {
  if (canvas_ == nullptr) return;
  redrawWires();
  drawOscilloscopeProbes();
  drawSignalGenerators();
}

void QXCA217::drawOscilloscopeProbes() {
  for (oProbe* probe : probes_) probe->draw(ProbeColour);
}

void QXCA217::drawSignalGenerators() {
  for (auto& generator : generators_) generator->draw();
}

// The layout is computed afresh from the circuit's own position and the current factors, so a
// changed zoom or position takes effect before drawing. Callers pass mode 3 for a placed module, 0
// for the exclusive-or image and 1 to erase.
void QXCA217::layoutAndDrawCircuit(Circuit& circuit, int mode) {
  if (canvas_ == nullptr) return;
  circuit.layout(circuit.getX(), circuit.getY(), factorX(), factorY());
  circuit.draw(mode);
}

void QXCA217::relayoutCircuits() {
  for (Circuit* circuit : circuits_) layoutAndDrawCircuit(*circuit, 3);
}

void QXCA217::drawChipOutline() {
  if (canvas_ == nullptr) return;
  CCanvas& c = *canvas_;
  c.setPenColor(255, 255, 255);
  c.moveTo(1.0f, 2.0f);
  c.lineTo(1.0f, 100.0f);
  c.lineTo(98.0f, 100.0f);
  c.lineTo(98.0f, 2.0f);
  // Back to the starting corner, which closes the box; the file name is drawn at y = 110, outside
  // it.
  c.lineTo(1.0f, 2.0f);
  c.drawStrokeText(0.0f, 110.0f, 1.5f, settings_.fileName);
}

}  // namespace quor
