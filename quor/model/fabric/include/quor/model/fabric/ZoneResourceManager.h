#pragma once
// The contents of the four analog cells of the second chip model, each read from the same
// cell-contents file, and the usage report the cell component usage dialog shows.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "quor/model/fabric/CellContentsList.h"

namespace quor {

class ZoneResourceManager {
 public:
  static constexpr int CellCount = 4;

  explicit ZoneResourceManager(const std::string& startDirectory);

  // Appends every entry of cells 0..3, each line prefixed with the cell number and a blank.
  void reportUsage(std::vector<std::string>& lines) const;

 private:
  std::string startDirectory_;
  std::array<std::unique_ptr<CellContentsList>, CellCount> cells_;
};

}  // namespace quor
