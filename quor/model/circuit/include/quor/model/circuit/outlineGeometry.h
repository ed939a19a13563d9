#pragma once
// Point-in-outline tests on device points: an IPmodule is picked by the outlines of the cells it
// occupies and its ports by their rectangles.

#include <span>

#include "quor/model/dc/deviceGeometry.h"

namespace quor {

// ((left + right) / 2, (top + bottom) / 2) in integer division.
DevicePoint rectCentre(const DeviceRect& rect);

// 1 when p2 lies to one side of the line p0 -> p1 ((y2 - y0)(x1 - x0) > (y1 - y0)(x2 - x0)),
// else -1; collinear points give -1.
int orientation(DevicePoint p0, DevicePoint p1, DevicePoint p2);

// 0 when c and d lie strictly on one side of a-b or a and b strictly on one side of c-d, else 1.
int segmentsCross(DevicePoint a, DevicePoint b, DevicePoint c, DevicePoint d);

// The smallest x and y and the largest x and y of the points, as left, top, right, bottom;
// without points (2147483647, 2147483647, -2147483647, -2147483647).
DeviceRect polylineExtent(std::span<const DevicePoint> points);

// Whether (x, y) lies inside the closed outline through the points: inside their extent (right
// and bottom edge outside) and crossed an odd number of times by a ray to the right.
bool pointInOutline(std::span<const DevicePoint> points, int x, int y);

}  // namespace quor
