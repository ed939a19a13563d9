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
  // The smallest rectangle holding both; an empty one adds nothing.
  DeviceRect united(const DeviceRect& other) const {
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }
  bool intersects(const DeviceRect& other) const {
    return !isEmpty() && !other.isEmpty() && left < other.right && other.left < right &&
           top < other.bottom && other.top < bottom;
  }
  DeviceRect inflated(int margin) const {
    return {left - margin, top - margin, right + margin, bottom + margin};
  }
  bool operator==(const DeviceRect&) const = default;
};

}  // namespace quor
