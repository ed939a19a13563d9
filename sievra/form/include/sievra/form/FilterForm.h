#pragma once
// Everything the filter designer's form holds and every rule it follows, without its widgets:
// the parameter texts and options as the user set them, the result of the last recompute, the
// edits marked invalid, the plot markers the user can drag and the mouse read-out. The program's
// view writes this state into its controls after every change.

#include <optional>
#include <string>
#include <vector>

#include "sievra/design/designPipeline.h"
#include "sievra/form/controlIds.h"
#include "sievra/form/plotGeometry.h"

namespace sievra {

struct PlotOptions {
  bool amplitudeDb = true;
  bool amplitudeVolts = false;
  bool groupDelay = false;
  bool impulse = false;
  bool phaseDegrees = false;
  bool phaseRadians = false;
  bool poleZero = false;
  bool step = false;
  bool operator==(const PlotOptions&) const = default;
};

// World positions of the template's edges and levels, for dragging.
struct PlotMarkers {
  double cornerLow = 0.0;  // x
  double stopLow = 0.0;
  double cornerHigh = 0.0;
  double stopHigh = 0.0;
  double gain = 0.0;  // y
  double ripple = 0.0;
  double attenuation = 0.0;
};

enum class DragState : int {
  None = 0,
  Ripple = 1,
  Gain = 2,
  Attenuation = 3,
  CornerLow = 4,
  CornerHigh = 5,
  StopLow = 6,
  StopHigh = 7
};

enum class PointerShape { Arrow, Cross, SizeHorizontal, SizeVertical };

struct MouseOutcome {
  PointerShape pointer = PointerShape::Arrow;
  std::string message;   // for the status bar's message pane
  bool changed = false;  // a drag changed a parameter and the form recomputed
};

// What a parameter file holds, as the form takes it over.
struct FilterParameters {
  std::string ripple, stopLow, stopHigh, cornerLow, cornerHigh, gain, attenuation;
  int approximation = design::Butterworth;
  int filterType = design::LowPass;
  PlotOptions options;
  bool smallSignal = false;
};

class FilterForm {
 public:
  // The defaults, recomputed once.
  FilterForm();

  // The texts of the parameter edits, as typed; other ids read "" and take nothing.
  const std::string& text(int editId) const;
  void setText(int editId, std::string text);

  int filterType() const { return filterType_; }
  int approximation() const { return approximation_; }
  const PlotOptions& options() const { return options_; }
  bool smallSignal() const { return smallSignal_; }
  bool amplitudeScaleDb() const { return amplitudeScaleDb_; }
  bool bandLayout() const { return bandLayout_; }
  const PlotArea& plotArea() const { return plotArea_; }

  // Defaults of a new filter; plot options other than amplitude dB stay as they are.
  void setDefaultParameters();
  // Exchanges the stop and corner texts of each band edge: the band-pass arrangement puts the
  // corners inside the stops.
  void swapBandFields();
  // Which edits, labels and units the filter type uses.
  bool isFieldEnabled(int id) const;

  // The handlers of the type and approximation radios and the option boxes; each recomputes once.
  void selectFilterType(int filterType);
  void selectApproximation(int approximation);
  void setAmplitudeDb(bool checked);
  void setAmplitudeVolts(bool checked);
  void setPhaseDegrees(bool checked);
  void setPhaseRadians(bool checked);
  void setGroupDelay(bool checked);
  void setStep(bool checked);
  void setImpulse(bool checked);
  void setPoleZero(bool checked);
  void setSmallSignal(bool checked);

  // One recompute: checks, design, response, marks and status, all from the texts and options.
  void validateAndPlot();
  int recomputeCount() const { return recomputes_; }

  // New: the defaults, recomputed, no file.
  void newFilter();
  // Takes over a parameter file's contents and recomputes.
  void applyParameters(const FilterParameters& parameters);

  // The last recompute.
  const design::PipelineResult& result() const { return result_; }
  // The checks passed and the chosen approximation was designed.
  bool designValid() const;
  const std::vector<int>& errorFieldList() const { return errorFieldList_; }
  bool isMarked(int id) const;
  const std::string& statusLine() const { return result_.statusLine; }
  // Poles and CABs of an approximation (0 to 4), as the form shows them.
  std::string polesText(int approximation) const;
  std::string cabsText(int approximation) const;
  bool ipmodulesEnabled() const { return designValid(); }

  // The span of the axes and the markers: those of the last parameters that passed the checks.
  std::optional<int> axisTopDecade() const { return axisTopDecade_; }
  const PlotMarkers& markers() const { return markers_; }

  // A mouse move over the plot at a world point; insideHost tells whether the device point lies
  // on the plot's host at all.
  MouseOutcome mouseMove(double x, double y, bool insideHost, bool leftButton);
  // Picks a marker under (x, y), or keeps the one being dragged, and with the button down moves
  // it there. Returns whether a parameter text changed (the form then recomputed).
  bool dragMarker(double x, double y, bool leftButton, PointerShape& pointer);
  DragState dragState() const { return dragState_; }
  int sampleIndex() const { return sampleIndex_; }
  // The status-bar read-out of a response sample.
  std::string readout(int index) const;

  // The parameter file the filter was saved to or read from; empty for none.
  const std::string& filePath() const { return filePath_; }
  const std::string& fileTitle() const { return fileTitle_; }
  void setFile(std::string path, std::string title);

 private:
  std::string* textSlot(int editId);  // null for an id that is no parameter edit
  int fieldId(design::ParameterField field) const;
  void mark(int id);
  void computeMarkers();
  double gridFrequency(int index) const;

  std::string cornerLow_, cornerHigh_, stopLow_, stopHigh_, attenuation_, gain_, ripple_, clock_;
  int filterType_ = design::LowPass;
  int approximation_ = design::Butterworth;
  PlotOptions options_;
  bool smallSignal_ = false;
  bool amplitudeScaleDb_ = true;
  bool bandLayout_ = false;
  PlotArea plotArea_;

  design::PipelineResult result_;
  std::vector<int> errorFieldList_;
  int recomputes_ = 0;

  std::optional<int> axisTopDecade_;
  std::vector<double> axisGrid_;  // omega of the grid the markers were placed on
  PlotMarkers markers_;
  DragState dragState_ = DragState::None;
  int sampleIndex_ = 0;

  std::string filePath_;
  std::string fileTitle_;
};

}  // namespace sievra
