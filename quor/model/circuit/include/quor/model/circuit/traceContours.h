#pragma once
// Outlines of the regions of a grid whose values fall into given bands, as chains of grid
// positions. An IPmodule traces the cells it occupies with it to get its footprint.

#include <cstdint>
#include <span>
#include <vector>

namespace quor {

struct ContourRecord {
  std::int32_t row = 0;
  std::int32_t column = 0;
  // The band of the chain; negated on the first record of each chain.
  std::int32_t band = 0;
  bool operator==(const ContourRecord&) const = default;
};

// The grid holds rows x columns values row by row (at most 100 x 100; larger grids are traced in
// their first 100 rows and columns). Band b (from 1) holds the values v with
// levels[b - 1] < v <= levels[b]. Every chain starts with a record whose band is negated; the
// result ends with (-1, -1, -1).
std::vector<ContourRecord> traceContours(std::span<const float> grid, int rows, int columns,
                                         std::span<const float> levels);

}  // namespace quor
