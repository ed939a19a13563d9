/*
 * Draws a wire between two picked nodes, marks what its ends attach to and tests whether a device
 * point lies on it. Each end is kept as a stored world point and as a node record. Drawing asks an
 * I/O cell for its pin's present place, so the cell's pin rectangles must be set by then; the
 * midpoint and the hit test use the stored points alone.
 */
#include "quor/model/placed/Wire.h"

#include <algorithm>
#include <cmath>

#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/IOCellBase.h"

namespace quor {
namespace {

constexpr float DotRadius = 0.75f;

}  // namespace

Wire::Wire(CCanvas& canvas, float startX, float startY, float endX, float endY,
           const PickedNode& endA, const PickedNode& endB)
    : canvas_(&canvas),
      startX_(startX),
      startY_(startY),
      endX_(endX),
      endY_(endY),
      endB_(endB),
      endA_(endA) {}

WorldPoint Wire::getMidpoint() const {
  return {startX_ + (endX_ - startX_) * 0.5f, startY_ + (endY_ - startY_) * 0.5f};
}

void Wire::draw() {
  CCanvas& c = *canvas_;
  const int rop = c.setROP(rop2::CopyPen);
  auto brush = [&] {
    // Erasing draws the same shapes again in black.
    if (erase_ != 0) {
      c.setBrushColor(0, 0, 0);
    } else {
      c.setBrushColor(255, 0, 0);
    }
  };
  brush();
  if (erase_ != 0) {
    c.setPenColor(0, 0, 0);
  } else {
    c.setPenColor(0, 255, 255);
  }

  // A pin's place follows the drawn I/O cell, not the point stored when the wire was made.
  auto endPoint = [&](const PickedNode& node, WorldPoint stored) {
    if (node.kind != NodeIOCell || node.ioCell == nullptr) return stored;
    DevicePoint pin = node.ioCell->getPinPoint(node.port);
    return c.deviceToWorld(pin.x, pin.y);
  };
  const WorldPoint start = endPoint(endA_, {startX_, startY_});
  const WorldPoint end = endPoint(endB_, {endX_, endY_});
  // With both ends on Global Wires no line is drawn, only the two dots below.
  if (endA_.kind != NodeGlobalWire || endB_.kind != NodeGlobalWire) {
    c.moveTo(start.x, start.y);
    c.lineTo(end.x, end.y);
  }

  brush();
  if (erase_ != 0) {
    c.setPenColor(0, 0, 0);
  } else {
    c.setPenColor(255, 0, 0);
  }
  for (const PickedNode* node : {&endA_, &endB_}) {
    if (node->kind == NodeGlobalWire) {
      c.drawCircle(node->worldPoint.x, node->worldPoint.y, DotRadius);
    }
  }
  c.setROP(rop);
}

// Marks are plain on/off flags, not counts, so clearing one end also clears a mark that another
// wire set on the same port.
void Wire::markEnd(PickedNode& end, bool on) {
  end.portMark = on ? 1 : 0;
  // A junction has two Global Wires and both are flagged; an end without them holds null.
  for (GWire* wire : {end.wireA, end.wireB}) {
    if (wire == nullptr) continue;
    if (on) {
      wire->setFlag();
    } else {
      wire->clearFlag();
    }
  }
  if (end.circuit != nullptr) {
    if (on) {
      end.circuit->setPortMark(end.port);
    } else {
      end.circuit->clearPortMark(end.port);
    }
  }
  if (end.ioCell != nullptr) {
    for (int pin = 0; pin < 2; ++pin) {
      // The record's pin0 and pin1 choose which of the cell's pins change; with both 0 the cell is
      // left alone.
      if ((pin == 0 ? end.pin0 : end.pin1) == 0) continue;
      if (on) {
        end.ioCell->setPortMark(pin);
      } else {
        end.ioCell->clearPortMark(pin);
      }
    }
  }
}

void Wire::markEnds() {
  markEnd(endA_, true);
  markEnd(endB_, true);
}

void Wire::unmarkEnds() {
  markEnd(endA_, false);
  markEnd(endB_, false);
}

int Wire::hitTest(int x, int y) const {
  const CCanvas& c = *canvas_;
  const WorldPoint p = c.deviceToWorld(x, y);
  const float ux = 100.0f / static_cast<float>(c.getZoomedWidth()) + 0.5f;
  const float uy = 100.0f / static_cast<float>(c.getZoomedHeight()) + 0.5f;
  // Never below 4, so the slack on the squared distances is at least 16.
  const float e = std::max({4.0f, ux * ux, uy * uy});
  const float term = e * e;

  const float dx = endX_ - startX_;
  const float dy = endY_ - startY_;
  const float lengthSquared = dx * dx + dy * dy;
  const float ax = p.x - startX_;
  const float ay = p.y - startY_;
  const float bx = p.x - endX_;
  const float by = p.y - endY_;
  // The distance below is to the endless line, so these two tests cut off points beyond the ends.
  // For a length of 10 and a slack of 16, a point must lie within sqrt(116), about 10.8, of both
  // ends.
  if (ax * ax + ay * ay >= lengthSquared + term) return 0;
  if (bx * bx + by * by >= lengthSquared + term) return 0;

  float distance = 0.0f;
  // A wire of no length would divide by zero below, so it is measured as a point.
  if (std::fabs(dx) > 1e-10f || std::fabs(dy) > 1e-10f) {
    const float t = (ax * dx + ay * dy) / lengthSquared;
    const float ox = t * dx - ax;
    const float oy = t * dy - ay;
    distance = std::sqrt(ox * ox + oy * oy);
  } else {
    const float ox = startX_ - p.x;
    const float oy = startY_ - p.y;
    distance = std::sqrt(ox * ox + oy * oy);
  }
  // The tolerance shrinks as the zoom grows: a point 0.4 away hits at zoom 2 (0.8) and misses at
  // zoom 3 (1.2).
  return distance * c.getZoom() < 1.0f ? 1 : 0;
}

}  // namespace quor
