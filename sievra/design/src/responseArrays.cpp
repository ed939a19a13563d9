#include "sievra/design/responseArrays.h"

#include <algorithm>
#include <cmath>

namespace sievra::design {

namespace {
constexpr double TwoPi = 6.2831853071796;
constexpr double DegreesPerRadian = 57.295779513082195;
constexpr double AmplitudeFloor = 1e-30;
// Deep enough below and above any typed frequency; keeps the powers of ten finite.
constexpr int MaxDecadeMagnitude = 300;
}  // namespace

std::optional<int> computeTopDecade(const FilterRequirements& r) {
  double clockKHz = r.clockHz * 0.001;
  double edge = 0.0;
  switch (r.filterType) {
    case LowPass:
      edge = r.stopLow;
      break;
    case HighPass:
      edge = r.cornerLow;
      break;
    case BandPass:
      edge = r.cornerHigh;
      break;
    case BandStop:
      edge = r.stopHigh;
      break;
    default:
      return std::nullopt;
  }
  double top = clockKHz * 0.01 < edge ? clockKHz : 10.0 * edge;
  double decade = std::ceil(std::log10(top));
  if (!(std::fabs(decade) <= MaxDecadeMagnitude)) return std::nullopt;
  return static_cast<int>(decade);
}

ResponseArrays allocResponseArrays(int topDecade, const PlotArea& area) {
  ResponseArrays response;
  response.startOmega = std::pow(10.0, topDecade - 1) * TwoPi;
  response.endOmega = std::pow(10.0, topDecade + 3) * TwoPi;
  response.floorDb = -100.0;
  response.decades = 4;
  double width = area.right - area.left;
  response.pointsPerDecade = width >= 1.0 && width < 1e6 ? static_cast<int>(width) : 1;
  response.pointCount = response.decades * response.pointsPerDecade + 1;
  response.reserved = 0;
  std::size_t count = static_cast<std::size_t>(response.pointCount);
  response.omega.assign(count, 0.0);
  response.amplitude.assign(count, 0.0);
  response.amplitudeDb.assign(count, 0.0);
  response.phase.assign(count, 0.0);
  response.groupDelay.assign(count, 0.0);
  double step = std::pow(10.0, 1.0 / response.pointsPerDecade);
  response.omega[0] = response.startOmega;
  for (std::size_t i = 1; i < count; ++i) response.omega[i] = response.omega[i - 1] * step;
  return response;
}

void evalResponse(ResponseArrays& response, const FilterDesign& design, double gainDb) {
  const std::size_t count = response.omega.size();
  const double gain = std::pow(10.0, 0.05 * gainDb) * design.gainConstant;
  const std::size_t sections =
      std::min(design.numeratorSections.size(), design.denominatorSections.size());
  for (std::size_t i = 0; i < count; ++i) {
    double w = response.omega[i];
    double amplitude = gain;
    double phase = 0.0;
    for (std::size_t k = 0; k < sections; ++k) {
      const SectionCoefficients& num = design.numeratorSections[k];
      double re = num.c2 - num.c0 * (w * w);
      double im = num.c1 * w;
      double m = std::sqrt(re * re + im * im);
      amplitude = amplitude * m;
      if (m > 0.0) phase = phase + std::atan2(im, re);
      const SectionCoefficients& den = design.denominatorSections[k];
      re = den.c2 - den.c0 * (w * w);
      im = den.c1 * w;
      m = std::sqrt(re * re + im * im);
      amplitude = amplitude / m;
      if (m > 0.0) phase = phase - std::atan2(im, re);
    }
    response.amplitude[i] = amplitude;
    response.phase[i] = phase * DegreesPerRadian;
  }

  response.minGroupDelay = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    if (response.amplitude[i] < AmplitudeFloor) response.amplitude[i] = AmplitudeFloor;
    response.amplitudeDb[i] = 20.0 * std::log10(response.amplitude[i]);
    if (i == 0) {
      response.groupDelay[0] = 0.0;
    } else {
      // A step of 90 degrees or more is a wrap of some section's principal phase, not delay.
      double step = response.phase[i] - response.phase[i - 1];
      if (std::fabs(step) < 90.0) {
        response.groupDelay[i] = -(std::fabs(step) / DegreesPerRadian) * 1000.0 /
                                 (response.omega[i] - response.omega[i - 1]);
      } else {
        response.groupDelay[i] = response.groupDelay[i - 1];
      }
    }
    if (response.groupDelay[i] < response.minGroupDelay)
      response.minGroupDelay = response.groupDelay[i];
  }
}

}  // namespace sievra::design
