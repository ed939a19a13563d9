// The filter designer's side of bench/sievra_vs_scipy.py, over a pipe. Each line on stdin is a
// repeat count and one line of bench/data/sievra_specs.txt; the driver designs it that many times
// (the orders, the prototype and its transform, the response on the plot's grid with amplitude,
// dB, phase and group delay) and answers with one line: the nanoseconds per design, the order
// of the chosen approximation and the number of grid points. A line it cannot design gets
// "error" and the reason.

#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "designSpec.h"
#include "sievra/design/filterDesign.h"
#include "sievra/design/filterOrders.h"
#include "sievra/design/responseArrays.h"

namespace {

using namespace sievra::design;

// One design as the plot needs it; false when it cannot be built.
bool design(const FilterRequirements& r, const PlotArea& area, ResponseArrays& response,
            int& order) {
  FilterOrders orders = computeFilterOrders(r);
  if (!orders.valid) return false;
  std::optional<FilterDesign> filter = designFilter(r.approximation, r, orders);
  std::optional<int> topDecade = computeTopDecade(r);
  if (!filter || !topDecade) return false;
  response = allocResponseArrays(*topDecade, area);
  evalResponse(response, *filter, r.gainDb);
  order = orders.filterOrders[static_cast<std::size_t>(r.approximation)];
  return true;
}

}  // namespace

int main() {
  const PlotArea area;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    long repeats = 0;
    in >> repeats;
    std::string spec;
    std::getline(in, spec);
    std::optional<FilterRequirements> r = parseDesignSpec(spec);
    ResponseArrays response;
    int order = 0;
    if (repeats < 1 || !r || !design(*r, area, response, order)) {
      std::printf("error cannot design \"%s\"\n", line.c_str());
      std::fflush(stdout);
      continue;
    }
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < repeats; ++i) {
      design(*r, area, response, order);
      // Read, so that no design is left out.
      volatile double last = response.groupDelay.back();
      (void)last;
    }
    auto end = std::chrono::steady_clock::now();
    double ns = std::chrono::duration<double, std::nano>(end - start).count() / repeats;
    std::printf("%.1f %d %zu\n", ns, order, response.omega.size());
    std::fflush(stdout);
  }
  return 0;
}
