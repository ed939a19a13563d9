#pragma once
// The frequency span, the logarithmic grid and the response of a design on it.

#include <optional>
#include <vector>

#include "sievra/design/filterDesign.h"
#include "sievra/design/filterRequirements.h"

namespace sievra::design {

// The plot rectangle in chart world units; its width in whole units is the number of grid points
// per decade.
struct PlotArea {
  double left = 6.0;
  double right = 92.0;
  double top = 2.0;
  double bottom = 90.0;
};

struct ResponseArrays {
  std::vector<double> omega;        // rad/s
  std::vector<double> amplitude;    // V/V, floored at 1e-30
  std::vector<double> amplitudeDb;  // 20 log10 of the amplitude
  std::vector<double> phase;        // degrees: sum of the sections' principal phases
  std::vector<double> groupDelay;   // ms, stored negative
  double startOmega = 0.0;
  double endOmega = 0.0;
  double floorDb = -100.0;
  int decades = 4;
  int pointsPerDecade = 0;
  int pointCount = 0;
  int reserved = 0;
  double minGroupDelay = 0.0;  // the most negative delay, 0 when none is negative
};

// The exponent d of the plot's top frequency 10^d kHz (the plot spans 10^(d-4) to 10^d kHz), from
// the clock and the type's upper edge as typed; nothing when they give no finite span.
std::optional<int> computeTopDecade(const FilterRequirements& requirements);

// The grid from 10^(d-1) x 2 pi rad/s, each frequency the previous one times 10^(1/points per
// decade); the other arrays sized alike and zero.
ResponseArrays allocResponseArrays(int topDecade, const PlotArea& area);

// Amplitude, phase and group delay of the design at every grid point, with the passband gain.
void evalResponse(ResponseArrays& response, const FilterDesign& design, double gainDb);

}  // namespace sievra::design
