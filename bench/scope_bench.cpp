// What the oscilloscope costs at the end of a long run.
//
//   FullRedraw: four pressed channels of 10^6 samples each on a 1600 x 1200 display: the scales
//   and the time axis recomputed, then the picture drawn whole (black, grid, four exclusive-or
//   polylines). Argument 0 is the default time per division, 1 the one that shows the whole
//   record.
//   AddScopeSample: one sample appended, as the run does per probe and step; the channel is
//   emptied every 10^6 samples, as a new run does.

#include <benchmark/benchmark.h>

#include <cmath>

#include "offscreenBenchmarkMain.h"
#include "quor/sim/ScopeDisplay.h"
#include "quor/sim/scope/ScopeModel.h"

namespace {

constexpr int Samples = 1'000'000;

void FullRedraw(benchmark::State& state) {
  quor::scope::ScopeModel model;
  model.setDisplaySize(1600, 1200);
  for (int c = 1; c <= 4; ++c) {
    model.channel(c).pressed = true;
    model.channel(c).enabled = true;
    for (int i = 0; i < Samples; ++i) model.addScopeSample(c, c * 0.5 * std::sin(i * (0.001 * c)));
  }
  if (state.range(0) == 1) {
    model.recomputeTimeAxis();
    model.setTimeIndex(model.timeIndexMaximum());
  }
  quor::ScopeDisplay display(model);
  for (auto _ : state) {
    model.recomputeScales();
    model.recomputeTimeAxis();
    display.redraw();
    benchmark::DoNotOptimize(display.image().constBits());
  }
  state.SetLabel(model.startText() + " .." + model.endText());
}
BENCHMARK(FullRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void AddScopeSample(benchmark::State& state) {
  quor::scope::ScopeModel model;
  int n = 0;
  double v = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(model.addScopeSample(1, v));
    v += 1e-6;
    if (++n == Samples) {
      model.clearChannel(1);
      n = 0;
    }
  }
}
BENCHMARK(AddScopeSample);

}  // namespace

OFFSCREEN_BENCHMARK_MAIN()
