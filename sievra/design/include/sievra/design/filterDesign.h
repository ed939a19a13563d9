#pragma once
// The designed filter as a cascade: H(s) = gainConstant x prod num_k(s) / den_k(s), each section a
// polynomial c0 s^2 + c1 s + c2 (c0 = 0 for a first-order section), frequencies in rad/s.

#include <optional>
#include <vector>

#include "sievra/design/filterOrders.h"
#include "sievra/design/filterRequirements.h"

namespace sievra::design {

struct SectionCoefficients {
  double c0 = 0.0;
  double c1 = 0.0;
  double c2 = 0.0;
};

struct FilterDesign {
  int approximation = Butterworth;
  int filterType = LowPass;
  bool transformed = false;  // false while it is the normalised prototype
  // The order of the filter as it stands: the prototype order, twice that after a band transform.
  int order = 0;
  double gainConstant = 1.0;
  std::vector<SectionCoefficients> numeratorSections;
  std::vector<SectionCoefficients> denominatorSections;
};

// Normalised low-pass prototypes of order n >= 1. Butterworth, Chebyshev and Elliptic have their
// passband edge (loss Ap) at 1 rad/s, Inverse Chebyshev its stop-band edge (loss As). An odd order
// puts the first-order section first.
FilterDesign designButterworth(int n, double rippleDb);
FilterDesign designChebyshev(int n, double rippleDb);
FilterDesign designInverseChebyshev(int n, double attenuationDb);
// k is the selectivity (passband edge over stop-band edge of the prototype).
FilterDesign designElliptic(int n, double rippleDb, double k);

// The discrimination that order n really reaches with selectivity k. The elliptic design is built
// on it rather than on the attenuation asked for: that would put the passband edge off the ripple
// level whenever the order had to be rounded up.
double ellipticStopModulus(int n, double k);

// The selectivity k of the elliptic design, from the edges the design uses; 0 for an unknown type.
double ellipticSelectivity(int filterType, const BandEdges& edges);

// The prototype of the given approximation at its entry of `orders`; nothing for Bessel, an order
// above the cap or one below 1.
std::optional<FilterDesign> designPrototype(int approximation,
                                            const FilterRequirements& requirements,
                                            const FilterOrders& orders);

// Scales or transforms a prototype to the filter type, in place. Inverse Chebyshev designs take
// their frequencies from the stop edges, all others from the corners.
void transformPrototype(FilterDesign& design, int filterType, const BandEdges& edges);

// Prototype and transform together: the designed filter of one approximation.
std::optional<FilterDesign> designFilter(int approximation, const FilterRequirements& requirements,
                                         const FilterOrders& orders);

}  // namespace sievra::design
