#pragma once
// Minimum orders of the four approximations and the Poles and CABs figures of the form.

#include <array>
#include <string>

#include "sievra/design/filterRequirements.h"

namespace sievra::design {

// Above this an approximation is not designed: its CABs read "**".
inline constexpr int MaxFilterOrder = 30;

struct BandEdges {
  double cornerLow = 0.0;
  double cornerHigh = 0.0;
  double stopLow = 0.0;
  double stopHigh = 0.0;
};

struct FilterOrders {
  // False when the numbers admit no order (ripple not above 0, attenuation not above the ripple,
  // or a selectivity ratio not above 1); everything else is then left empty.
  bool valid = false;
  // The edges the design uses: for band types the outer edge of the pair is moved in so that the
  // band is geometrically symmetric; the typed values stay as they are.
  BandEdges edges;
  double ratio = 0.0;
  // Prototype orders (Butterworth, Chebyshev, Inverse Chebyshev, Elliptic), saturated at 10^8.
  std::array<int, 4> filterOrders{};
  std::array<int, 4> cabCounts{};
  std::array<std::string, 4> polesTexts;
  std::array<std::string, 4> cabsTexts;  // " +" appended above 20 blocks
  bool multipleChips = false;            // some approximation needs more than 20 blocks
};

// The edges as the user typed them, in the design arrangement.
BandEdges typedEdges(const FilterRequirements& requirements);

FilterOrders computeFilterOrders(const FilterRequirements& requirements);

inline bool orderAboveCap(int order) { return order > MaxFilterOrder; }

}  // namespace sievra::design
