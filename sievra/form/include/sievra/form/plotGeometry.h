#pragma once
// Where frequencies and levels sit on the response plot, in chart world units. The plot spans
// four decades up to 10^topDecade kHz; its value axis has eleven rows, 10 dB or 0.1 V/V each,
// with the 10 dB (1.1 V/V) line at the top edge.

#include "sievra/design/responseArrays.h"

namespace sievra {

using design::PlotArea;

inline constexpr int PlotDecades = 4;
inline constexpr int PlotRows = 11;

inline double rowHeight(const PlotArea& area) { return (area.bottom - area.top) / PlotRows; }
inline double decadeWidth(const PlotArea& area) { return (area.right - area.left) / PlotDecades; }

// Unclamped positions.
double frequencyX(const PlotArea& area, int topDecade, double kHz);
double levelDbY(const PlotArea& area, double dB);
double levelVoltsY(const PlotArea& area, double voltsPerVolt);

// Into the plot rectangle; NaN goes to the left or top edge.
double clampX(const PlotArea& area, double x);
double clampY(const PlotArea& area, double y);

}  // namespace sievra
