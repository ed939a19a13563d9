/*
 * Decides whether a point lies in a closed outline by counting edge crossings of a horizontal ray.
 * pointInOutline first rejects points outside the extent, then passes each edge and the ray to
 * segmentsCross, which compares the sides given by orientation.
 */
#include "quor/model/circuit/outlineGeometry.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "quor/model/placed/rectContains.h"

namespace quor {

// In 64 bits: the sum of two coordinates near the ends of int would overflow.
DevicePoint rectCentre(const DeviceRect& rect) {
  auto middle = [](int a, int b) {
    return static_cast<int>((static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b)) / 2);
  };
  return {middle(rect.left, rect.right), middle(rect.top, rect.bottom)};
}

int orientation(DevicePoint p0, DevicePoint p1, DevicePoint p2) {
  const std::int64_t lhs =
      static_cast<std::int64_t>(p2.y - p0.y) * static_cast<std::int64_t>(p1.x - p0.x);
  const std::int64_t rhs =
      static_cast<std::int64_t>(p1.y - p0.y) * static_cast<std::int64_t>(p2.x - p0.x);
  return lhs > rhs ? 1 : -1;
}

int segmentsCross(DevicePoint a, DevicePoint b, DevicePoint c, DevicePoint d) {
  // The product is positive only when both points got the same sign, that is, lie on the same
  // side.
  if (orientation(a, b, c) * orientation(a, b, d) > 0) return 0;
  if (orientation(c, d, a) * orientation(c, d, b) > 0) return 0;
  return 1;
}

DeviceRect polylineExtent(std::span<const DevicePoint> points) {
  // The limits start reversed, so the first point replaces all four.
  DeviceRect extent{INT_MAX, INT_MAX, -INT_MAX, -INT_MAX};
  for (const DevicePoint& p : points) {
    extent.left = std::min(extent.left, p.x);
    extent.top = std::min(extent.top, p.y);
    extent.right = std::max(extent.right, p.x);
    extent.bottom = std::max(extent.bottom, p.y);
  }
  return extent;
}

bool pointInOutline(std::span<const DevicePoint> points, int x, int y) {
  const DeviceRect extent = polylineExtent(points);
  if (!rectContains(extent, x, y)) return false;
  const DevicePoint from{x, y};
  // The ray ends beyond the rightmost point, so its far end is outside the outline. For the square
  // (0,0) to (10,10) and the point (5,5) it runs to (60,5) and crosses just the right edge: 1,
  // odd, inside.
  const DevicePoint to{extent.right + 50, y};
  int crossings = 0;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const DevicePoint& a = points[i];
    // The last point pairs with the first, which closes the outline. A vertex level with the ray
    // counts as having the smaller y, so an outline passing through it there is counted once, not
    // twice.
    const DevicePoint& b = points[i + 1 < n ? i + 1 : 0];
    crossings += segmentsCross(a, b, from, to);
  }
  return crossings % 2 == 1;
}

}  // namespace quor
