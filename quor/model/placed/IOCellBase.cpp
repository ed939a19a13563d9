/*
 * Gives an I/O cell's two pins their starting records, and works out a pin's centre from its
 * rectangle and its colour from its flag and link count.
 */
#include "quor/model/placed/IOCellBase.h"

namespace quor {

IOCellBase::IOCellBase(CCanvas& canvas) : canvas_(&canvas) {}

void IOCellBase::resetPins() {
  for (int pin = 0; pin < 2; ++pin) {
    PortRecord& p = *port(pin);
    p.offsetX = getOriginX();
    p.offsetY = getOriginY();
    p.number = pin;
    p.direction = pin == 0 ? 1 : 0;
    p.inputFlag = 0;
    p.flag = 0;
    p.spare = 0;
    p.mark = 0;
  }
}

DevicePoint IOCellBase::getPinPoint(int which) const {
  const DeviceRect& r = getPinRect(which);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

Colour IOCellBase::pinColour(int pin, int mode) const {
  const bool flagged = getPortFlag(pin) != 0;
  // Tested before the red case, which would also catch a flagged pin; a link alone never gives
  // blue.
  if (flagged && mode == 2) return {0, 0, 255};
  if (flagged || getLinkCount(pin) > 0) return {255, 0, 0};
  return {255, 255, 255};
}

}  // namespace quor
