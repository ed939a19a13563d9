// The IPmodule on the chip picture: its footprint, layout, drawing, ports and hit tests.

#include <algorithm>
#include <cmath>
#include <vector>

#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/circuit/outlineGeometry.h"
#include "quor/model/circuit/traceContours.h"
#include "quor/model/placed/rectContains.h"

namespace quor {
namespace {

// The footprint is traced on a grid of this side with the module's origin cell in its middle;
// each cell takes two grid rows and columns, and a grid step is this many contour units.
constexpr int GridSide = 100;
constexpr int GridMiddle = 50;
constexpr double GridStep = 36.0;

// Contour units to device pixels per unit of the layout factors: symbol and footprint, port
// glyphs.
constexpr double ShapeFactorX = 19.9;
constexpr double ShapeFactorY = 23.275;
constexpr double PortFactorX = 39.8;
constexpr double PortFactorY = 46.55;

// Cells are anchored on the 5 x 4 grid of the chip picture.
constexpr int AnchorColumns = 5;
constexpr int AnchorRows = 4;
constexpr float LabelLift = 7.25f;

// Device values far outside any surface are held here, so that sums cannot overflow.
constexpr double DeviceLimit = 1073741824.0;

int truncated(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, -DeviceLimit, DeviceLimit));
}

int nearest(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(std::round(v), -DeviceLimit, DeviceLimit));
}

DevicePoint plus(DevicePoint a, DevicePoint b) { return {a.x + b.x, a.y + b.y}; }

}  // namespace

Circuit::UsedCell Circuit::topLeftCell() const {
  UsedCell best;
  for (int i = 0; i < usedCellCount_; ++i) {
    const UsedCell& cell = usedCells_[i];
    if (i == 0 || cell.row < best.row || (cell.row == best.row && cell.column < best.column)) {
      best = cell;
    }
  }
  return best;
}

DevicePoint Circuit::devicePosition() const { return canvas_->worldToDevice(getX(), getY()); }

void Circuit::buildContourPlot() {
  if (usedCellCount_ == 0) return;
  std::vector<float> grid(GridSide * GridSide, 0.0f);
  for (int i = 0; i < usedCellCount_; ++i) {
    for (int dr = 0; dr < 2; ++dr) {
      for (int dc = 0; dc < 2; ++dc) {
        const int row = GridMiddle + 2 * usedCells_[i].column + dr;
        const int column = GridMiddle + 2 * usedCells_[i].row + dc;
        if (row >= 0 && row < GridSide && column >= 0 && column < GridSide) {
          grid[row * GridSide + column] = 1.0f;
        }
      }
    }
  }
  const float levels[] = {0.0f, 1.5f};
  const std::vector<ContourRecord> records = traceContours(grid, GridSide, GridSide, levels);
  footprint_.setSize(0);
  bool penDown = false;
  ShapePoint previous;
  for (const ContourRecord& record : records) {
    if (record.row <= 0) break;
    const ShapePoint point{truncated((record.row - GridMiddle - 0.5) * GridStep),
                           truncated((record.column - GridMiddle - 0.5) * GridStep)};
    if (record.band < 0) penDown = false;
    // Only axis-aligned steps make edges; a diagonal step only moves on.
    if (penDown && (point.x == previous.x || point.y == previous.y)) {
      footprint_.add(previous);
      footprint_.add(point);
    }
    previous = point;
    penDown = true;
  }
}

void Circuit::layout(float x, float y, float fx, float fy) {
  setX(x);
  setY(y);
  fx_ = fx;
  fy_ = fy;
  // Outlines and the outline rectangle are kept apart from the scroll position.
  const DevicePoint origin = canvas_->getOrigin();
  const DevicePoint anchor = plus(devicePosition(), origin);
  const double kx = fx * ShapeFactorX;
  const double ky = fy * ShapeFactorY;

  outlinePointCounts_.fill(0);
  outlineCount_ = 0;
  int outline = 0;
  bool any = false;
  ShapePoint previous;
  for (const ShapePoint& p : footprint_.points()) {
    if (any && p.x != previous.x && p.y != previous.y) {
      if (outline == MaxOutlines - 1) break;
      ++outline;
    }
    int& count = outlinePointCounts_[outline];
    if (count < MaxOutlinePoints) {
      outlinePoints_[outline][count++] = plus({truncated(p.x * kx), truncated(p.y * ky)}, anchor);
    }
    previous = p;
    any = true;
  }
  outlineCount_ = any ? outline + 1 : 0;

  const DeviceSize s1 = canvas_->worldSizeToDevice(3.5f, 4.0f);
  const DeviceSize s2 = usedCellCount_ == 2 ? canvas_->worldSizeToDevice(3.5f, 21.0f) : s1;
  extent_ = {-s1.width, s2.width, -s1.height, s2.height};
  setOutline(
      {anchor.x - s1.width, anchor.y - s1.height, anchor.x + s2.width, anchor.y + s2.height});
}

void Circuit::draw(int mode) {
  const int rop = canvas_->getROP();
  int red = isSelected() != 0 ? 255 : 0;
  int green = isSelected() != 0 ? 0 : 255;
  if (mode == 0) {
    canvas_->setROP(rop2::XorPen);
  } else if (mode == 3) {
    canvas_->setROP(rop2::CopyPen);
  } else if (mode == 1) {
    canvas_->setROP(rop2::CopyPen);
    red = green = 0;
  }
  canvas_->setPenColor(red, green, 0);
  canvas_->setBrushColor(red, green, 0);

  // The symbol is drawn from the top-left cell the module occupies.
  const UsedCell top = topLeftCell();
  const WorldPoint cell = gridPoint(AnchorColumns, AnchorRows, top.column, top.row);
  const WorldPoint zero = gridPoint(AnchorColumns, AnchorRows, 0, 0);
  const float originX = getX() + cell.x - zero.x;
  const float originY = getY() + cell.y - zero.y;
  const double kx = fx_ * ShapeFactorX;
  const double ky = fy_ * ShapeFactorY;
  // On the screen, scrolled: what a clip of the screen meets.
  DeviceRect drawn;
  auto drawSegments = [&](const PointArray& segments, DevicePoint base) {
    const auto& points = segments.points();
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
      const DevicePoint a = plus(base, {truncated(points[i].x * kx), truncated(points[i].y * ky)});
      const DevicePoint b =
          plus(base, {truncated(points[i + 1].x * kx), truncated(points[i + 1].y * ky)});
      canvas_->moveToDevice(a.x, a.y);
      canvas_->lineToDevice(b.x, b.y);
      drawn = drawn.united(DeviceRect{a.x, a.y, b.x, b.y}.normalized().inflated(1));
    }
  };
  drawSegments(symbol_, canvas_->worldToDevice(originX, originY));
  drawSegments(footprint_, devicePosition());
  // The label is centred on its point with its top there, and keeps its size: one that lies
  // wholly outside a narrowed clip is not rendered again, as that costs more than the lines.
  const DevicePoint labelPoint = canvas_->worldToDevice(originX, originY - LabelLift);
  const DeviceRect labelReach = DeviceRect{labelPoint.x - labelSize_.width / 2, labelPoint.y,
                                           labelPoint.x - labelSize_.width / 2 + labelSize_.width,
                                           labelPoint.y + labelSize_.height}
                                    .inflated(1);
  if (labelSize_.width <= 0 || canvas_->withinNarrowedClip(labelReach)) {
    const DeviceRect label =
        canvas_->drawLabel(originX, originY - LabelLift, moduleId_, red, green, 0, mode);
    if (!label.isEmpty()) labelSize_ = {label.width(), label.height()};
    drawn = drawn.united(label);
  } else {
    drawn = drawn.united(labelReach);
  }
  drawPorts(mode);
  for (int i = 0; i < inputs_ + outputs_; ++i) {
    drawn = drawn.united(getPortRecord(i).rect.normalized());
  }
  // A filled rectangle takes a pixel beyond its right and bottom edges.
  drawnRect_ = drawn.inflated(2);
  canvas_->setROP(rop);
}

DeviceRect Circuit::drawPorts(int mode) {
  const int rop = canvas_->getROP();
  const bool selected = isSelected() != 0;
  if (mode == 1) {
    canvas_->setROP(rop2::CopyPen);
    canvas_->setPenColor(0, 0, 0);
  } else {
    canvas_->setPenColor(selected ? 255 : 0, selected ? 0 : 255, 0);
  }
  DeviceRect last;
  for (int i = 0; i < inputs_ + outputs_; ++i) {
    PortRecord record = getPortRecord(i);
    if (mode == 1) {
      canvas_->setBrushColor(0, 0, 0);
    } else if (record.flag != 0 && mode == 2) {
      canvas_->setBrushColor(0, 0, 255);
    } else if (record.flag != 0 || record.spare != 0 || selected || getLinkCount(i) > 0) {
      canvas_->setBrushColor(255, 0, 0);
    } else {
      canvas_->setBrushColor(0, 255, 0);
    }
    record.rect = portRect(i, fx_, fy_);
    const DeviceRect& r = record.rect;
    if (DeviceContext* dc = canvas_->drawingDC()) dc->rectangle(r.left, r.top, r.right, r.bottom);
    setPortRecord(i, record);
    last = record.rect;
  }
  canvas_->setROP(rop);
  return last;
}

DeviceRect Circuit::portRect(int i, float fx, float fy) const {
  const PortRecord& record = getPortRecord(i);
  const bool input = record.direction != 0;
  const DevicePoint position = devicePosition();
  const WorldPoint zero = gridPoint(AnchorColumns, AnchorRows, 0, 0);
  const DevicePoint zeroDevice = canvas_->worldToDevice(zero.x, zero.y);
  const double gx = fx * PortFactorX;
  const double gy = fy * PortFactorY;
  // Glyphs of one direction share the cell's side, spread from -11 to 7.
  const int count = input ? inputs_ : outputs_;
  int y0 = count == 1 ? -2 : truncated((18.0 * record.number - 18.0) / (count - 1) - 9.0 - 2.0);
  if (input && record.number == 1) y0 = -11;
  const int y1 = y0 + 4;
  const int x0 = input ? -12 : 9;
  const int x1 = input ? -9 : 12;
  const WorldPoint cell = gridPoint(AnchorColumns, AnchorRows, record.offsetX, record.offsetY);
  const DevicePoint cellDevice = canvas_->worldToDevice(cell.x, cell.y);
  const DevicePoint anchor = {position.x + cellDevice.x - zeroDevice.x,
                              position.y + cellDevice.y - zeroDevice.y};
  DevicePoint a = plus(anchor, {nearest(x0 * gx), nearest(y0 * gy)});
  const DevicePoint b = plus(anchor, {nearest(x1 * gx), nearest(y1 * gy)});
  if (!input) a = plus(a, {1, 1});
  return {a.x, a.y, b.x, b.y};
}

int Circuit::portAtPoint(int x, int y) const {
  for (int i = 0; i < inputs_ + outputs_; ++i) {
    const DeviceRect& rect = getPortRecord(i).rect;
    if (rectContains(rect, x, y) || rectCentre(rect) == DevicePoint{x, y}) return i;
  }
  return -1;
}

DevicePoint Circuit::getPortCentre(int i) const { return rectCentre(getPortRecord(i).rect); }

std::span<const DevicePoint> Circuit::getOutlinePoints(int i) const {
  if (i < 0 || i >= outlineCount_) return {};
  return std::span<const DevicePoint>(outlinePoints_[i].data(), outlinePointCounts_[i]);
}

int Circuit::hitTestSymbol(int x, int y) const {
  // The outlines lie in the whole drawing, apart from the scroll position; the point is the
  // view's.
  const DevicePoint origin = canvas_->getOrigin();
  for (int i = 0; i < outlineCount_; ++i) {
    if (pointInOutline(getOutlinePoints(i), x + origin.x, y + origin.y)) return 1;
  }
  return 0;
}

}  // namespace quor
