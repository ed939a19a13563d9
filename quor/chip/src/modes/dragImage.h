#pragma once
// What a probe's and a generator's drag share: the glyph's exclusive-or image follows the pointer
// at the offset at which it was picked up, and the node under the pointer is highlighted.

#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipParts.h"
#include "quor/chip/ChipPicking.h"
#include "quor/chip/EditDispatcher.h"
#include "quor/model/canvas/CCanvas.h"

namespace quor {

// The glyph drawn on the chip goes and its drag image is drawn at the pointer; the offset from
// the pointer to the glyph.
template <class Glyph>
WorldSize pickUpImage(Glyph& glyph, WorldPoint world) {
  glyph.drawOffset(0.0f, 0.0f, rop3::SrcInvert);
  const WorldSize offset{glyph.getX() - world.x, glyph.getY() - world.y};
  glyph.setPosition(world.x, world.y, 0.0f);
  glyph.drawOffset(offset.width, offset.height, rop3::SrcInvert);
  return offset;
}

template <class Glyph>
void dragImageTo(ChipParts& parts, Glyph& glyph, WorldSize offset, int x, int y) {
  const WorldPoint world = parts.env.canvas()->deviceToWorld(x, y);
  const DevicePoint last = parts.modes.lastPoint();
  glyph.drawOffset(offset.width, offset.height, rop3::SrcInvert);
  glyph.setPosition(world.x, world.y, 0.0f);
  parts.picking.pickNodeUnhighlight(last.x, last.y, 0, 1);
  parts.picking.pickNodeHighlight(x, y, 0, 1);
  glyph.drawOffset(offset.width, offset.height, rop3::SrcInvert);
}

// The drag image goes at the drop; the node under the point, picked without changing anything.
template <class Glyph>
PickedNode liftImage(ChipParts& parts, Glyph& glyph, WorldSize offset, int x, int y) {
  glyph.drawOffset(offset.width, offset.height, rop3::SrcInvert);
  return parts.picking.pickNodeQuery(x, y);
}

// The glyph reads the node and stands where it was dropped.
template <class Glyph>
void putDown(const CCanvas& canvas, Glyph& glyph, const PickedNode& node, WorldSize offset, int x,
             int y) {
  glyph.setContact(node);
  const WorldPoint p = canvas.deviceToWorld(x, y);
  glyph.setPosition(p.x + offset.width, p.y + offset.height, 0.0f);
}

}  // namespace quor
