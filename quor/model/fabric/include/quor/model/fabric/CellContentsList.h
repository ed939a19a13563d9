#pragma once
// What one analog cell of the second chip model contains (operational amplifiers, capacitors,
// clocks), read from quordata/cellContents384.txt below the start directory: one entry a line,
// "type name number value", "#" lines and blank lines skipped.

#include <cstdint>
#include <string>
#include <vector>

namespace quor {

struct ResourceEntry {
  std::string name;
  std::int32_t allocated = 0;
  std::int32_t type = 0;  // 0 opamp, 1 cap, 2 clock, -1 anything else
  std::int32_t number = 0;
  double value = 0.0;
  bool operator==(const ResourceEntry&) const = default;
};

class CellContentsList {
 public:
  // Reads startDirectory + "/quordata/cellContents384.txt".
  explicit CellContentsList(const std::string& startDirectory);

  // Appends the entries of the file to the list. A file that cannot be opened is reported
  // (caption "Error") and adds nothing; so is a line longer than 255 characters, which is skipped.
  // Always 1.
  int readCellContents(const std::string& path);
  // "opamp" 0, "cap" 1, "clock" 2; anything else is reported (caption "Error") and gives -1.
  static std::int32_t parseContentType(const std::string& text);
  // One line per entry: its name and "allocated" or "unallocated".
  void describeContents(std::vector<std::string>& lines) const;

  const std::vector<ResourceEntry>& entries() const { return entries_; }

 private:
  std::string startDirectory_;
  std::vector<ResourceEntry> entries_;
};

}  // namespace quor
