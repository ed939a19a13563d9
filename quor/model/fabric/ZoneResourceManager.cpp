/*
 * Builds one contents list per cell, each reading the same file for itself, and gathers their
 * usage lines with the cell's index in front, as in "3 name unallocated".
 */
#include "quor/model/fabric/ZoneResourceManager.h"

namespace quor {

ZoneResourceManager::ZoneResourceManager(const std::string& startDirectory)
    : startDirectory_(startDirectory) {
  for (auto& list : cells_) list = std::make_unique<CellContentsList>(startDirectory_);
}

void ZoneResourceManager::reportUsage(std::vector<std::string>& lines) const {
  for (int i = 0; i < CellCount; ++i) {
    std::vector<std::string> cellLines;
    cells_[i]->describeContents(cellLines);
    for (const std::string& line : cellLines) lines.push_back(std::to_string(i) + " " + line);
  }
}

}  // namespace quor
