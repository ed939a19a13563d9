#pragma once

#include "quor/model/canvas/worldGeometry.h"

namespace quor {

// Where the line through (x1, y1)-(x2, y2) meets the line through (x3, y3)-(x4, y4), in single
// precision. A line whose x extent is below 1e-20 counts as vertical: with the first vertical the
// point is (x1, y3), with the second (x3, y1) (Global Wires are horizontal or vertical). Parallel
// lines give the first line's start.
WorldPoint lineIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                            float y4);

}  // namespace quor
