/*
 * Builds the fixed parts of the chip, draws them, and answers which cell a point belongs to and
 * whether a circuit may stand there. The world is 100 units on each axis, divided into the core
 * grid plus one border cell at each end; core cells count from 1 and the border has index 0 and
 * columns + 1 or rows + 1. buildLayout needs a canvas and fills the lists that the drawing and
 * search methods read. Placement tests and zone marking turn a device point into a core cell
 * through the nearest zone marker, then add the circuit's cell offsets.
 */
#include "quor/chip/ChipLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipParts.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/fabric/ZoneResourceManager.h"
#include "quor/model/fabric/cell.h"
#include "quor/model/placed/ConnectorIOCell.h"
#include "quor/model/placed/Contact.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/IOCell.h"
#include "quor/model/placed/ZoneMarker.h"
#include "quor/model/placed/iocell384.h"
#include "quor/model/placed/iocell459.h"
#include "quor/model/placed/rectContains.h"

namespace quor {
namespace {

// The type of the cell at (column, row) of the grid around a core of columns x rows.
std::int32_t cellTypeAt(int column, int row, int columns, int rows) {
  // The order of the tests settles the corners. With 5 columns and 4 rows, (6, 0) and (6, 5) are
  // right cells, (0, 0) is a top cell and (0, 5) a bottom cell, so left cells occur just in rows 1
  // to 4.
  if (column == columns + 1) return RightIoCell;
  if (row == 0) return TopIoCell;
  if (row == rows + 1) return BottomIoCell;
  if (column == 0) return LeftIoCell;
  return CoreCell;
}

}  // namespace

ChipLayout::ChipLayout(ChipParts& parts) : parts_(parts) {}

ChipLayout::~ChipLayout() {
  // Clearing the lists here fixes the order of destruction, with the cells last, whatever order
  // the members are declared in.
  zoneMarkers_.clear();
  ioCells_.clear();
  globalWires_.clear();
  contacts_.clear();
  cells_.clear();
}

void ChipLayout::buildIfNeeded() {
  if (rebuild_ != 0) buildLayout();
}

void ChipLayout::buildLayout() {
  // The canvas must exist by now: it is used here without a test, and the objects created below
  // take a reference to it.
  parts_.env.canvas()->updateExtents();
  const int columns = parts_.env.variant().columns;
  const int rows = parts_.env.variant().rows;
  // The 2 stands for the border cells at both ends: 5 columns give a pitch of 100 / 7, about
  // 14.29. Both pitches must be set before the create steps, which compute their positions from
  // them.
  pitchX_ = static_cast<float>(100.0 / (columns + 2));
  pitchY_ = static_cast<float>(100.0 / (rows + 2));
  createZoneMarkers(columns, rows);
  createIOCells(columns, rows);
  if (parts_.env.variant().globalWires) createGlobalWires(columns, rows);
  createContacts(parts_.env.variant().contactCount);
  buildCells();
  if (parts_.env.variant().zoneManager) {
    zoneManager_ = std::make_unique<ZoneResourceManager>(parts_.env.settings().startDirectory);
  }
  // Cleared last, so buildIfNeeded does not build again. The create steps append to their lists
  // and expect to find them empty.
  rebuild_ = 0;
}

void ChipLayout::buildCells() {
  static const std::array<std::int32_t, 104> Zero104{};
  static const std::array<std::int32_t, 84> Zero84{};
  static const std::array<std::int32_t, 15> Zero15{};
  const int columns = parts_.env.variant().columns;
  const int rows = parts_.env.variant().rows;
  // Both loops include the border, so 5 columns and 4 rows give 7 x 6 = 42 cells, stored row by
  // row.
  for (int row = 0; row <= rows + 1; ++row) {
    for (int column = 0; column <= columns + 1; ++column) {
      const std::int32_t type = cellTypeAt(column, row, columns, rows);
      auto c = std::make_unique<cell>(type, column, row);
      // The type decides the size of the zeroed banks; left and bottom cells get an empty second
      // bank.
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

void ChipLayout::createZoneMarkers(int columns, int rows) {
  // The larger pitch sets the size: 5 columns and 4 rows give pitches of 14.29 and 16.67, hence a
  // size of 10.
  const float size = 0.6f * std::max(pitchX_, pitchY_);
  for (int column = 1; column <= columns; ++column) {
    for (int row = 1; row <= rows; ++row) {
      auto marker = std::make_unique<ZoneMarker>(*parts_.env.canvas());
      marker->setSerial(columns * (column - 1) + (row - 1));
      marker->setOrigin(column, row);
      // gridPoint is given positions counted from 0, while the origin set above counts from 1 like
      // the cells.
      const WorldPoint p = gridPoint(columns, rows, column - 1, row - 1);
      marker->setPosition(p.x, p.y, size);
      zoneMarkers_.push_back(std::move(marker));
    }
  }
}

void ChipLayout::createIOCells(int columns, int rows) {
  if (parts_.env.variant().ioCells != IOCellFamily::First) {
    createTwinIOCells();
    return;
  }
  static const char* const LeftNames[] = {"LD", "LC", "LB", "LA"};
  static const char* const RightNames[] = {"RD", "RC", "RB", "RA"};
  static const char* const BottomNames[] = {"D5", "D4", "D3", "D2", "D1"};
  const float w = pitchX_;
  const float h = pitchY_;
  const float size = 0.6f * std::max(w, h);
  auto add = [&](float x, float y, float rotation, int column, int row, const char* name) {
    auto io = std::make_unique<IOCell>(*parts_.env.canvas());
    // The list size before the push becomes the serial, so a serial equals the cell's index in
    // ioCells_.
    io->setSerial(static_cast<std::int32_t>(ioCells_.size()));
    io->setPosition(x, y, size);
    io->setRotation(rotation);
    io->setOrigin(column, row);
    io->resetPins();
    io->setName(name);
    ioCells_.push_back(std::move(io));
  };
  for (int r = 1; r <= rows; ++r) {
    const float y = (r + 0.3f) * h;
    // Four names exist for each side and five for the bottom. Cells beyond that get an empty name
    // instead of reading past the array.
    add(0.5f * w, y, 90.0f, 0, r, r <= 4 ? LeftNames[r - 1] : "");
    add((columns + 1.5f) * w, y, -90.0f, columns + 1, r, r <= 4 ? RightNames[r - 1] : "");
  }
  for (int c = 1; c <= columns; ++c) {
    add((c + 0.5f) * w, (rows + 1.6f) * h, 0.0f, c, rows + 1, c <= 5 ? BottomNames[c - 1] : "");
  }
}

// The I/O cells of the second and third models: each sits at its position with its side as the
// orientation, and takes as origin the border cell that holds that position.
void ChipLayout::createTwinIOCells() {
  struct Place {
    int kind;
    float x;
    float y;
    int column;
    int row;
  };
  std::vector<Place> places;
  if (parts_.env.variant().ioCells == IOCellFamily::Model384) {
    const float step = 100.0f / 3.0f;
    for (int k = 1; k <= 2; ++k) {
      places.push_back({IOCellLeft, 5.0f, step * k, 0, k});
      places.push_back({IOCellRight, 95.0f, step * k, 2, k});
    }
    // This family has cells on the left, right and top, and none at the bottom.
    for (int k = 1; k <= 2; ++k) places.push_back({IOCellTop, step * k, 5.0f, k, 0});
  } else {
    for (int k = 1; k <= 4; ++k) {
      // Column 6 and row 5 are the far border of a core with 5 columns and 4 rows, so these places
      // are tied to that size.
      places.push_back({IOCellLeft, 5.0f, 20.0f * k, 0, k});
      places.push_back({IOCellRight, 95.0f, 20.0f * k, 6, k});
    }
    // Columns follow from the pitch of 100 / 7: x = 20, 40, 60 and 80 fall in columns 1, 2, 4 and
    // 5, and column 3, from 42.9 to 57.1, holds none of them.
    static const int Columns[] = {1, 2, 4, 5};
    for (int k = 1; k <= 4; ++k) {
      places.push_back({IOCellTop, 20.0f * k, 5.0f, Columns[k - 1], 0});
      places.push_back({IOCellBottom, 20.0f * k, 95.0f, Columns[k - 1], 5});
    }
  }
  for (const Place& p : places) {
    // Side cells are inputs; top and bottom cells are outputs.
    const bool in = p.kind == IOCellLeft || p.kind == IOCellRight;
    std::unique_ptr<ConnectorIOCell> io;
    if (parts_.env.variant().ioCells == IOCellFamily::Model384) {
      auto cell384 = std::make_unique<iocell384>(*parts_.env.canvas(), p.kind);
      cell384->setName(in ? "IN" : "OUT");
      io = std::move(cell384);
    } else {
      auto cell459 = std::make_unique<iocell459>(*parts_.env.canvas(), p.kind);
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

void ChipLayout::createGlobalWires(int columns, int rows) {
  const float w = pitchX_;
  const float h = pitchY_;
  auto add = [&](float x1, float y1, float x2, float y2, int mode, int column, int row) -> GWire& {
    auto g = std::make_unique<GWire>(*parts_.env.canvas());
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
    // The reference is to the object held by the unique_ptr, so it stays valid when the vector
    // grows.
    return *globalWires_.back();
  };
  // One pair per row boundary, counting the one above the first row. Column -1 matches no grid
  // column, so a test for a wire in line with a cell can succeed on the row alone.
  for (int r = 0; r <= rows; ++r) {
    add(0.8f * w, (r + 0.75f) * h, 6.2f * w, (r + 0.75f) * h, 3, -1, r);
    add(0.8f * w, (r + 0.85f) * h, 6.2f * w, (r + 0.85f) * h, 4, -1, r);
  }
  // The one wire built here with its label shown. showReferenceCodes and isOnReferenceWireLabel
  // find it by that label, so showing another label would confuse them.
  GWire& reference = add(0.8f * w, (rows + 1.1f) * h, 6.2f * w, (rows + 1.1f) * h, 5, -1, rows + 1);
  reference.setColour(255, 255, 0);
  reference.setShowLabel(1);
  reference.setLevelCode(parts_.env.settings().referenceCode);
  reference.setCode2(parts_.env.settings().vrefEnable);
  reference.setCode3(parts_.env.settings().vmrEnable);
  // The upright pairs hold a column and use -1 as their row, the mirror image of the pairs above.
  for (int c = 0; c <= columns; ++c) {
    add((c + 0.95f) * w, 0.6f * h, (c + 0.95f) * w, 5.35f * h, 1, c, -1);
    add((c + 1.05f) * w, 0.6f * h, (c + 1.05f) * w, 5.35f * h, 2, c, -1);
  }
}

void ChipLayout::createContacts(int n) {
  for (int i = 0; i < n; ++i) {
    auto contact = std::make_unique<Contact>(*parts_.env.canvas());
    contact->setSerial(i);
    // Contacts stand in one row 2.857143 apart: the first at x = 16.07, the second at 18.93.
    contact->setPosition(16.071428f + 2.857143f * i, 4.9999995f, 3.5714285f);
    contacts_.push_back(std::move(contact));
  }
}

void ChipLayout::drawIOCellFull(IOCellBase& io) {
  // The two kinds of I/O cell have different drawing calls, so the type is tested at run time; a
  // cell of neither kind draws nothing.
  if (auto* first = dynamic_cast<IOCell*>(&io)) {
    first->drawFull();
  } else if (auto* twin = dynamic_cast<ConnectorIOCell*>(&io)) {
    twin->draw();
  }
}

void ChipLayout::drawIOCellPins(IOCellBase& io, int mode) {
  if (auto* first = dynamic_cast<IOCell*>(&io)) {
    first->draw(mode);
  } else if (auto* twin = dynamic_cast<ConnectorIOCell*>(&io)) {
    twin->drawPins(mode);
  }
}

void ChipLayout::drawZoneMarkers() {
  for (auto& marker : zoneMarkers_) marker->draw();
}

void ChipLayout::drawIOCells() {
  for (auto& io : ioCells_) drawIOCellFull(*io);
}

void ChipLayout::drawGlobalWires() {
  for (auto& g : globalWires_) g->draw();
}

void ChipLayout::redrawGlobalWires() {
  if (parts_.env.canvas() == nullptr) return;
  drawGlobalWires();
  // The circuits follow the wires, as they do in the clipped redraw below.
  parts_.design.relayoutCircuits();
}

void ChipLayout::redrawGlobalWires(std::span<const GWire* const> changed) {
  CCanvas* canvas = parts_.env.canvas();
  if (canvas == nullptr) return;
  // Each area apart: two crossing wires together span the whole chip, each alone a strip.
  for (const GWire* changedWire : changed) {
    if (changedWire == nullptr) continue;
    for (const DeviceRect& area : changedWire->drawnAreas()) {
      if (area.isEmpty()) continue;
      // The clip lasts until the end of this pass of the loop. Drawing is held to the one area
      // while the wires that touch it, the changed one included, and then the circuits are
      // redrawn.
      const CCanvas::ClipWithin clip(*canvas, area);
      for (auto& g : globalWires_) {
        const auto drawn = g->drawnAreas();
        if (drawn[0].intersects(area) || drawn[1].intersects(area)) g->draw();
      }
      parts_.design.relayoutCircuits(&area);
    }
  }
}

void ChipLayout::drawChipOutline() {
  if (parts_.env.canvas() == nullptr) return;
  CCanvas& c = *parts_.env.canvas();
  c.setPenColor(255, 255, 255);
  c.moveTo(1.0f, 2.0f);
  c.lineTo(1.0f, 100.0f);
  c.lineTo(98.0f, 100.0f);
  c.lineTo(98.0f, 2.0f);
  c.lineTo(1.0f, 2.0f);
  c.drawStrokeText(0.0f, 110.0f, 1.5f, parts_.env.settings().fileName);
}

// Covers the border cells as well as the core; a position outside the grid gives null.
cell* ChipLayout::findCellAt(int column, int row) const {
  for (const auto& c : cells_) {
    if (c->getCellX() == column && c->getCellY() == row) return c.get();
  }
  return nullptr;
}

ZoneMarker* ChipLayout::nearestZoneMarker(int x, int y) const {
  if (parts_.env.canvas() == nullptr) return nullptr;
  ZoneMarker* nearest = nullptr;
  long long best = 0;
  for (const auto& marker : zoneMarkers_) {
    const DevicePoint p = parts_.env.canvas()->worldToDevice(marker->getX(), marker->getY());
    // Squares are summed in 64 bits because a 32-bit int overflows early: a distance of 50000
    // squared is already 2.5 billion.
    const long long dx = static_cast<long long>(p.x) - x;
    const long long dy = static_cast<long long>(p.y) - y;
    const long long d = dx * dx + dy * dy;
    // The strict comparison keeps the earlier marker on a tie. There is no distance limit, so a
    // point far off the chip still gets its closest core cell.
    if (nearest == nullptr || d < best) {
      nearest = marker.get();
      best = d;
    }
  }
  return nearest;
}

ZoneMarker* ChipLayout::zoneMarkerAt(int column, int row) const {
  for (const auto& marker : zoneMarkers_) {
    if (marker->getOriginX() == column && marker->getOriginY() == row) return marker.get();
  }
  return nullptr;
}

bool ChipLayout::referenceCell(int x, int y, int& column, int& row) const {
  const ZoneMarker* marker = nearestZoneMarker(x, y);
  // On false, column and row keep the caller's values.
  if (marker == nullptr) return false;
  column = marker->getOriginX();
  row = marker->getOriginY();
  return true;
}

int ChipLayout::fitsOnChip(int x, int y, const Circuit& circuit) const {
  int column = 0;
  int row = 0;
  // Without a canvas or markers there is no reference cell, and the circuit counts as not fitting.
  if (!referenceCell(x, y, column, row)) return 0;
  for (int i = 0; i < circuit.getUsedCellCount(); ++i) {
    const int c = column + circuit.getUsedCellX(i);
    const int r = row + circuit.getUsedCellY(i);
    // Offsets count from the reference cell. With 5 columns, a circuit at column 5 with an offset
    // of 1 reaches column 6 and is refused.
    if (c < 1 || c > parts_.env.variant().columns || r < 1 || r > parts_.env.variant().rows)
      return 0;
  }
  return 1;
}

int ChipLayout::overlapsOtherCircuit(int x, int y, const Circuit& circuit, bool moving) const {
  int column = 0;
  int row = 0;
  if (!referenceCell(x, y, column, row)) return 0;
  for (const Circuit* other : parts_.design.circuits()) {
    // A circuit being moved is still in the design and would collide with its own old place, so
    // its serial is skipped.
    if (moving && other->getSerial() == circuit.getSerial()) continue;
    // The other circuit's position goes through the same nearest-marker step, so both sets of
    // offsets are compared on one grid. The canvas is known to exist because the first
    // referenceCell call succeeded.
    const DevicePoint p = parts_.env.canvas()->worldToDevice(other->getX(), other->getY());
    int otherColumn = 0;
    int otherRow = 0;
    if (!referenceCell(p.x, p.y, otherColumn, otherRow)) continue;
    for (int i = 0; i < circuit.getUsedCellCount(); ++i) {
      for (int j = 0; j < other->getUsedCellCount(); ++j) {
        if (column + circuit.getUsedCellX(i) == otherColumn + other->getUsedCellX(j) &&
            row + circuit.getUsedCellY(i) == otherRow + other->getUsedCellY(j)) {
          return 1;
        }
      }
    }
  }
  return 0;
}

void ChipLayout::highlightZones(int x, int y, const Circuit& circuit) {
  markZones(x, y, circuit, true);
}

void ChipLayout::unhighlightZones(int x, int y, const Circuit& circuit) {
  markZones(x, y, circuit, false);
}

void ChipLayout::markZones(int x, int y, const Circuit& circuit, bool used) {
  int column = 0;
  int row = 0;
  if (!referenceCell(x, y, column, row)) return;
  for (int i = 0; i < circuit.getUsedCellCount(); ++i) {
    const int c = column + circuit.getUsedCellX(i);
    const int r = row + circuit.getUsedCellY(i);
    ZoneMarker* marker = zoneMarkerAt(c, r);
    // Cells that fall outside the core have no marker, so a circuit held partly over the edge
    // marks just its inner cells.
    if (marker == nullptr) continue;
    if (used) {
      marker->select();
    } else {
      // A cell another module covers stays marked.
      const Circuit* owner = parts_.design.findCircuitUsingCell(c, r);
      // The circuit itself may still be listed as the owner, so its own serial does not block the
      // clearing.
      if (owner == nullptr || owner->getSerial() == circuit.getSerial()) marker->deselect();
    }
    marker->draw();
  }
}

int ChipLayout::isOnReferenceWireLabel(int x, int y) const {
  for (const auto& g : globalWires_) {
    // The label rectangle is normalized first because its edges may be in reverse order.
    if (g->getShowLabel() != 0 && rectContains(g->getLabelRect().normalized(), x, y)) return 1;
  }
  return 0;
}

void ChipLayout::drawLabel() {
  const ChipVariant& variant = parts_.env.variant();
  if (variant.label == nullptr) return;
  CCanvas& c = *parts_.env.canvas();
  c.setPenColor(255, 255, 255);
  c.drawStrokeText(variant.labelX, variant.labelY, 1.5f, variant.label);
}

void ChipLayout::showReferenceCodes(int referenceCode, int vrefEnable, int vmrEnable) {
  for (const auto& g : globalWires_) {
    // The first labelled wire takes the codes and ends the search; a layout without global wires
    // is left as it is.
    if (g->getShowLabel() == 0) continue;
    g->setLevelCode(referenceCode);
    g->setCode2(vrefEnable);
    g->setCode3(vmrEnable);
    redrawGlobalWires();
    break;
  }
}

GWire* ChipLayout::globalWireAt(int x, int y) const {
  for (const auto& g : globalWires_) {
    // Where hit areas overlap, the wire created first wins, so the row wires come before the
    // upright ones.
    if (rectContains(g->getHitRect(), x, y)) return g.get();
  }
  return nullptr;
}

bool ChipLayout::placementAllowed(int x, int y, const Circuit& circuit, bool moving) const {
  // overlapsOtherCircuit reports 0 when it finds no reference cell, so the refusal in that case
  // rests on fitsOnChip.
  return fitsOnChip(x, y, circuit) != 0 && overlapsOtherCircuit(x, y, circuit, moving) == 0;
}

bool ChipLayout::reportCellUsage(std::vector<std::string>& lines) const {
  // Variants without a zone manager return false and leave the lines untouched.
  if (zoneManager_ == nullptr) return false;
  zoneManager_->reportUsage(lines);
  return true;
}

}  // namespace quor
