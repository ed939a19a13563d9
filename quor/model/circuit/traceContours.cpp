#include "quor/model/circuit/traceContours.h"

#include <algorithm>
#include <cstddef>

namespace quor {
namespace {

constexpr int MaxSide = 100;
// Row length of the label and visit grids: the largest grid with its border.
constexpr int Stride = MaxSide + 2;

// Steps of the eight directions, as (row, column).
constexpr int StepRow[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int StepColumn[8] = {0, -1, -1, -1, 0, 1, 1, 1};
// The direction recorded for the first cell of a chain.
constexpr int ChainStart = 8;

int normalDirection(int d) { return d < 0 ? 7 : d % 8; }

class Tracer {
 public:
  Tracer(int rows, int columns, std::vector<ContourRecord>& out)
      : rows_(rows),
        columns_(columns),
        labels_(Stride * Stride, 0),
        visits_(Stride * Stride, 0),
        out_(out) {
    queue_.reserve(1000);
  }

  void setLabel(int r, int c, int band) { labels_[r * Stride + c] = band; }

  void traceBand(int band) {
    std::fill(visits_.begin(), visits_.end(), 0);
    scanRow_ = 1;
    scanColumn_ = 0;
    int r = 0;
    int c = 0;
    while (nextStart(band, r, c)) {
      traceChain(r, c, band);
      innerChains(band);
    }
  }

 private:
  struct Step {
    int row;
    int column;
    int direction;
  };

  int label(int r, int c) const {
    if (r < 0 || c < 0 || r >= rows_ + 2 || c >= columns_ + 2) return 0;
    return labels_[r * Stride + c];
  }
  int visits(int r, int c) const {
    if (r < 0 || c < 0 || r >= rows_ + 2 || c >= columns_ + 2) return 0;
    return visits_[r * Stride + c];
  }
  void enter(int r, int c) { ++visits_[r * Stride + c]; }

  // Scans on, row by row, for an unvisited cell of the band whose upper neighbour is not.
  bool nextStart(int band, int& r, int& c) {
    for (;;) {
      if (++scanColumn_ > columns_) {
        scanColumn_ = 1;
        ++scanRow_;
      }
      if (scanRow_ > rows_) return false;
      if (label(scanRow_, scanColumn_) == band && visits(scanRow_, scanColumn_) == 0 &&
          label(scanRow_ + StepRow[4], scanColumn_ + StepColumn[4]) != band) {
        r = scanRow_;
        c = scanColumn_;
        return true;
      }
    }
  }

  void traceChain(int startRow, int startColumn, int band) {
    enter(startRow, startColumn);
    out_.push_back({startRow - 1, startColumn - 1, -band});
    queue_.push_back({startRow, startColumn, ChainStart});
    int r = startRow;
    int c = startColumn;
    int d = 6;
    // A chain that can reach neither a new cell nor its start (the end of a band one cell wide,
    // or a lone cell) has nowhere to go: two rounds without a step end it.
    int failedRounds = 0;
    for (;;) {
      bool accepted = false;
      for (int attempt = 0; attempt < 3 && !accepted; ++attempt) {
        const int nr = r + StepRow[d];
        const int nc = c + StepColumn[d];
        if (label(nr, nc) == band &&
            (visits(nr, nc) == 0 || (nr == startRow && nc == startColumn))) {
          accepted = true;
        } else {
          d = (d + 2) % 8;
        }
      }
      if (!accepted) {
        if (++failedRounds >= 2) return;
        continue;
      }
      failedRounds = 0;
      r += StepRow[d];
      c += StepColumn[d];
      enter(r, c);
      out_.push_back({r - 1, c - 1, band});
      queue_.push_back({r, c, d});
      const int side = normalDirection(d - 1);
      if (label(r + StepRow[side], c + StepColumn[side]) == band) d = (d + 6) % 8;
      if (r == startRow && c == startColumn) return;
    }
  }

  // Looks below the upper edges of the chains just traced for holes whose outlines are still
  // untraced; the chains traced here are read in turn.
  void innerChains(int band) {
    for (std::size_t i = 0; i < queue_.size(); ++i) {
      const Step step = queue_[i];
      if (step.direction == ChainStart || i == 0) continue;
      const int before = queue_[i - 1].direction;
      if (before < 4 || before > 7 || step.direction < 5 || step.direction > 7) continue;
      const int c = step.column;
      for (int r = step.row; r < rows_ - 1; ++r) {
        const int a = label(r, c) - band + 1;
        const int b = label(r + 1, c) - band + 1;
        const int e = label(r + 2, c) - band + 1;
        if (a < 0 || b < 0 || e < 0) continue;
        const int x = a + visits(r, c);
        const int y = b + visits(r + 1, c);
        const int z = e + visits(r + 2, c);
        if (x == 0 && (y == 1 || (y == 2 && z == 0))) {
          traceChain(r + 1, c, band);
          break;
        }
        if ((x == 0 && y > 2 && z == 0) || (x == 1 && y == 2 && z == 0)) break;
      }
    }
    queue_.clear();
  }

  int rows_;
  int columns_;
  std::vector<int> labels_;
  std::vector<int> visits_;
  std::vector<Step> queue_;
  std::vector<ContourRecord>& out_;
  int scanRow_ = 1;
  int scanColumn_ = 0;
};

}  // namespace

std::vector<ContourRecord> traceContours(std::span<const float> grid, int rows, int columns,
                                         std::span<const float> levels) {
  std::vector<ContourRecord> out;
  out.reserve(1000);
  const int stride = columns;
  rows = std::clamp(rows, 0, MaxSide);
  columns = std::clamp(columns, 0, MaxSide);
  // A grid shorter than it claims is traced in the rows it holds.
  if (stride > 0) rows = std::min<long long>(rows, static_cast<long long>(grid.size()) / stride);
  const int bands = static_cast<int>(levels.size()) - 1;
  if (rows > 0 && columns > 0 && bands > 0) {
    Tracer tracer(rows, columns, out);
    for (int b = 1; b <= bands; ++b) {
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
          const float v = grid[static_cast<std::size_t>(r) * stride + c];
          if (levels[b - 1] < v && v <= levels[b]) tracer.setLabel(r + 1, c + 1, b);
        }
      }
    }
    for (int b = 1; b <= bands; ++b) tracer.traceBand(b);
  }
  out.push_back({-1, -1, -1});
  return out;
}

}  // namespace quor
