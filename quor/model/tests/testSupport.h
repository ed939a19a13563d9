/*
 * Lets GoogleTest print points, sizes and rectangles as numbers; it finds PrintTo by
 * argument-dependent lookup, so each overload must stay in the types' own namespace, and inline
 * lets several test files include them.
 */
#pragma once
// Printers for the geometry types, so that failures show values.

#include <ostream>

#include "quor/model/canvas/worldGeometry.h"
#include "quor/model/dc/deviceGeometry.h"

namespace quor {

inline void PrintTo(const DevicePoint& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const DeviceSize& s, std::ostream* os) { *os << s.width << " x " << s.height; }
inline void PrintTo(const DeviceRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const WorldPoint& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}

}  // namespace quor
