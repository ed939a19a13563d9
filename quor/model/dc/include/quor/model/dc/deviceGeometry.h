#pragma once
// Points, sizes and rectangles in device pixels of a drawing surface.

#include <algorithm>

namespace quor {

struct DevicePoint {
  int x = 0;
  int y = 0;
  bool operator==(const DevicePoint&) const = default;
};

struct DeviceSize {
  int width = 0;
  int height = 0;
  bool operator==(const DeviceSize&) const = default;
};

// Right and bottom lie outside the rectangle, as the drawing operations treat them.
struct DeviceRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool isEmpty() const { return right <= left || bottom <= top; }
  DeviceRect normalized() const {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)};
  }
  bool operator==(const DeviceRect&) const = default;
};

}  // namespace quor
