#pragma once
// Draws the form's last result into the chart: axes, labels and unit texts always; the value
// grid, the template of the filter requirements and the chosen curves only while the design is
// valid. It reads what the last recompute left and computes nothing of the design itself.

#include <QFont>
#include <QRect>
#include <QSize>
#include <array>
#include <optional>
#include <vector>

#include "sievra/chart/CChart.h"
#include "sievra/design/responseArrays.h"
#include "sievra/form/FilterForm.h"

namespace sievra {

void drawResponsePlot(CChart& chart, const FilterForm& form, bool printing);

// The screen's plot in two parts, for a caller that keeps the first as a picture: the layer (the
// axes, their labels and the grid) changes only with what its key holds; the frame (the delay's
// labels, the template and the curves) follows every recompute. The frame drawn over the layer
// gives the pixels of drawResponsePlot.
struct PlotLayerKey {
  QSize size;
  double zoom = 1.0;
  QFont font;
  std::optional<int> topDecade;
  bool scaleDb = true;
  int sideAxis = 0;
  bool valid = false;
  std::array<double, 4> area{};
  bool operator==(const PlotLayerKey&) const = default;
};
PlotLayerKey plotLayerKey(const CChart& chart, const FilterForm& form);
void drawPlotLayer(CChart& chart, const FilterForm& form);
// `covered` receives device rectangles holding every pixel the frame drew.
void drawPlotFrame(CChart& chart, const FilterForm& form, std::vector<QRect>& covered);

// The curves on their own, for a report that draws them elsewhere; `covered` as for
// CChart::polyline.
void drawAmplitudeCurve(CChart& chart, const PlotArea& area, const design::ResponseArrays& response,
                        bool scaleDb, std::vector<QRect>* covered = nullptr);
void drawPhaseCurve(CChart& chart, const PlotArea& area, const design::ResponseArrays& response,
                    std::vector<QRect>* covered = nullptr);
// A response without delay (minGroupDelay 0) gives a flat line on the bottom edge.
void drawGroupDelayCurve(CChart& chart, const PlotArea& area,
                         const design::ResponseArrays& response,
                         std::vector<QRect>* covered = nullptr);

}  // namespace sievra
