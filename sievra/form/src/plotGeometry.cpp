/*
 * Maps frequencies and levels to plot coordinates and clamps them to the plot area.
 */
#include "sievra/form/plotGeometry.h"

#include <algorithm>
#include <cmath>

namespace sievra {

double frequencyX(const PlotArea& area, int topDecade, double kHz) {
  return area.left + (std::log10(kHz) - topDecade + PlotDecades) * decadeWidth(area);
}

double levelDbY(const PlotArea& area, double dB) {
  return area.top + (1.0 - dB / 10.0) * rowHeight(area);
}

// 1 V/V lies one row below the top, where levelDbY puts 0 dB; 0.5 V/V lies six rows down.
double levelVoltsY(const PlotArea& area, double voltsPerVolt) {
  return area.top + ((1.0 - voltsPerVolt) * 10.0 + 1.0) * rowHeight(area);
}

double clampX(const PlotArea& area, double x) {
  // std::clamp would pass a NaN through.
  if (std::isnan(x)) return area.left;
  return std::clamp(x, area.left, area.right);
}

double clampY(const PlotArea& area, double y) {
  if (std::isnan(y)) return area.top;
  return std::clamp(y, area.top, area.bottom);
}

}  // namespace sievra
