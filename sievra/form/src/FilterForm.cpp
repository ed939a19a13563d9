/*
 * Keeps the filter as the texts the user typed and derives the rest from them in validateAndPlot,
 * which parses the texts, runs the design pipeline, lists the edits to mark and places the
 * markers. The option and selection handlers change their state first and then recompute, while
 * setText, swapBandFields and setDefaultParameters leave the recompute to the caller. A mouse move
 * goes through mouseMove to dragMarker, which turns the position back into a parameter text and
 * recomputes, so a drag takes the same path as typing. The axis, its grid and the markers outlive
 * a failed check, so dragging still works on the last good plot.
 */
#include "sievra/form/FilterForm.h"

#include <algorithm>
#include <cmath>

#include "platform/numbers.h"

namespace sievra {

using design::DesignStatus;
using design::ParameterField;

namespace {

// Frequencies shown to the user are omega / 6280, not omega / (2 pi 1000); the drags and the
// analysis file keep that too, so that a value read off the plot types back in unchanged.
constexpr double ReadoutDivisor = 6280.0;
// Limits in kHz for a band edge set by dragging; typed texts are not held to them here.
constexpr double FrequencyMin = 0.007;
constexpr double FrequencyMax = 1000.0;

// A design that was not made, or whose order is above the cap, still counts as passed, so the axis
// and markers can follow the new parameters.
bool checksPassed(DesignStatus status) {
  return status != DesignStatus::OutOfRange && status != DesignStatus::Conflict;
}

// Adding 0 turns -0 (a drag onto the 0 dB line) into 0, which is what the user expects to read.
std::string formatG3(double value) { return platform::formatNumber("%.3g", value + 0.0); }

}  // namespace

FilterForm::FilterForm() {
  setDefaultParameters();
  validateAndPlot();
}

std::string* FilterForm::textSlot(int editId) {
  switch (editId) {
    case CornerLowEdit:
      return &cornerLow_;
    case CornerHighEdit:
      return &cornerHigh_;
    case StopLowEdit:
      return &stopLow_;
    case StopHighEdit:
      return &stopHigh_;
    case AttenuationEdit:
      return &attenuation_;
    case GainEdit:
      return &gain_;
    case RippleEdit:
      return &ripple_;
    case ClockEdit:
      return &clock_;
  }
  return nullptr;
}

const std::string& FilterForm::text(int editId) const {
  // The result is a reference, so the empty text for unknown ids has to outlive the call. The
  // const_cast below only reaches the lookup shared with setText; nothing is changed through it.
  static const std::string none;
  const std::string* slot = const_cast<FilterForm*>(this)->textSlot(editId);
  return slot ? *slot : none;
}

// Does not recompute: the result and the marks belong to the old texts until validateAndPlot runs.
void FilterForm::setText(int editId, std::string text) {
  if (std::string* slot = textSlot(editId)) *slot = std::move(text);
}

void FilterForm::setDefaultParameters() {
  gain_ = "0.0";
  ripple_ = "3.0";
  stopLow_ = "2.0";
  stopHigh_ = "10.0";
  cornerLow_ = "1.0";
  cornerHigh_ = "20.0";
  clock_ = "1000.0";
  attenuation_ = "30.0";
  options_.amplitudeDb = true;
  amplitudeScaleDb_ = true;
  filterType_ = design::LowPass;
  // Has to agree with the texts above, where the corners 1.0 and 20.0 lie outside the stops 2.0
  // and 10.0. A wrong flag would make the next change of type swap, or fail to swap, the fields.
  bandLayout_ = false;
  approximation_ = design::Butterworth;
  smallSignal_ = false;
  // Without this, a move with the button still down would go on dragging the old marker in the new
  // filter.
  dragState_ = DragState::None;
  filePath_.clear();
  fileTitle_.clear();
}

// Calling it twice restores the texts. It leaves bandLayout_ alone, so the caller must update the
// flag. The default corner 1.0 and stop 2.0 become stop 1.0 and corner 2.0.
void FilterForm::swapBandFields() {
  std::swap(stopLow_, cornerLow_);
  std::swap(stopHigh_, cornerHigh_);
}

bool FilterForm::isFieldEnabled(int id) const {
  // A low pass uses the low fields, a high pass the high ones, and the band types both. Ids
  // outside the two groups count as enabled.
  bool low = filterType_ != design::HighPass;
  bool high = filterType_ != design::LowPass;
  switch (id) {
    case CornerLowEdit:
    case StopLowEdit:
    case CornerLowLabel:
    case StopLowLabel:
    case CornerLowUnit:
    case StopLowUnit:
      return low;
    case CornerHighEdit:
    case StopHighEdit:
    case CornerHighLabel:
    case StopHighLabel:
    case CornerHighUnit:
    case StopHighUnit:
      return high;
  }
  return true;
}

void FilterForm::selectFilterType(int filterType) {
  bool wantBandLayout = filterType == design::BandPass;
  // Texts are exchanged only on entering or leaving band-pass. Going from low-pass to band-stop
  // keeps them, and choosing band-pass again does not swap them back.
  if (bandLayout_ != wantBandLayout) {
    swapBandFields();
    bandLayout_ = wantBandLayout;
  }
  filterType_ = filterType;
  validateAndPlot();
}

void FilterForm::selectApproximation(int approximation) {
  approximation_ = approximation;
  validateAndPlot();
}

void FilterForm::setAmplitudeDb(bool checked) {
  options_.amplitudeDb = checked;
  // Unchecking leaves amplitudeScaleDb_ as it was, so with both amplitude boxes off the markers
  // and drags keep the last scale chosen.
  if (checked) {
    amplitudeScaleDb_ = true;
    options_.amplitudeVolts = false;
  }
  validateAndPlot();
}

void FilterForm::setAmplitudeVolts(bool checked) {
  options_.amplitudeVolts = checked;
  if (checked) {
    amplitudeScaleDb_ = false;
    options_.amplitudeDb = false;
  }
  validateAndPlot();
}

// A click on one phase unit clears the other and the delay, whether it checks or unchecks.
void FilterForm::setPhaseDegrees(bool checked) {
  options_.phaseDegrees = checked;
  options_.phaseRadians = false;
  options_.groupDelay = false;
  validateAndPlot();
}

void FilterForm::setPhaseRadians(bool checked) {
  options_.phaseRadians = checked;
  options_.phaseDegrees = false;
  options_.groupDelay = false;
  validateAndPlot();
}

void FilterForm::setGroupDelay(bool checked) {
  options_.groupDelay = checked;
  options_.phaseDegrees = false;
  options_.phaseRadians = false;
  validateAndPlot();
}

void FilterForm::setStep(bool checked) {
  options_.step = checked;
  validateAndPlot();
}

void FilterForm::setImpulse(bool checked) {
  options_.impulse = checked;
  validateAndPlot();
}

void FilterForm::setPoleZero(bool checked) {
  options_.poleZero = checked;
  validateAndPlot();
}

// The curves do not depend on it, but the CABs and the order of the modules do.
void FilterForm::setSmallSignal(bool checked) {
  smallSignal_ = checked;
  validateAndPlot();
}

int FilterForm::fieldId(ParameterField field) const {
  // A high pass is designed from its high texts, which sit in the design's low slots.
  bool swapped = filterType_ == design::HighPass;
  switch (field) {
    case ParameterField::Gain:
      return GainEdit;
    case ParameterField::Ripple:
      return RippleEdit;
    case ParameterField::Attenuation:
      return AttenuationEdit;
    // Undoes the exchange validateAndPlot makes for a high pass: a failed CornerLow there came
    // from the high corner's text, so that edit gets the mark.
    case ParameterField::CornerLow:
      return swapped ? CornerHighEdit : CornerLowEdit;
    case ParameterField::CornerHigh:
      return swapped ? CornerLowEdit : CornerHighEdit;
    case ParameterField::StopLow:
      return swapped ? StopHighEdit : StopLowEdit;
    case ParameterField::StopHigh:
      return swapped ? StopLowEdit : StopHighEdit;
    case ParameterField::Clock:
      return ClockEdit;
    case ParameterField::Type:
    case ParameterField::Approximation:
      break;
  }
  // No control has id 0, and mark ignores it.
  return 0;
}

// Keeps each id once, in the order of its first mark, because a band edge can be reported by the
// pipeline and marked again for the order cap.
void FilterForm::mark(int id) {
  if (id != 0 && !isMarked(id)) errorFieldList_.push_back(id);
}

void FilterForm::validateAndPlot() {
  ++recomputes_;
  using design::parseParameter;
  design::FilterRequirements r;
  r.filterType = filterType_;
  r.approximation = approximation_;
  r.rippleDb = parseParameter(ripple_);
  r.attenuationDb = parseParameter(attenuation_);
  r.gainDb = parseParameter(gain_);
  // The clock text is in kHz: "1000.0" becomes 1000000 Hz.
  r.clockHz = parseParameter(clock_) * 1000.0;
  r.smallSignal = smallSignal_;
  double cornerLow = parseParameter(cornerLow_);
  double cornerHigh = parseParameter(cornerHigh_);
  double stopLow = parseParameter(stopLow_);
  double stopHigh = parseParameter(stopHigh_);
  // Only the parsed numbers change places, not the texts. With the default texts a high pass is
  // designed with 20 as its low corner and 10 as its low stop.
  if (filterType_ == design::HighPass) {
    std::swap(cornerLow, cornerHigh);
    std::swap(stopLow, stopHigh);
  }
  r.cornerLow = cornerLow;
  r.cornerHigh = cornerHigh;
  r.stopLow = stopLow;
  r.stopHigh = stopHigh;

  result_ = design::runPipeline(r, plotArea_);

  errorFieldList_.clear();
  for (ParameterField field : result_.failedFields) mark(fieldId(field));
  if (result_.status == DesignStatus::OrderAboveCap) {
    // The band edges set the order: those are what the user has to change.
    if (filterType_ != design::HighPass) {
      mark(CornerLowEdit);
      mark(StopLowEdit);
    }
    if (filterType_ != design::LowPass) {
      mark(CornerHighEdit);
      mark(StopHighEdit);
    }
  }

  // Decade, grid and markers change together, since a drag finds its marker by position and its
  // frequency by grid index. The decade must be stored before computeMarkers, which dereferences
  // it.
  if (checksPassed(result_.status) && result_.topDecade && !result_.response.omega.empty()) {
    axisTopDecade_ = result_.topDecade;
    axisGrid_ = result_.response.omega;
    computeMarkers();
  }
}

void FilterForm::computeMarkers() {
  using design::parseParameter;
  const PlotArea& a = plotArea_;
  int d = *axisTopDecade_;
  // The texts are read unswapped here, so each marker belongs to the edit of the same name even
  // for a high pass. Edges the type does not use are placed too; dragMarker passes over them.
  markers_.stopLow = clampX(a, frequencyX(a, d, parseParameter(stopLow_)));
  markers_.cornerLow = clampX(a, frequencyX(a, d, parseParameter(cornerLow_)));
  markers_.stopHigh = clampX(a, frequencyX(a, d, parseParameter(stopHigh_)));
  markers_.cornerHigh = clampX(a, frequencyX(a, d, parseParameter(cornerHigh_)));
  double gain = parseParameter(gain_);
  double ripple = parseParameter(ripple_);
  double attenuation = parseParameter(attenuation_);
  // Ripple and attenuation are drops below the gain. Gain 0, ripple 3 and attenuation 30 give
  // lines at 0, -3 and -30 dB, or at about 1, 0.708 and 0.032 V/V.
  if (amplitudeScaleDb_) {
    markers_.gain = clampY(a, levelDbY(a, gain));
    markers_.ripple = clampY(a, levelDbY(a, gain - ripple));
    markers_.attenuation = clampY(a, levelDbY(a, gain - attenuation));
  } else {
    double g = std::pow(10.0, 0.05 * gain);
    markers_.gain = clampY(a, levelVoltsY(a, g));
    markers_.ripple = clampY(a, levelVoltsY(a, g * std::pow(10.0, -0.05 * ripple)));
    markers_.attenuation =
        clampY(a, levelVoltsY(a, g * std::fabs(std::pow(10.0, -0.05 * attenuation))));
  }
}

void FilterForm::newFilter() {
  setDefaultParameters();
  validateAndPlot();
}

void FilterForm::applyParameters(const FilterParameters& p) {
  ripple_ = p.ripple;
  stopLow_ = p.stopLow;
  stopHigh_ = p.stopHigh;
  cornerLow_ = p.cornerLow;
  cornerHigh_ = p.cornerHigh;
  gain_ = p.gain;
  attenuation_ = p.attenuation;
  // The clock cannot be edited: it stays what the form shows.
  approximation_ = p.approximation;
  filterType_ = p.filterType;
  options_ = p.options;
  smallSignal_ = p.smallSignal;
  // The file's texts are already arranged for its type, so the flag is set without swapping them.
  bandLayout_ = filterType_ == design::BandPass;
  // If a file has both amplitude options set, dB wins, because the volts option is cleared before
  // it is tested. With neither set the scale stays as it was.
  if (options_.amplitudeDb) {
    amplitudeScaleDb_ = true;
    options_.amplitudeVolts = false;
  }
  if (options_.amplitudeVolts) {
    amplitudeScaleDb_ = false;
    options_.amplitudeDb = false;
  }
  if (options_.phaseDegrees) options_.phaseRadians = false;
  dragState_ = DragState::None;
  validateAndPlot();
}

bool FilterForm::designValid() const {
  return result_.status == DesignStatus::Ok && result_.design && !result_.response.omega.empty();
}

bool FilterForm::isMarked(int id) const {
  return std::find(errorFieldList_.begin(), errorFieldList_.end(), id) != errorFieldList_.end();
}

std::string FilterForm::polesText(int approximation) const {
  // The texts remain readable when no design was made or the order is above the cap, although
  // designValid is false then. Bessel and higher numbers get an empty text.
  bool shown = result_.orders.valid &&
               (result_.status == DesignStatus::Ok || result_.status == DesignStatus::NotDesigned ||
                result_.status == DesignStatus::OrderAboveCap);
  if (!shown || approximation < 0 || approximation >= design::Bessel) return {};
  return result_.orders.polesTexts[static_cast<std::size_t>(approximation)];
}

std::string FilterForm::cabsText(int approximation) const {
  // Relies on polesText for the range check that makes the index below valid; an empty poles text
  // hides the CABs as well.
  if (polesText(approximation).empty()) return {};
  return result_.cabsTexts[static_cast<std::size_t>(approximation)];
}

double FilterForm::gridFrequency(int index) const {
  if (axisGrid_.empty()) return std::nan("");
  // The index is raised to 0 before the cast, since -1 as an unsigned number would be huge and
  // pick the last sample instead of the first.
  std::size_t i = std::min(static_cast<std::size_t>(std::max(index, 0)), axisGrid_.size() - 1);
  return axisGrid_[i] / ReadoutDivisor;
}

MouseOutcome FilterForm::mouseMove(double x, double y, bool insideHost, bool leftButton) {
  MouseOutcome outcome;
  const PlotArea& a = plotArea_;
  bool inside = insideHost && std::isfinite(x) && std::isfinite(y) && x >= a.left && x <= a.right &&
                y >= a.top && y <= a.bottom;
  // Leaving the plot changes neither the sample index nor the drag, so a drag goes on when the
  // pointer returns with the button down.
  if (!inside) return outcome;
  outcome.pointer = PointerShape::Cross;
  int last = std::max(static_cast<int>(axisGrid_.size()) - 1, 0);
  // Four samples lie in one world unit: 2.5 units right of the left edge gives sample 10. This
  // must precede dragMarker, which reads the dragged frequency at this index.
  sampleIndex_ = std::clamp(static_cast<int>((x - a.left) * 4.0), 0, last);
  outcome.changed = dragMarker(x, y, leftButton, outcome.pointer);
  // Asked after the drag, which may have replaced the result. On sample 0 the arrow overrides even
  // a resize pointer and there is no read-out.
  if (designValid()) {
    if (sampleIndex_ == 0) {
      outcome.pointer = PointerShape::Arrow;
    } else {
      outcome.message = readout(sampleIndex_);
    }
  }
  return outcome;
}

bool FilterForm::dragMarker(double x, double y, bool leftButton, PointerShape& pointer) {
  if (!leftButton) dragState_ = DragState::None;
  // The window is off centre: a marker at 20 is hit between 18.5 and 20.5.
  auto frequencyHit = [&](double marker) { return std::fabs(x - marker + 0.5) < 1.0; };
  auto levelHit = [&](double marker) { return std::fabs(y - marker) < 1.5; };

  // A drag in progress keeps its marker even when the pointer crosses another. Otherwise the first
  // hit wins: low edges before high ones, corners before stops, then attenuation, gain and ripple.
  DragState hit = dragState_;
  if (hit == DragState::None && filterType_ != design::HighPass) {
    if (frequencyHit(markers_.cornerLow))
      hit = DragState::CornerLow;
    else if (frequencyHit(markers_.stopLow))
      hit = DragState::StopLow;
  }
  if (hit == DragState::None && filterType_ != design::LowPass) {
    if (frequencyHit(markers_.cornerHigh))
      hit = DragState::CornerHigh;
    else if (frequencyHit(markers_.stopHigh))
      hit = DragState::StopHigh;
  }
  if (hit == DragState::None) {
    if (levelHit(markers_.attenuation))
      hit = DragState::Attenuation;
    else if (levelHit(markers_.gain))
      hit = DragState::Gain;
    else if (levelHit(markers_.ripple))
      hit = DragState::Ripple;
  }
  if (hit == DragState::None) return false;

  bool vertical = hit == DragState::CornerLow || hit == DragState::CornerHigh ||
                  hit == DragState::StopLow || hit == DragState::StopHigh;
  pointer = vertical ? PointerShape::SizeHorizontal : PointerShape::SizeVertical;
  // With the button up, a hit only changes the pointer's shape.
  if (!leftButton) return false;

  double value = 0.0;
  int editId = 0;
  if (vertical) {
    value = std::clamp(gridFrequency(sampleIndex_), FrequencyMin, FrequencyMax);
    editId = hit == DragState::CornerLow    ? CornerLowEdit
             : hit == DragState::StopLow    ? StopLowEdit
             : hit == DragState::CornerHigh ? CornerHighEdit
                                            : StopHighEdit;
  } else {
    // Levels are read on a plot running from 2 to 90 in eleven rows of 8 units, which has to match
    // plotArea_. In dB, y = 10 is the 0 dB line, and y = 34 gives an attenuation of (32 - 8) * 10
    // / 8 = 30 at gain 0.
    const double yBelowTop = y - 2.0;
    const double step = (90.0 - 2.0) / 11;
    if (amplitudeScaleDb_) {
      double g0 = design::parseParameter(gain_);
      if (hit == DragState::Gain)
        value = (yBelowTop - step) * -10.0 / step;
      else
        value = (yBelowTop - step) * 10.0 / step + g0;
    } else {
      // The V/V levels are read relative to 1 V/V, whatever the gain.
      double level = 20.0 * std::log10(((90.0 - yBelowTop - 2.0) / step) * 0.1);
      // Attenuation and ripple are positive drops, hence the sign. At y = 50 the level is 0.5 V/V
      // or -6.02 dB, which makes an attenuation of 6.02.
      value = hit == DragState::Gain ? level : -level;
    }
    // Below the zero line the logarithm gives NaN. Each fallback is the limit that lies lowest on
    // the plot: the smallest gain, the largest attenuation or ripple.
    switch (hit) {
      case DragState::Attenuation:
        value = std::isnan(value) ? 80.0 : std::clamp(value, 5.0, 80.0);
        editId = AttenuationEdit;
        break;
      case DragState::Gain:
        value = std::isnan(value) ? -10.0 : std::clamp(value, -10.0, 10.0);
        editId = GainEdit;
        break;
      default:
        value = std::isnan(value) ? 9.99 : std::clamp(value, 0.011, 9.99);
        editId = RippleEdit;
        break;
    }
  }
  // Stored before the early returns, so the next move holds the same marker even if this one
  // changed no text.
  dragState_ = hit;
  // With no grid yet, gridFrequency returns NaN, which passes through the clamp because both
  // comparisons fail.
  if (std::isnan(value)) return false;
  std::string text = formatG3(value);
  // Compares the rounded texts, so small moves cost no recompute: 6.021 and 6.024 both read
  // "6.02".
  if (text == this->text(editId)) return false;
  setText(editId, std::move(text));
  validateAndPlot();
  return true;
}

std::string FilterForm::readout(int index) const {
  if (!designValid() || index < 0 ||
      static_cast<std::size_t>(index) >= result_.response.omega.size())
    return {};
  const design::ResponseArrays& r = result_.response;
  std::size_t i = static_cast<std::size_t>(index);
  // An omega of 6280 reads as 1.000. The delay is shown with its sign reversed, so a stored -0.25
  // reads 0.250.
  return platform::formatNumber("Frequency = %6.3f Khz", r.omega[i] / ReadoutDivisor) +
         platform::formatNumber("   Amplitude = %6.3f dB", r.amplitudeDb[i]) +
         platform::formatNumber("  %6.3f V/V", r.amplitude[i]) +
         platform::formatNumber("  Phase = %6.3f Deg", r.phase[i]) +
         platform::formatNumber("  Group Delay = %6.3f mSec", -r.groupDelay[i]);
}

// Only records the names; reading or writing the file is up to the caller.
void FilterForm::setFile(std::string path, std::string title) {
  filePath_ = std::move(path);
  fileTitle_ = std::move(title);
}

}  // namespace sievra
