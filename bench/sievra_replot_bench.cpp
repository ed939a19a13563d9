// What one change of a parameter costs the filter designer: the recompute and the redraw of the
// plot into its back buffer, as the form does on every edit: at the window's 718 x 392 and at
// 1920 x 1080 with each second curve. Offscreen, with the fonts of the real program.

#include <benchmark/benchmark.h>

#include <QImage>
#include <functional>

#include "offscreenBenchmarkMain.h"
#include "sievra/chart/ResponsePlotter.h"

namespace {

using namespace sievra;

void replot(benchmark::State& state, QSize size, const std::function<void(FilterForm&)>& setUp,
            const std::function<void(FilterForm&, bool)>& change) {
  FilterForm form;
  setUp(form);
  QImage buffer(size, QImage::Format_RGB32);
  CChart chart(size);
  ResponsePlotter plotter;
  bool odd = false;
  for (auto _ : state) {
    change(form, odd);
    odd = !odd;
    form.validateAndPlot();
    plotter.redraw(buffer, chart, form);
  }
  if (!form.designValid()) state.SkipWithError("the design is not valid");
  state.counters["layers"] = plotter.layerBuilds();
}

const QSize Window(718, 392);
const QSize FullHd(1920, 1080);

void nothing(FilterForm&) {}
void degrees(FilterForm& form) { form.setPhaseDegrees(true); }
void radians(FilterForm& form) { form.setPhaseRadians(true); }
void delay(FilterForm& form) { form.setGroupDelay(true); }

void lowPassRipple(FilterForm& form, bool odd) { form.setText(RippleEdit, odd ? "2.9" : "3.0"); }

void unchanged(FilterForm&, bool) {}

void bandPassElliptic(FilterForm& form) {
  form.selectFilterType(design::BandPass);
  form.selectApproximation(design::Elliptic);
}

// Butterworth at the order cap: the largest design that is still built.
void order30(FilterForm& form) {
  form.setText(RippleEdit, "0.1");
  form.setText(AttenuationEdit, "40");
  form.setText(CornerLowEdit, "1");
  form.setText(StopLowEdit, "1.25");
}

}  // namespace

BENCHMARK_CAPTURE(replot, lowPassDefault, Window, nothing, lowPassRipple)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(replot, bandPassElliptic, Window, bandPassElliptic, unchanged)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(replot, order30, Window, order30, unchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(replot, fullHd, FullHd, nothing, lowPassRipple)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(replot, fullHdDegrees, FullHd, degrees, lowPassRipple)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(replot, fullHdRadians, FullHd, radians, lowPassRipple)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(replot, fullHdDelay, FullHd, delay, lowPassRipple)->Unit(benchmark::kMicrosecond);

OFFSCREEN_BENCHMARK_MAIN()
