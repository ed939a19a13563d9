#pragma once
// Chip-data performance tables: measured samples of one figure (settling time, DC error) over
// capacitor codes and operating conditions, and the kernel-regression estimate of that figure for
// a configuration that was never measured.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace ravelin {

// One row of a table, and also the query a macro builds: `count` input values and an output.
struct PerformanceRow {
  std::uint16_t count = 0;
  float output = 0.0f;
  std::vector<float> values;
};

struct TableHeader {
  std::uint16_t inputs = 0;  // N
  std::uint16_t rows = 0;    // M
  bool status = false;
};

class CPerformanceTable {
 public:
  // Loads `path` (exact name first, then a case-insensitive match). The three settings are the
  // caller's wishes; a file that loads replaces them with its own. A missing or damaged file
  // tells the user and leaves the table invalid.
  CPerformanceTable(const std::string& path, double widthFactor, double power, double cutoffFactor);

  // The table of `id` ("G1") for settling time ("ts") or DC error ("dce") under chipdata/ of the
  // current directory, opened with the settings every macro uses.
  static CPerformanceTable open(const std::string& id, const std::string& figure);

  bool isValid() const { return !invalid_; }
  // 0 for an invalid table, so that no caller's expected count matches.
  unsigned int inputCount() const { return invalid_ ? 0 : header_.inputs; }
  unsigned int rowCount() const { return invalid_ ? 0 : header_.rows; }

  // Distance of a query from a row, each input scaled by its spread over the table; 0 when the
  // table is invalid or the lengths differ.
  double rowDistance(const PerformanceRow& query, const PerformanceRow& row) const;

  // The estimated output; nothing when the table is invalid, the query has the wrong length or
  // no row carries weight.
  std::optional<double> estimate(const PerformanceRow& query) const;

  // A query of exactly these values.
  static PerformanceRow query(std::initializer_list<double> values);
  // A query of the table's own length: `values` first, then zeros; extra values are dropped.
  PerformanceRow filledQuery(std::initializer_list<double> values) const;

 private:
  enum class LoadResult { Loaded, Missing, Damaged };
  LoadResult load(const std::string& path);

  TableHeader header_;
  std::vector<PerformanceRow> rows_;
  bool invalid_ = true;
  double widthFactor_;
  double power_;
  double cutoffFactor_;
  std::vector<double> range_;
  double outputMin_ = 0.0;
  double outputMax_ = 0.0;
};

}  // namespace ravelin
