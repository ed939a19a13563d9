#pragma once
// The oscilloscope's data and rules, free of any toolkit: four recorded channels, their vertical
// scaling, the shared time axis with its scroll range, the polyline of each trace and the cursor
// read-outs. The window only shows what this computes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quor::scope {

struct ScopeRgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const ScopeRgb&) const = default;
};

struct ScopePoint {
  int x = 0, y = 0;
  bool operator==(const ScopePoint&) const = default;
};

// One recorded channel; times in ms, origin in pixels, scale in pixels per volt.
struct CScopeTrace {
  std::vector<float> samples;
  double sampleStep = 0.0005;
  double timePerPixel = 0.0005;
  double startTime = 0.0;
  double origin = 0.0;
  double scale = 0.0;
};

// What the user sets per channel.
struct ScopeChannelState {
  int voltsIndex = 9;
  int position = 0;
  bool pressed = false;
  bool enabled = false;
};

struct ScopeTableEntry {
  const char* label;
  double value;  // volts or ms
};

inline constexpr int kScopeChannels = 5;  // index 0 is never written by probes
inline constexpr int kVoltsIndexMax = 10;
inline constexpr int kTimeIndexMax = 19;
inline constexpr int kPositionLimit = 14;

extern const std::array<ScopeTableEntry, 11> kVoltsPerDivision;
extern const std::array<ScopeTableEntry, 20> kTimePerDivision;

// Trace colours of CH1-CH4 (index 1-4), the grid and the cursor.
ScopeRgb scopeChannelColour(int channel);
inline constexpr ScopeRgb kScopeGridColour{102, 102, 102};
inline constexpr ScopeRgb kScopeCursorColour{255, 0, 0};
inline constexpr int kScopeTracePenWidth = 2;
inline constexpr int kScopeGridPenWidth = 1;
inline constexpr int kScopeCursorPenWidth = 2;

// Locale-free read-out texts: a time in ms and a voltage in volts.
std::string formatScopeTime(double ms);
std::string formatScopeVolts(double volts);

// The largest time-per-division index that still lets the whole record be chosen: the first
// index from 1 whose entry is not below a tenth of the record, 0 for tiny records and 19 for
// records beyond the table.
int timePerDivisionMaximum(double recordEndMs);

class ScopeModel {
 public:
  ScopeModel();

  // The display's pixel size; the 10 x 8 grid follows it.
  void setDisplaySize(int width, int height);
  int displayWidth() const { return width_; }
  int displayHeight() const { return height_; }
  int horizontalDivision() const { return horizontalDivision_; }
  int verticalDivision() const { return verticalDivision_; }

  // Appends a sample; 0 for a channel outside 0-4, else 1. When memory runs out the sample is
  // dropped and "Out of memory!\n" is shown once until the traces are cleared.
  int addScopeSample(int channel, double value);
  void clearTraces();  // channels 1-4
  void clearChannel(int channel);
  void setSampleStep(double ms);  // channels 1-4
  const CScopeTrace& trace(int channel) const { return traces_.at(channel); }

  ScopeChannelState& channel(int channel) { return channels_.at(channel); }
  const ScopeChannelState& channel(int channel) const { return channels_.at(channel); }
  std::string voltsLabel(int channel) const;  // empty while released
  double positionUnit() const { return verticalDivision_ * 0.2857142857142857; }

  // Recomputes one channel's scale and origin, or all of them.
  void recomputeChannel(int channel);
  void recomputeScales();

  // The time axis: time per pixel, the scroll and time-per-division ranges (when the record or
  // the index changed), then the start time snapped to whole divisions.
  void recomputeTimeAxis();
  int timeIndex() const { return timeIndex_; }
  void setTimeIndex(int index);
  int timeIndexMaximum() const { return timeIndexMaximum_; }
  int scrollMaximum() const { return scrollMaximum_; }
  int scrollPosition() const { return scrollPosition_; }
  // Clamps into the scroll range and moves the start time.
  void setScrollPosition(int position);
  double recordEnd() const;
  std::string startText() const;
  std::string endText() const;

  // The polyline of a channel: one point per column with data, none when a pixel spans more
  // than the whole record.
  std::vector<ScopePoint> tracePoints(int channel) const;

  bool grid = true;
  bool cursor = false;
  int cursorColumn = -1;
  std::string timeReadout() const;
  std::string channelReadout(int channel) const;

 private:
  // The sample shown at a display column, or -1 beyond the data.
  long sampleIndexAt(const CScopeTrace& trace, int column) const;

  std::array<CScopeTrace, kScopeChannels> traces_;
  std::array<ScopeChannelState, kScopeChannels> channels_;
  int width_ = 0, height_ = 0;
  int horizontalDivision_ = 0, verticalDivision_ = 0;
  double centreY_ = 0.0;
  int timeIndex_ = 3;
  int timeIndexMaximum_ = kTimeIndexMax;
  int scrollMaximum_ = 0;
  int scrollPosition_ = 0;
  double startTime_ = 0.0;
  double lastRecordEnd_ = -1.0;
  int lastTimeIndex_ = -1;
  bool outOfMemoryShown_ = false;
};

}  // namespace quor::scope
