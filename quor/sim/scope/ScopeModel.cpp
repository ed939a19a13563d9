/*
 * Stores the recorded samples and works out what a display needs from them: pixel scales, a time
 * axis, polylines and read-outs. A new display size, volts index, position or time index reaches
 * the traces only through recomputeChannel() or recomputeScales() and recomputeTimeAxis(), and a
 * longer record widens the scroll range the same way; setScrollPosition() applies itself at once.
 * tracePoints() and the read-outs then use the scale, origin and times left in the traces.
 */
#include "quor/sim/scope/ScopeModel.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/messages.h"
#include "platform/numbers.h"

namespace quor::scope {

const std::array<ScopeTableEntry, 11> kVoltsPerDivision{{
    {"  1 mV", 0.001},
    {"  2 mV", 0.002},
    {"  5 mV", 0.005},
    {" 10 mV", 0.01},
    {" 20 mV", 0.02},
    {" 50 mV", 0.05},
    {"100 mV", 0.1},
    {"200 mV", 0.2},
    {"0.5 V ", 0.5},
    {"1.0 V ", 1.0},
    {"2.0 V ", 2.0},
}};

const std::array<ScopeTableEntry, 20> kTimePerDivision{{
    {"0.5 us", 0.0005}, {"  1 us", 0.001}, {"  2 us", 0.002}, {"  5 us", 0.005}, {" 10 us", 0.01},
    {" 20 us", 0.02},   {" 50 us", 0.05},  {"100 us", 0.1},   {"200 us", 0.2},   {"0.5 ms", 0.5},
    {"1.0 ms", 1.0},    {"2.0 ms", 2.0},   {"5.0 ms", 5.0},   {" 10 ms", 10.0},  {" 20 ms", 20.0},
    {" 50 ms", 50.0},   {"100 ms", 100.0}, {"200 ms", 200.0}, {"0.5 s ", 500.0}, {"1.0 s ", 1000.0},
}};

ScopeRgb scopeChannelColour(int channel) {
  switch (channel) {
    case 1:
      return {255, 0, 255};
    case 2:
      return {51, 255, 51};
    case 3:
      return {102, 255, 255};
    case 4:
      return {255, 255, 51};
    default:
      return {};
  }
}

// 0.25 reads as 250.000 us and 750 as 0.750 s.
std::string formatScopeTime(double ms) {
  if (ms < 0.5) return platform::formatNumber("%8.3f us", ms * 1000.0);
  if (ms < 500.0) return platform::formatNumber("%8.3f ms", ms);
  return platform::formatNumber("%8.3f s", ms * 0.001);
}

std::string formatScopeVolts(double volts) {
  // The magnitude picks the unit, so -0.2 reads as -200.00 mV.
  if (std::fabs(volts) < 0.5) return platform::formatNumber("%7.2f mV", volts * 1000.0);
  return platform::formatNumber("%7.2f  V", volts);
}

int timePerDivisionMaximum(double recordEndMs) {
  // Ten divisions fill the width, so a 3 ms record needs 0.3 ms each and gets index 9, the 0.5 ms
  // entry.
  const double tenth = recordEndMs * 0.1;
  if (tenth <= 0.0005) return 0;
  for (int i = 1; i <= kTimeIndexMax; ++i)
    if (!(kTimePerDivision[i].value < tenth)) return i;
  return kTimeIndexMax;
}

ScopeModel::ScopeModel() {
  // The size comes first: the scales need the vertical division, and the time axis divides by the
  // horizontal one, which is 0 until then.
  setDisplaySize(401, 321);
  recomputeScales();
  recomputeTimeAxis();
}

void ScopeModel::setDisplaySize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  // 401 x 321 pixels give divisions of 40 x 40; the minimum of 1 keeps tiny displays from a
  // division by zero later.
  horizontalDivision_ = std::max(static_cast<int>(width_ * 0.1), 1);
  verticalDivision_ = std::max(static_cast<int>(height_ * 0.125), 1);
  centreY_ = height_ * 0.5;
}

int ScopeModel::addScopeSample(int channel, double value) {
  if (channel < 0 || channel >= kScopeChannels) return 0;
  try {
    // A push_back that throws leaves the earlier samples intact.
    traces_[channel].samples.push_back(static_cast<float>(value));
  } catch (const std::bad_alloc&) {
    if (!outOfMemoryShown_) {
      outOfMemoryShown_ = true;
      platform::showMessage(platform::MessageOwner::none(), "Oscilloscope", "Out of memory!\n");
    }
  }
  return 1;
}

void ScopeModel::clearTraces() {
  for (int c = 1; c < kScopeChannels; ++c) clearChannel(c);
  outOfMemoryShown_ = false;
}

void ScopeModel::clearChannel(int channel) {
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  std::vector<float>().swap(traces_.at(channel).samples);
}

void ScopeModel::setSampleStep(double ms) {
  for (int c = 1; c < kScopeChannels; ++c) traces_[c].sampleStep = ms;
}

std::string ScopeModel::voltsLabel(int c) const {
  const ScopeChannelState& state = channels_.at(c);
  return state.pressed ? kVoltsPerDivision.at(state.voltsIndex).label : "";
}

void ScopeModel::recomputeChannel(int c) {
  ScopeChannelState& state = channels_.at(c);
  state.voltsIndex = std::clamp(state.voltsIndex, 0, kVoltsIndexMax);
  state.position = std::clamp(state.position, -kPositionLimit, kPositionLimit);
  CScopeTrace& trace = traces_.at(c);
  trace.scale = verticalDivision_ / kVoltsPerDivision[state.voltsIndex].value;
  trace.origin = centreY_ - state.position * positionUnit();
}

void ScopeModel::recomputeScales() {
  for (int c = 0; c < kScopeChannels; ++c) recomputeChannel(c);
}

double ScopeModel::recordEnd() const {
  const CScopeTrace* longest = &traces_[0];
  // Length is judged by sample count; 6000 samples at 0.0005 ms end at 3 ms.
  for (const CScopeTrace& t : traces_)
    if (t.samples.size() > longest->samples.size()) longest = &t;
  return static_cast<double>(longest->samples.size()) * longest->sampleStep;
}

void ScopeModel::setTimeIndex(int index) {
  // The range is applied by the next axis computation, which may see a new record.
  timeIndex_ = std::clamp(index, 0, kTimeIndexMax);
}

void ScopeModel::recomputeTimeAxis() {
  const double end = recordEnd();
  if (end != lastRecordEnd_ || timeIndex_ != lastTimeIndex_) {
    timeIndexMaximum_ = timePerDivisionMaximum(end);
    // A shrinking range takes the index with it, as a spin box would. An empty record (a new
    // window, the start of a run) keeps the chosen index for the next record.
    if (end > 0.0) timeIndex_ = std::clamp(timeIndex_, 0, timeIndexMaximum_);
    const double tpd = kTimePerDivision[timeIndex_].value;
    // Leaves at least one division of data in view: 3 ms at 0.5 ms per division scrolls to 5 at
    // most, a start of 2.5 ms.
    scrollMaximum_ = end > 0.0 ? std::max(static_cast<int>(end / tpd - 1.0), 0) : 0;
    lastRecordEnd_ = end;
    lastTimeIndex_ = timeIndex_;
  }
  const double tpd = kTimePerDivision[timeIndex_].value;
  const double tpp = tpd / horizontalDivision_;
  // Cuts the start down to a whole division: 1.3 ms at 0.5 ms per division becomes position 2, so
  // 1.0 ms.
  scrollPosition_ = std::clamp(static_cast<int>(startTime_ / tpd), 0, scrollMaximum_);
  startTime_ = scrollPosition_ * tpd;
  for (CScopeTrace& t : traces_) {
    t.timePerPixel = tpp;
    t.startTime = startTime_;
  }
}

void ScopeModel::setScrollPosition(int position) {
  scrollPosition_ = std::clamp(position, 0, scrollMaximum_);
  startTime_ = scrollPosition_ * kTimePerDivision[timeIndex_].value;
  for (CScopeTrace& t : traces_) t.startTime = startTime_;
}

std::string ScopeModel::startText() const { return formatScopeTime(startTime_); }

std::string ScopeModel::endText() const {
  return formatScopeTime(startTime_ + 10.0 * kTimePerDivision[timeIndex_].value);
}

long ScopeModel::sampleIndexAt(const CScopeTrace& t, int column) const {
  const double s = std::trunc((column * t.timePerPixel + t.startTime) / t.sampleStep);
  // Written with a negation so that NaN also gives -1.
  if (!(s >= 0.0) || s >= static_cast<double>(t.samples.size())) return -1;
  return static_cast<long>(s);
}

std::vector<ScopePoint> ScopeModel::tracePoints(int c) const {
  const CScopeTrace& t = traces_.at(c);
  std::vector<ScopePoint> points;
  // An empty channel stops here too, since the ratio can't be below 0.
  if (!(t.timePerPixel / t.sampleStep < static_cast<double>(t.samples.size()))) return points;
  points.reserve(width_);
  for (int i = 0; i < width_; ++i) {
    const long s = sampleIndexAt(t, i);
    // Time grows with the column, so no later column has data either.
    if (s < 0) break;
    double v = t.samples[s];
    // NaN would pass through the clamp, and its conversion to int is undefined.
    if (std::isnan(v)) v = 0.0;
    // Clamped in double first: huge samples would not fit an int.
    const double y =
        std::clamp(t.origin - v * t.scale, -static_cast<double>(height_), 2.0 * height_);
    points.push_back({i, static_cast<int>(y)});
  }
  return points;
}

std::string ScopeModel::timeReadout() const {
  if (!cursor || cursorColumn < 0) return "";
  // Trace 1 stands for them all, as recomputeTimeAxis() gives each the same time per pixel.
  return formatScopeTime(cursorColumn * traces_[1].timePerPixel + startTime_);
}

std::string ScopeModel::channelReadout(int c) const {
  if (!cursor || cursorColumn < 0 || !channels_.at(c).pressed) return "";
  const CScopeTrace& t = traces_[c];
  const long s = sampleIndexAt(t, cursorColumn);
  if (s < 0) return "";
  return formatScopeVolts(t.samples[s]);
}

}  // namespace quor::scope
