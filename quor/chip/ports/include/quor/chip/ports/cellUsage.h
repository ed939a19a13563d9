#pragma once
// The cell usage list: each item names its cell and its component; items in use are marked.

#include <array>
#include <string>
#include <vector>

namespace quor {

struct CellUsageLine {
  std::string item;    // the whole item text
  std::string shown;   // the component name, as listed
  bool inUse = false;  // shown in red
  bool operator==(const CellUsageLine&) const = default;
};

// The lists under CELL 0 to CELL 3, in item order. Token 0 of an item picks the list ("0"-"3");
// any other item is listed nowhere.
std::array<std::vector<CellUsageLine>, 4> splitCellUsage(const std::vector<std::string>& items);

}  // namespace quor
