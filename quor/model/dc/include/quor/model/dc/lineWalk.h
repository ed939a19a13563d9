#pragma once
// The line walk of the pixel writer (Bresenham). A line from (x0, y0) to (x1, y1) sets one pixel
// per step along its major axis, leaving out the end pixel; on step i the minor coordinate has
// moved by round(i * minor delta / major delta), halves away from the start.
//
// Only the pixels inside the box are visited, but clipping never changes the walk: the error term
// is computed directly for the first step that enters the box, so a line drawn under one clip and
// erased under another sets and clears exactly the same pixels where both clips hold.

#include <algorithm>
#include <cstdint>

namespace quor {

// A box of pixels: left and top inside, right and bottom outside.
struct PixelBox {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;

  bool isEmpty() const { return right <= left || bottom <= top; }
};

// Calls visit(x, y) for every pixel of the line inside the box, in the order of the walk.
template <class Visit>
void walkLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
              const PixelBox& box, Visit&& visit) {
  const std::int64_t dx = x1 - x0;
  const std::int64_t dy = y1 - y0;
  const std::int64_t adx = dx < 0 ? -dx : dx;
  const std::int64_t ady = dy < 0 ? -dy : dy;
  if ((adx == 0 && ady == 0) || box.isEmpty()) return;

  const bool xMajor = adx >= ady;
  const std::int64_t u0 = xMajor ? x0 : y0;
  const std::int64_t v0 = xMajor ? y0 : x0;
  const std::int64_t du = xMajor ? adx : ady;
  const std::int64_t dv = xMajor ? ady : adx;
  const std::int64_t su = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const std::int64_t sv = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t uLow = xMajor ? box.left : box.top;
  const std::int64_t uHigh = xMajor ? box.right : box.bottom;
  const std::int64_t vLow = xMajor ? box.top : box.left;
  const std::int64_t vHigh = xMajor ? box.bottom : box.right;

  // Steps 0 .. du - 1 whose major coordinate lies in the box.
  std::int64_t first;
  std::int64_t last;
  if (su > 0) {
    first = std::max<std::int64_t>(0, uLow - u0);
    last = std::min<std::int64_t>(du - 1, uHigh - 1 - u0);
  } else {
    first = std::max<std::int64_t>(0, u0 - (uHigh - 1));
    last = std::min<std::int64_t>(du - 1, u0 - uLow);
  }
  if (first > last) return;

  const std::int64_t twoDu = 2 * du;
  const std::int64_t twoDv = 2 * dv;
  const __int128 numerator = static_cast<__int128>(2) * first * dv + du;
  std::int64_t remainder = static_cast<std::int64_t>(numerator % twoDu);
  std::int64_t v = v0 + sv * static_cast<std::int64_t>(numerator / twoDu);
  std::int64_t u = u0 + su * first;
  for (std::int64_t i = first; i <= last; ++i) {
    if (v >= vLow && v < vHigh) {
      if (xMajor) {
        visit(u, v);
      } else {
        visit(v, u);
      }
    } else if ((sv > 0 && v >= vHigh) || (sv < 0 && v < vLow)) {
      break;  // the minor coordinate only moves further away
    }
    u += su;
    remainder += twoDv;
    if (remainder >= twoDu) {
      remainder -= twoDu;
      v += sv;
    }
  }
}

}  // namespace quor
