#pragma once
// Points, sizes and rectangles in world units: the drawing area spans 0 to 100 on each axis, x to
// the right and y downwards; positions outside it are valid.

#include <cstdint>

namespace quor {

struct WorldPoint {
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const WorldPoint&) const = default;
};

struct WorldSize {
  float width = 0.0f;
  float height = 0.0f;
  bool operator==(const WorldSize&) const = default;
};

struct WorldRect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  bool operator==(const WorldRect&) const = default;
};

// A corner of a polygon shape, in the shape's own units.
struct ShapePoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const ShapePoint&) const = default;
};

}  // namespace quor
