#pragma once
// Draws the form's last result into the chart: axes, labels and unit texts always; the value
// grid, the template of the filter requirements and the chosen curves only while the design is
// valid. It reads what the last recompute left and computes nothing of the design itself.

#include "sievra/chart/CChart.h"
#include "sievra/design/responseArrays.h"
#include "sievra/form/FilterForm.h"

namespace sievra {

void drawResponsePlot(CChart& chart, const FilterForm& form, bool printing);

// The curves on their own, for a report that draws them elsewhere.
void drawAmplitudeCurve(CChart& chart, const PlotArea& area, const design::ResponseArrays& response,
                        bool scaleDb);
void drawPhaseCurve(CChart& chart, const PlotArea& area, const design::ResponseArrays& response);
// A response without delay (minGroupDelay 0) gives a flat line on the bottom edge.
void drawGroupDelayCurve(CChart& chart, const PlotArea& area,
                         const design::ResponseArrays& response);

}  // namespace sievra
