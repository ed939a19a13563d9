/*
 * Sorts item texts into four lists by their first token, which must be a single digit from 0 to 3,
 * and marks those containing " allocated".
 */
#include "quor/chip/ports/cellUsage.h"

#include "quor/model/fabric/getToken.h"

namespace quor {

std::array<std::vector<CellUsageLine>, 4> splitCellUsage(const std::vector<std::string>& items) {
  std::array<std::vector<CellUsageLine>, 4> lists;
  for (const std::string& item : items) {
    const std::string cell = getToken(item, 0);
    if (cell.size() != 1 || cell[0] < '0' || cell[0] > '3') continue;
    lists[cell[0] - '0'].push_back(
        {item, getToken(item, 1), item.find(" allocated") != std::string::npos});
  }
  return lists;
}

}  // namespace quor
