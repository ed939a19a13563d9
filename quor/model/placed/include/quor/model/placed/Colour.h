#pragma once

namespace quor {

// A drawing colour as the elements keep it: red, green and blue, 0..255 each.
struct Colour {
  int r = 0;
  int g = 0;
  int b = 0;
  bool operator==(const Colour&) const = default;
};

}  // namespace quor
