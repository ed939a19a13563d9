#pragma once

#include "quor/model/dc/deviceGeometry.h"

namespace quor {

// Whether the device point lies in the rectangle, right and bottom edge outside, as clicks are
// tested against hit rectangles.
inline bool rectContains(const DeviceRect& rect, int x, int y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

}  // namespace quor
