/*
 * Holds the rules for editing a signal generator and computes its output voltage. signalValueAt
 * converts seconds to milliseconds and picks the waveform by kind. Sawtooth, sine, square and
 * triangle are computed from the time alone, while the impulse and the arbitrary wave remember
 * where the last call left off, so they expect times that rise and start over when time goes back.
 * browse supplies the arbitrary wave's samples through setWaveData.
 */
#include "quor/sim/SignalGenerator.h"

#include <cmath>
#include <utility>

#include "platform/fileDialogs.h"

namespace quor {

SignalGenerator::Fields SignalGenerator::fieldsFor(int kind) {
  switch (kind) {
    case Arbitrary:
      return {.dataFile = true};
    case Impulse:
      return {.amplitude = true, .impulseTime = true};
    case Sawtooth:
    case Sine:
    case Triangle:
      return {.amplitude = true, .frequencyOffset = true, .phase = true};
    case Square:
      return {.amplitude = true, .frequencyOffset = true, .dutyCycle = true, .phase = true};
    default:
      return {};
  }
}

// Bounds are inclusive: an amplitude of 2.5 is taken and 3 is refused.
FieldRule SignalGenerator::ruleOf(Field field) {
  switch (field) {
    case Field::Amplitude:
      return {FieldRange{-2.5, 2.5}, "Amplitude"};
    case Field::Offset:
      return {FieldRange{-2.5, 2.5}, "Offset"};
    case Field::DutyCycle:
      return {FieldRange{0.0, 100.0}, "Duty Cycle"};
    case Field::Frequency:
      return {FieldRange{0.001, 100000.0}, "Frequency"};
    case Field::ImpulseTime:
      return {FieldRange{0.0, 10000.0}, "Impulse Time"};
    case Field::Phase:
      return {std::nullopt, "Phase"};
  }
  return {FieldRange{0.0, 0.0}, ""};
}

// Gives a reference because leaveField stores the accepted number through it.
double& SignalGenerator::valueOf(Field field) {
  switch (field) {
    case Field::Amplitude:
      return amplitude;
    case Field::DutyCycle:
      return dutyCycle;
    case Field::Frequency:
      return frequency;
    case Field::ImpulseTime:
      return impulseTime;
    case Field::Offset:
      return offset;
    case Field::Phase:
      return phase;
  }
  return amplitude;
}

void SignalGenerator::init() {
  if (kind == None) kind = Sine;
}

void SignalGenerator::pressKind(int button) { kind = kind == button ? None : button; }

bool SignalGenerator::doneEnabled() const {
  if (kind == None) return false;
  return kind != Arbitrary || !dataFileName.empty();
}

bool SignalGenerator::cancel(platform::MessageOwner owner) {
  const int answer = platform::showMessage(
      owner, "Warning",
      "Signal generator will not be created!\n\nAre you sure you want to abort the\nsignal "
      "generator control?",
      platform::MessageIcon::Warning, platform::MessageButtons::YesNo);
  if (answer != platform::AnswerYes) return false;
  kind = None;
  return true;
}

bool SignalGenerator::browse(platform::MessageOwner owner) {
  // The old samples go before the dialog opens, so cancelling it does not bring them back.
  setWaveData({});
  for (;;) {
    const auto path = platform::getOpenName("Halvex Waveform Files (*.amw);;Wave Files (*.wav)", "",
                                            dataFileName);
    if (!path) {
      dataFileName.clear();
      setWaveData({});
      return false;
    }
    // Stored before loading, so after a failed load the next dialog is given the path just tried.
    dataFileName = *path;
    std::vector<WaveSample> samples;
    if (loadWaveData(dataFileName, samples, owner)) {
      setWaveData(std::move(samples));
      return true;
    }
  }
}

void SignalGenerator::setWaveData(std::vector<WaveSample> samples) {
  waveData_ = std::move(samples);
  // Makes the next arbitraryValueAt load its segment from the new samples instead of using the
  // cached one.
  waveStarted_ = false;
}

// With f = 1 and a 50 percent duty cycle, p = 3.25 enters at boundary 2.5, then walks to 3 and
// 3.5. The boundary reached ends a high part, so the result is 1.
double squareWaveSign(double p, double f, double dutyCycle) {
  // Boundary n ends the n-th half of the walk: odd ones end a period, even ones its high part.
  const double periods = std::floor(p * f);
  double n = 1;
  double b = dutyCycle / (f * 100);
  bool first = true;
  if (periods >= 2) {
    const double m = periods - 1;
    n = 2 * m;
    b = n / (2 * f) + dutyCycle / (100 * f);
    n += 1;
    first = false;
  }
  // The tolerance keeps a time that rounding puts just past a boundary in the part that ends
  // there.
  while (first ? p > b : p > b + 1e-10) {
    first = false;
    b = std::fmod(n, 2) != 0 ? (n + 1) / (2 * f) : n / (2 * f) + dutyCycle / (100 * f);
    n += 1;
  }
  return std::fmod(n - 1, 2) == 0 ? 1.0 : -1.0;
}

double triangleWaveValue(double p, double f, double amplitude) {
  // Segment k ends at (2k + 1) / (4f), where the wave peaks. Starting two below the estimate keeps
  // rounding from skipping the right one. For p = 10.3 and f = 1 the walk goes from 18 to 21 and
  // gives 0.8 times the amplitude.
  double k = std::floor((4 * f * p - 1) / 2) - 2;
  if (!(k > 0)) k = 0;
  while (p > (2 * k + 1) / (4 * f)) k += 1;
  const double sign = std::fmod(k, 2) == 0 ? 1.0 : -1.0;
  return sign * (4 * amplitude * f * p - 2 * k * amplitude);
}

double SignalGenerator::signalValueAt(double t) {
  const double tMs = 1000 * t;
  const double f = frequency;
  // Adding 360 after fmod keeps the shift positive: a phase of -90 becomes 270 degrees, or 0.75 of
  // a period. The walks need a p that does not start below zero.
  const double p = (std::fmod(phase, 360) + 360) * 0.002777777777777778 / f + tMs;
  const bool periodic = kind == Sawtooth || kind == Square || kind == Triangle;
  // A frequency the dialog would refuse, or a time past any run, gives no walk without end.
  if (periodic && (!(f > 0) || !std::isfinite(p))) return 0.0;
  switch (kind) {
    case Arbitrary:
      return arbitraryValueAt(tMs);
    case Impulse:
      return impulseValueAt(tMs);
    case Sawtooth: {
      const double x = p * f;
      // The small addend moves an x just short of a whole number into the next period, so the ramp
      // restarts at the top instead of giving the bottom value.
      const double i = std::trunc(x + 1e-10);
      return ((2 * i + 1) - 2 * x) * amplitude + offset;
    }
    case Sine:
      return amplitude * std::sin(tMs * f * 6.283185307 + phase * 0.017453292519444445) + offset;
    case Square:
      return squareWaveSign(p, f, dutyCycle) * amplitude + offset;
    case Triangle:
      return triangleWaveValue(p, f, amplitude) + offset;
    default:
      return 0.0;
  }
}

// Gives the amplitude on the call that reaches or steps over impulseTime. With impulseTime at 1
// ms, calls at 0.8, 1.2 and 1.6 give 0, the amplitude and 0. Each call moves previousTime_, so an
// extra call in between can use up the pulse.
double SignalGenerator::impulseValueAt(double tMs) {
  if (previousTime_ > tMs) previousTime_ = tMs;
  const double value =
      tMs == impulseTime || (previousTime_ < impulseTime && impulseTime < tMs) ? amplitude : 0.0;
  previousTime_ = tMs;
  return value;
}

double SignalGenerator::arbitraryValueAt(double tMs) {
  if (waveData_.empty()) return 0.0;
  if (waveData_.size() == 1) return waveData_.front().voltage;
  // Going back before the current segment reloads the first one, since the loop below only moves
  // forward.
  if (!waveStarted_ || tMs < ta_) {
    end_ = waveData_.back().time;
    ta_ = waveData_[0].time;
    ya_ = waveData_[0].voltage;
    tb_ = waveData_[1].time;
    yb_ = waveData_[1].voltage;
    next_ = 2;
    waveStarted_ = true;
  }
  double t = tMs;
  if (t < 0) t = 0;
  if (t > end_) t = end_;
  // The sample times are floats, so the time is compared with them at the same precision.
  const float tf = static_cast<float>(t);
  while (tb_ < tf && next_ < waveData_.size()) {
    ta_ = tb_;
    ya_ = yb_;
    tb_ = waveData_[next_].time;
    yb_ = waveData_[next_].voltage;
    ++next_;
  }
  // Times that became equal as floats leave no line: the later sample holds.
  if (ta_ == tb_) return yb_;
  // The line through both samples, worked out in double: from (0, 1) to (2, 3), t = 0.5 gives (0 -
  // 1 - 2) / -2 = 1.5.
  const double ta = ta_, ya = ya_, tb = tb_, yb = yb_;
  return (yb * ta + (ya - yb) * t - ya * tb) / (ta - tb);
}

}  // namespace quor
