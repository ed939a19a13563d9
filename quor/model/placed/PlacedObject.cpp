/*
 * Keeps an element's ports and exclusive modes, with each port index checked. Writes to a record
 * go through port(), which gives null outside 0..4 so that they are dropped. Link counts sit in an
 * array beside the records, so replacing a record leaves its count alone.
 */
#include "quor/model/placed/PlacedObject.h"

namespace quor {
namespace {

// Lives as long as the program because getPortRecord returns a reference to it.
const PortRecord EmptyPort{};

}  // namespace

PortRecord* PlacedObject::port(int i) { return i >= 0 && i < PortCount ? &ports_[i] : nullptr; }

const PortRecord& PlacedObject::getPortRecord(int i) const {
  return i >= 0 && i < PortCount ? ports_[i] : EmptyPort;
}

void PlacedObject::setPortRecord(int i, const PortRecord& record) {
  if (PortRecord* p = port(i)) *p = record;
}

std::int32_t PlacedObject::getLinkCount(int i) const {
  return i >= 0 && i < PortCount ? linkCounts_[i] : 0;
}

void PlacedObject::addLink(int i) {
  if (i >= 0 && i < PortCount) ++linkCounts_[i];
}

void PlacedObject::removeLink(int i) {
  if (i < 0 || i >= PortCount) return;
  if (linkCounts_[i] > 0) --linkCounts_[i];
  // Done even while links remain: a count of 2 drops to 1 and the index is still -1.
  ports_[i].linkIndex = -1;
}

void PlacedObject::setPortFlag(int i) {
  if (PortRecord* p = port(i)) p->flag = 1;
}

void PlacedObject::clearPortFlag(int i) {
  if (PortRecord* p = port(i)) p->flag = 0;
}

std::int32_t PlacedObject::getPortFlag(int i) const { return getPortRecord(i).flag; }

void PlacedObject::setPortLink(int i, std::int32_t v) {
  if (PortRecord* p = port(i)) p->link = v;
}

void PlacedObject::clearPortLink(int i) { setPortLink(i, 0); }

std::int32_t PlacedObject::getPortLink(int i) const { return getPortRecord(i).link; }

void PlacedObject::setPortLink2(int i, std::int32_t v) {
  if (PortRecord* p = port(i)) p->link2 = v;
}

std::int32_t PlacedObject::getPortLink2(int i) const { return getPortRecord(i).link2; }

std::int32_t PlacedObject::getPortDirection(int i) const { return getPortRecord(i).direction; }

std::int32_t PlacedObject::getPortMark(int i) const { return getPortRecord(i).mark; }

void PlacedObject::setPortMark(int i) {
  if (PortRecord* p = port(i)) p->mark = 1;
}

void PlacedObject::clearPortMark(int i) {
  if (PortRecord* p = port(i)) p->mark = 0;
}

std::int32_t PlacedObject::getPortX(int i) const {
  // Checked here because the empty record's zero offset would give the origin, -1 by default,
  // instead of 0.
  if (i < 0 || i >= PortCount) return 0;
  return originX_ + ports_[i].offsetX;
}

std::int32_t PlacedObject::getPortY(int i) const {
  if (i < 0 || i >= PortCount) return 0;
  return originY_ + ports_[i].offsetY;
}

void PlacedObject::setMode(int flag) {
  for (int i = 0; i < 5; ++i) modes_[i] = i == flag ? 1 : 0;
}

// The code is not the flag's index: setMode1 sets flag 0 and reads back as 2. Callers compare
// these numbers, as GWire does with 4, so they must stay as they are.
int PlacedObject::getModeCode() const {
  if (modes_[0] != 0) return 2;
  if (modes_[1] != 0) return 3;
  if (modes_[2] != 0) return 0;
  if (modes_[3] != 0) return 1;
  if (modes_[4] > 0) return 4;
  return -1;
}

}  // namespace quor
