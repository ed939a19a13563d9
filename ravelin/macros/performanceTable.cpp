/*
 * Loads a binary table of samples and estimates its output for an input combination by a weighted
 * mean over the rows. The constructor reads and checks the whole file once, recording the spread
 * of each input and of the output; the estimate depends on these. A macro builds a row-shaped
 * query, and estimate measures its distance to each row, turns distances into Gaussian weights and
 * averages the transformed outputs. A failed load leaves an empty, invalid table that answers with
 * no value instead of throwing.
 */
#include "macros/performanceTable.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>

#include "platform/messages.h"
#include "platform/paths.h"

namespace ravelin {
namespace {

// The extremes start here rather than at infinity; a table whose rows stay inside them is the
// only kind there is.
constexpr double Extreme = 9.99999e99;
// Two 16-bit counts: inputs, then rows.
constexpr std::size_t HeaderBytes = 4;
// Three 64-bit floating-point settings that follow the rows.
constexpr std::size_t SettingsBytes = 24;

void tellUser(const char* problem) {
  platform::showMessage(
      platform::MessageOwner::none(), "Error estimating performance characteristics",
      std::string("A data base file required by Quor used for circuit performance estimation ") +
          problem +
          "\r\nPlease verify that all the original files in the subdirectory 'chipdata' are "
          "present.",
      platform::MessageIcon::Warning);
}

// The file is little-endian whatever the machine is, so every field is put together by hand.
std::uint16_t readU16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened to unsigned before its shift; a high top byte shifted as a signed int would
// not fit.
std::uint32_t readU32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

float readF32(const unsigned char* p) { return std::bit_cast<float>(readU32(p)); }

double readF64(const unsigned char* p) {
  std::uint64_t bits =
      static_cast<std::uint64_t>(readU32(p)) | (static_cast<std::uint64_t>(readU32(p + 4)) << 32);
  return std::bit_cast<double>(bits);
}

}  // namespace

// invalid_ starts out true and only a complete load clears it.
CPerformanceTable::CPerformanceTable(const std::string& path, double widthFactor, double power,
                                     double cutoffFactor)
    : widthFactor_(widthFactor), power_(power), cutoffFactor_(cutoffFactor) {
  switch (load(path)) {
    case LoadResult::Loaded:
      invalid_ = false;
      break;
    case LoadResult::Missing:
      tellUser("is missing.");
      break;
    case LoadResult::Damaged:
      tellUser("is invalid or damaged.");
      break;
  }
  // load fills header_ before its later checks, so a damaged file can leave counts behind that
  // must be wiped.
  if (invalid_) {
    header_ = TableHeader{};
    rows_.clear();
    range_.clear();
  }
}

CPerformanceTable CPerformanceTable::open(const std::string& id, const std::string& figure) {
  return CPerformanceTable("chipdata/" + id + "_" + figure + ".dat", 0.01, 1.0, 0.5);
}

CPerformanceTable::LoadResult CPerformanceTable::load(const std::string& path) {
  std::optional<std::string> found = platform::findPath("", path);
  if (!found) return LoadResult::Missing;
  std::ifstream file(*found, std::ios::binary);
  if (!file) return LoadResult::Missing;

  unsigned char head[HeaderBytes];
  if (!file.read(reinterpret_cast<char*>(head), sizeof head)) return LoadResult::Damaged;
  header_.inputs = readU16(head);
  header_.rows = readU16(head + 2);
  if (header_.inputs == 0 || header_.rows == 0) return LoadResult::Damaged;

  // The size must match the header before anything is allocated for it: a damaged count would
  // otherwise ask for gigabytes, or read rows that are not there.
  std::uint64_t rowBytes = 4ull * header_.rows * (header_.inputs + 1ull);
  file.seekg(0, std::ios::end);
  std::streamoff size = file.tellg();
  // With 3 inputs and 100 rows the file must hold 4 + 4 * 100 * 4 + 24 = 1628 bytes. The 64-bit
  // product cannot overflow for 16-bit counts.
  if (size < 0 || static_cast<std::uint64_t>(size) != HeaderBytes + rowBytes + SettingsBytes) {
    return LoadResult::Damaged;
  }
  // Measuring the size moved the position to the end of the file.
  file.seekg(HeaderBytes);
  std::vector<unsigned char> body(rowBytes + SettingsBytes);
  if (!file.read(reinterpret_cast<char*>(body.data()), static_cast<std::streamsize>(body.size()))) {
    return LoadResult::Damaged;
  }

  const unsigned int n = header_.inputs;
  std::vector<double> minimum(n, Extreme);
  std::vector<double> maximum(n, -Extreme);
  outputMin_ = Extreme;
  outputMax_ = -Extreme;
  rows_.resize(header_.rows);
  const unsigned char* p = body.data();
  // Each row is its inputs followed by one output, all 32-bit floats. p moves along with the reads
  // and ends on the settings.
  for (PerformanceRow& row : rows_) {
    row.count = header_.inputs;
    row.values.resize(n);
    for (unsigned int j = 0; j < n; ++j, p += 4) {
      row.values[j] = readF32(p);
      minimum[j] = std::min<double>(minimum[j], row.values[j]);
      maximum[j] = std::max<double>(maximum[j], row.values[j]);
    }
    row.output = readF32(p);
    p += 4;
    outputMin_ = std::min<double>(outputMin_, row.output);
    outputMax_ = std::max<double>(outputMax_, row.output);
  }
  range_.resize(n);
  for (unsigned int j = 0; j < n; ++j) range_[j] = maximum[j] - minimum[j];
  // The settings of the file replace those given to the constructor.
  widthFactor_ = readF64(p);
  power_ = readF64(p + 8);
  cutoffFactor_ = readF64(p + 16);
  return LoadResult::Loaded;
}

double CPerformanceTable::rowDistance(const PerformanceRow& query,
                                      const PerformanceRow& row) const {
  if (invalid_ || query.count != row.count || query.count == 0) return 0.0;
  if (query.values.size() < query.count || row.values.size() < row.count) return 0.0;
  double sum = 0.0;
  for (unsigned int j = 0; j < query.count; ++j) {
    // An input that never varies tells rows apart by nothing.
    if (j >= range_.size() || range_[j] == 0.0) continue;
    // Dividing by the spread makes inputs of different units comparable: 15 degrees in a table
    // spanning 150 weighs as much as 25 codes in one spanning 250.
    double d = (static_cast<double>(query.values[j]) - row.values[j]) / range_[j];
    sum += d * d;
  }
  return std::sqrt(sum);
}

std::optional<double> CPerformanceTable::estimate(const PerformanceRow& query) const {
  if (invalid_ || query.count != header_.inputs || query.values.size() < query.count) {
    return std::nullopt;
  }
  // With a single output value there is nothing to weigh, and the transform would divide by a
  // zero span.
  if (outputMax_ == outputMin_) return outputMin_;

  std::vector<double> distance(rows_.size());
  double total = 0.0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    distance[i] = rowDistance(query, rows_[i]);
    total += distance[i];
  }
  // The kernel width follows the summed distance of all rows. With a width factor of 0.01, a row
  // holding 1 percent of the total gets weight exp(-0.5), about 0.61, and one holding 2 percent
  // gets exp(-2), about 0.14.
  const double h = total * widthFactor_;
  const double span = outputMax_ - outputMin_;
  // Chosen so that the outputs map onto 0.01 to 1.01 once divided by the span. The base of the
  // power below thus stays positive, whatever the sign of the outputs.
  const double shift = 0.01 * span - outputMin_;
  double weights = 0.0;
  double weighted = 0.0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // Rows beyond the cutoff share of the total distance are left out altogether.
    if (!(distance[i] <= total * cutoffFactor_)) continue;
    double w = std::exp(-distance[i] * distance[i] / (2.0 * h * h));
    double g = std::pow((rows_[i].output + shift) / span, power_);
    weights += w;
    weighted += w * g;
  }
  // Weights can all underflow to 0, and a total distance of 0 makes them NaN through 0/0; neither
  // can be divided by.
  if (weights == 0.0 || std::isnan(weights)) return std::nullopt;
  // Undoes the power, the span and the shift in reverse order, which brings the mean back to the
  // unit of the output.
  double result = span * std::pow(weighted / weights, 1.0 / power_) - shift;
  if (std::isnan(result)) return std::nullopt;
  return result;
}

PerformanceRow CPerformanceTable::query(std::initializer_list<double> values) {
  PerformanceRow row;
  row.count = static_cast<std::uint16_t>(values.size());
  // Narrowed to float, the precision in which the rows are stored.
  for (double v : values) row.values.push_back(static_cast<float>(v));
  return row;
}

// An invalid table has an input count of 0, so its query is empty and estimate then returns
// nothing.
PerformanceRow CPerformanceTable::filledQuery(std::initializer_list<double> values) const {
  PerformanceRow row;
  row.count = static_cast<std::uint16_t>(inputCount());
  row.values.assign(row.count, 0.0f);
  std::size_t j = 0;
  for (auto it = values.begin(); it != values.end() && j < row.count; ++it, ++j) {
    row.values[j] = static_cast<float>(*it);
  }
  return row;
}

}  // namespace ravelin
