// How long one recomputation of the filter designer takes: the form runs the whole pipeline on
// every parameter change.

#include <benchmark/benchmark.h>

#include "sievra/design/designPipeline.h"

namespace {

using namespace sievra::design;

void runDesign(benchmark::State& state, FilterRequirements requirements) {
  for (auto _ : state) {
    PipelineResult result = runPipeline(requirements);
    benchmark::DoNotOptimize(result);
  }
}

FilterRequirements lowPassDefault() { return defaultRequirements(LowPass); }

FilterRequirements bandPassElliptic() {
  FilterRequirements r = defaultRequirements(BandPass);
  r.approximation = Elliptic;
  return r;
}

// Butterworth at the order cap: the largest design that is still built.
FilterRequirements order30() {
  FilterRequirements r = defaultRequirements(LowPass);
  r.rippleDb = parseParameter("0.1");
  r.attenuationDb = 40.0;
  r.stopLow = 1.25;
  return r;
}

}  // namespace

BENCHMARK_CAPTURE(runDesign, lowPassDefault, lowPassDefault());
BENCHMARK_CAPTURE(runDesign, bandPassElliptic, bandPassElliptic());
BENCHMARK_CAPTURE(runDesign, order30, order30());

BENCHMARK_MAIN();
