/*
 * Draws a filter's response: axes with labels, a logarithmic grid, the design's template and the
 * chosen curves, placed by the form's plot area. One call of drawResponsePlot draws it all. For
 * repeated redraws the same work is split: drawPlotLayer draws what plotLayerKey describes and can
 * be kept, while drawPlotFrame draws what follows the design's numbers and reports the rectangles
 * it touched. The two halves together must give the same picture as the single call.
 */
#include "sievra/chart/responsePlot.h"

#include <cmath>
#include <string>

#include "platform/numbers.h"
#include "sievra/form/plotGeometry.h"

namespace sievra {
namespace {

constexpr ColorRef LightGrey = 0x808080;
constexpr ColorRef DarkGrey = 0x404040;
// On the screen the labels take the chart's default height; on paper they scale with the zoom, at
// twice that height so that they read like the page's own text.
constexpr double PrintTextFactor = 2.0;
// Wide windows and paper get two-pixel curves.
constexpr int WideChart = 1025;

// Draws labels at one size, where 0 means the chart's default height. With covered set, each
// label's device rectangle is appended so that the caller can later restore what lies under it;
// null records nothing.
struct Labels {
  CChart& chart;
  double size;
  std::vector<QRect>* covered = nullptr;
  void at(double x, double y, const std::string& text) {
    CChartRange range = chart.drawText(CChartPoint(x, y), text, FontText, size, true);
    if (covered) covered->push_back(range.device);
  }
};

// topDecade is the power of ten, in kHz, at the right edge. At 0 the edge is 1 kHz and reads 1000
// Hz; at 3 it stays 1000 kHz; at 4 it becomes 10 MHz. The labels rise by one decade per line and
// reach that power at j = PlotDecades.
void drawFrequencyAxis(Labels& labels, const PlotArea& a, int topDecade) {
  const char* unit = "kHz";
  int exponent = topDecade;
  if (topDecade <= 0) {
    unit = "Hz";
    exponent = topDecade + 3;
  } else if (topDecade > 3) {
    unit = "MHz";
    exponent = topDecade - 3;
  }
  labels.at(a.right - 10.0, a.bottom + 5.0, unit);
  for (int j = 0; j < PlotDecades + 1; ++j) {
    double value = std::pow(10.0, exponent - PlotDecades + j);
    labels.at(a.left + j * decadeWidth(a), a.bottom + 5.0, platform::formatNumber("%g", value));
  }
}

void drawAmplitudeAxis(Labels& labels, const PlotArea& a, bool scaleDb) {
  double h = rowHeight(a);
  double x = scaleDb ? a.left - 6.0 : a.left - 5.0;
  labels.at(x, a.bottom + 5.0, scaleDb ? "dB" : "V/V");
  for (int row = 0; row <= PlotRows; ++row) {
    // In dB the top row reads 10 and each row down takes off 10, so row 1 is 0 dB. In volts the
    // bottom row reads 0.0 and each row up adds 0.1.
    std::string text = scaleDb ? std::to_string(10 - 10 * row)
                               : platform::formatNumber("%.1f", (PlotRows - row) / 10.0);
    labels.at(x, a.top + row * h, text);
  }
}

void drawPhaseAxis(Labels& labels, const PlotArea& a, bool degrees) {
  static const char* const degreeTexts[] = {"180", "135", "90",   "45",  "0",
                                            "-45", "-90", "-135", "-180"};
  static const char* const radianTexts[] = {"PI",    "3/4PI", "PI/2",   "PI/4", "0",
                                            "-PI/4", "-PI/2", "-3/4PI", "-PI"};
  double x = a.right + 0.5;
  labels.at(x, a.top, degrees ? "Deg" : "Rad");
  for (int j = 0; j < 9; ++j)
    labels.at(x, a.top + (j + 1) * rowHeight(a), degrees ? degreeTexts[j] : radianTexts[j]);
}

// Eleven labels from the largest delay down to 0 on the bottom edge, in the curve's own scale.
void drawDelayAxis(Labels& labels, const PlotArea& a, double minGroupDelay) {
  double x = a.right + 0.5;
  labels.at(x, a.top, " ms");
  for (int j = 0; j <= 10; ++j) {
    // The sign flip makes a negative minGroupDelay read as positive: -2 gives 2.00 at j = 0, 1.00
    // at j = 5 and 0.00 at j = 10. Adding 0.0 turns a negative zero into a plain one, which would
    // otherwise print as -0.00.
    double value = -minGroupDelay * (10 - j) / 10.0 + 0.0;
    labels.at(x, a.top + (j + 1) * rowHeight(a), platform::formatNumber("%3.2f", value));
  }
}

void drawGrid(CChart& chart, const PlotArea& a, bool printing) {
  double h = rowHeight(a);
  double dw = decadeWidth(a);
  // A printing chart turns white into black, so White gives a strong line on paper.
  ColorRef light = printing ? White : LightGrey;
  for (int j = 0; j <= PlotDecades; ++j) {
    double x = a.left + j * dw;
    chart.selectPen(PenSolid, 1, light);
    chart.drawLine(CChartPoint(x, a.top), CChartPoint(x, a.bottom));
    // Minor lines after the last decade line would fall beyond the right edge.
    if (j == PlotDecades) break;
    chart.selectPen(PenSolid, 1, DarkGrey);
    for (int k = 2; k <= 9; ++k) {
      // Multiples of a decade sit at their logarithm: k = 2 lies 0.301 of the way to the next
      // decade, k = 5 lies 0.699.
      double xk = x + std::log10(static_cast<double>(k)) * dw;
      chart.drawLine(CChartPoint(xk, a.top), CChartPoint(xk, a.bottom));
    }
  }
  for (int i = 0; i <= 10; ++i) {
    double y = a.top + i * h;
    chart.selectPen(PenSolid, 1, light);
    chart.drawLine(CChartPoint(a.left + 0.1, y), CChartPoint(a.right, y));
    chart.selectPen(PenSolid, 1, DarkGrey);
    for (int k = 1; k <= 4; ++k) {
      double yk = y + k * h / 5.0;
      chart.drawLine(CChartPoint(a.left + 0.2, yk), CChartPoint(a.right, yk));
    }
  }
}

// Draws the template from markers already in chart coordinates. The red line runs at the gain
// level on the pass side of a stop edge and at the attenuation level on the other; the cyan line
// follows the ripple level to the corner and drops to the bottom. Low pass reads the low markers,
// high pass the high ones, the band types both; another type draws nothing.
void drawTemplate(CChart& chart, const PlotArea& a, int filterType, const PlotMarkers& m,
                  int penWidth, std::vector<QRect>* covered) {
  using P = CChartPoint;
  auto polyline = [&](std::vector<CChartPoint> points) { chart.polyline(points, covered); };
  const double sl = m.stopLow, cl = m.cornerLow, sh = m.stopHigh, ch = m.cornerHigh;
  const double g = m.gain, r = m.ripple, at = m.attenuation;
  chart.selectPen(PenSolid, penWidth, Red);
  switch (filterType) {
    case design::LowPass:
      polyline({P(a.left + 0.2, g), P(sl, g), P(sl, at), P(a.right, at)});
      break;
    case design::HighPass:
      polyline({P(a.right, g), P(sh, g), P(sh, at), P(a.left, at)});
      break;
    case design::BandPass:
      polyline({P(a.right, at), P(sh, at), P(sh, g), P(sl, g), P(sl, at), P(a.left, at)});
      break;
    case design::BandStop:
      polyline({P(a.left, g), P(sl, g), P(sl, at), P(sh, at), P(sh, g), P(a.right, g)});
      break;
  }
  chart.selectPen(PenSolid, penWidth, Cyan);
  switch (filterType) {
    case design::LowPass:
      polyline({P(a.left + 0.2, r), P(cl, r), P(cl, a.bottom)});
      break;
    case design::HighPass:
      polyline({P(a.right, r), P(ch, r), P(ch, a.bottom)});
      break;
    case design::BandPass:
      polyline({P(ch, a.bottom), P(ch, r), P(cl, r), P(cl, a.bottom)});
      break;
    case design::BandStop:
      polyline({P(a.left, r), P(cl, r), P(cl, a.bottom)});
      polyline({P(a.right, r), P(ch, r), P(ch, a.bottom)});
      break;
  }
}

// The shortest array bounds the count, so a curve may index whichever of them it needs; a negative
// pointCount gives 0.
std::size_t pointsOnPlot(const design::ResponseArrays& r) {
  std::size_t count = static_cast<std::size_t>(std::max(r.pointCount, 0));
  count = std::min(
      {count, r.amplitude.size(), r.amplitudeDb.size(), r.phase.size(), r.groupDelay.size()});
  return count;
}

}  // namespace

void drawAmplitudeCurve(CChart& chart, const PlotArea& a, const design::ResponseArrays& r,
                        bool scaleDb, std::vector<QRect>* covered) {
  std::size_t count = pointsOnPlot(r);
  std::vector<CChartPoint> points;
  points.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Samples lie a quarter unit apart, so sample 40 is drawn 10 units right of the left edge;
    // those beyond the right edge are dropped.
    double x = a.left + 0.25 * static_cast<double>(i);
    if (x > a.right) break;
    double y = scaleDb ? levelDbY(a, r.amplitudeDb[i]) : levelVoltsY(a, r.amplitude[i]);
    points.emplace_back(x, clampY(a, y));
  }
  chart.polyline(points, covered);
}

void drawPhaseCurve(CChart& chart, const PlotArea& a, const design::ResponseArrays& r,
                    std::vector<QRect>* covered) {
  double h = rowHeight(a);
  double previousY = 180.0;
  std::size_t count = pointsOnPlot(r);
  std::vector<CChartPoint> points;
  points.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    double x = a.left + 0.25 * static_cast<double>(i);
    if (x > a.right) break;
    // Casting NaN or infinity to an integer is undefined, so such a sample counts as 0. The phase
    // loses its fraction, changes sign and is folded into -180 to 180: 200.7 becomes 200, then
    // -200, then 160.
    long long whole = std::isfinite(r.phase[i]) ? static_cast<long long>(r.phase[i]) : 0;
    double p = static_cast<double>(-(whole % 360));
    if (p > 180.0) p -= 360.0;
    if (p < -180.0) p += 360.0;
    // Measured from the chart's top, not the plot's.
    double y = clampY(a, (p / 44.0 + 5.3) * h);
    // A wrap starts a new line.
    if (i > 0 && std::fabs(std::trunc(y) - std::trunc(previousY)) > 20.0) {
      // The piece before the jump is drawn without the new point, which then opens the next piece;
      // the last piece is drawn after the loop.
      chart.polyline(points, covered);
      points.clear();
    }
    points.emplace_back(x, y);
    previousY = y;
  }
  chart.polyline(points, covered);
}

void drawGroupDelayCurve(CChart& chart, const PlotArea& a, const design::ResponseArrays& r,
                         std::vector<QRect>* covered) {
  double h = rowHeight(a);
  // A zero or NaN minimum cannot scale the curve, which then lies on the bottom edge. NaN != 0.0
  // is true, hence the separate test.
  bool flat = !(r.minGroupDelay != 0.0) || std::isnan(r.minGroupDelay);
  std::size_t count = pointsOnPlot(r);
  std::vector<CChartPoint> points;
  points.reserve(count);
  for (std::size_t k = 1; k < count; ++k) {
    double x = a.left + 0.5 + 0.25 * static_cast<double>(k - 1);
    if (!(x < a.right)) break;
    // A sample equal to minGroupDelay rises ten rows and one half as large five, in step with the
    // labels of drawDelayAxis.
    double y = flat ? a.bottom : a.bottom - 10.0 * h * (r.groupDelay[k] / r.minGroupDelay);
    points.emplace_back(x, clampY(a, y));
  }
  chart.polyline(points, covered);
}

namespace {

enum class SideAxis { None, PhaseDegrees, PhaseRadians, Delay };

// The right edge carries one scale: degrees win over radians, and both over delay. Delay needs a
// valid design because its labels come from the result. drawCurves may still draw a delay curve
// beside a phase scale.
SideAxis sideAxis(const FilterForm& form) {
  const PlotOptions& options = form.options();
  if (options.phaseDegrees) return SideAxis::PhaseDegrees;
  if (options.phaseRadians) return SideAxis::PhaseRadians;
  if (options.groupDelay && form.designValid()) return SideAxis::Delay;
  return SideAxis::None;
}

double labelSize(bool printing) { return printing ? PrintTextFactor : 0.0; }

// The axes and their labels, the delay's labels only when asked.
void drawAxes(CChart& chart, const FilterForm& form, bool printing, bool delayLabels) {
  const PlotArea& a = form.plotArea();
  chart.selectPen(PenSolid, 1, White);
  chart.drawLine(CChartPoint(a.right, a.bottom), CChartPoint(a.left - 1.0, a.bottom));
  chart.drawLine(CChartPoint(a.left, a.top), CChartPoint(a.left, a.bottom + 2.0));

  Labels labels{chart, labelSize(printing)};
  if (std::optional<int> topDecade = form.axisTopDecade()) drawFrequencyAxis(labels, a, *topDecade);
  drawAmplitudeAxis(labels, a, form.amplitudeScaleDb());
  SideAxis side = sideAxis(form);
  if (side == SideAxis::PhaseDegrees || side == SideAxis::PhaseRadians)
    drawPhaseAxis(labels, a, side == SideAxis::PhaseDegrees);
  else if (side == SideAxis::Delay && delayLabels)
    drawDelayAxis(labels, a, form.result().response.minGroupDelay);
}

// The template and the chosen curves of a valid design.
void drawCurves(CChart& chart, const FilterForm& form, bool printing, std::vector<QRect>* covered) {
  const PlotArea& a = form.plotArea();
  const design::ResponseArrays& response = form.result().response;
  const PlotOptions& options = form.options();
  int penWidth = printing || chart.size().width() >= WideChart ? 2 : 1;
  drawTemplate(chart, a, form.filterType(), form.markers(), penWidth, covered);
  if (options.amplitudeDb || options.amplitudeVolts) {
    chart.selectPen(PenSolid, penWidth, Green);
    drawAmplitudeCurve(chart, a, response, form.amplitudeScaleDb(), covered);
  }
  if (options.phaseDegrees || options.phaseRadians) {
    chart.selectPen(PenSolid, penWidth, Yellow);
    drawPhaseCurve(chart, a, response, covered);
  }
  if (options.groupDelay) {
    chart.selectPen(PenSolid, penWidth, Blue);
    drawGroupDelayCurve(chart, a, response, covered);
  }
}

}  // namespace

void drawResponsePlot(CChart& chart, const FilterForm& form, bool printing) {
  drawAxes(chart, form, printing, true);
  if (!form.designValid()) return;
  drawGrid(chart, form.plotArea(), printing);
  drawCurves(chart, form, printing, nullptr);
}

// Holds what decides the look of drawPlotLayer's picture. Anything more that drawPlotLayer comes
// to depend on must be added here, or a stale layer would stay in use. The delay values are absent
// because drawPlotFrame draws them.
PlotLayerKey plotLayerKey(const CChart& chart, const FilterForm& form) {
  const PlotArea& a = form.plotArea();
  return PlotLayerKey{chart.size(),
                      chart.zoom(),
                      chart.font(),
                      form.axisTopDecade(),
                      form.amplitudeScaleDb(),
                      static_cast<int>(sideAxis(form)),
                      form.designValid(),
                      {a.left, a.top, a.right, a.bottom}};
}

// Leaves out the delay labels, whose numbers can change with the design while the key stays equal.
void drawPlotLayer(CChart& chart, const FilterForm& form) {
  drawAxes(chart, form, false, false);
  if (form.designValid()) drawGrid(chart, form.plotArea(), false);
}

void drawPlotFrame(CChart& chart, const FilterForm& form, std::vector<QRect>& covered) {
  if (sideAxis(form) == SideAxis::Delay) {
    // Text takes the pen's colour, so these labels need the same white pen that drawAxes selects
    // for the others.
    chart.selectPen(PenSolid, 1, White);
    Labels labels{chart, labelSize(false), &covered};
    drawDelayAxis(labels, form.plotArea(), form.result().response.minGroupDelay);
  }
  if (form.designValid()) drawCurves(chart, form, false, &covered);
}

}  // namespace sievra
