/*
 * Solves both lines as y = m * x + b once vertical and parallel ones are sorted out.
 */
#include "quor/model/placed/lineIntersection.h"

#include <cmath>

namespace quor {

WorldPoint lineIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                            float y4) {
  constexpr float Vertical = 1e-20f;
  const float d1 = x2 - x1;
  const float d2 = x4 - x3;
  if (std::fabs(d2) < Vertical) return {x3, y1};
  if (std::fabs(d1) < Vertical) return {x1, y3};
  const float m1 = (y2 - y1) / d1;
  const float m2 = (y4 - y3) / d2;
  if (m1 == m2) return {x1, y1};
  const float b1 = y1 - m1 * x1;
  const float b2 = y3 - m2 * x3;
  // For y = x and y = 4 - x this is (0 - 4) / (-1 - 1) = 2.
  const float x = (b1 - b2) / (m2 - m1);
  return {x, m1 * x + b1};
}

}  // namespace quor
