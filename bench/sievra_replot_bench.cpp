// What one change of a parameter costs the filter designer: the recompute and the redraw of the
// plot into its 718 x 392 back buffer, as the form does on every edit. Offscreen, with the fonts
// of the real program.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <functional>

#include "offscreenBenchmarkMain.h"
#include "sievra/chart/responsePlot.h"

namespace {

using namespace sievra;

void replot(benchmark::State& state, const std::function<void(FilterForm&)>& setUp,
            const std::function<void(FilterForm&, bool)>& change) {
  FilterForm form;
  setUp(form);
  QImage buffer(718, 392, QImage::Format_RGB32);
  CChart chart(buffer.size());
  bool odd = false;
  for (auto _ : state) {
    change(form, odd);
    odd = !odd;
    form.validateAndPlot();
    buffer.fill(Qt::black);
    QPainter painter(&buffer);
    CChart::DrawingPass pass(chart, painter);
    drawResponsePlot(chart, form, false);
  }
  if (!form.designValid()) state.SkipWithError("the design is not valid");
}

void nothing(FilterForm&) {}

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

BENCHMARK_CAPTURE(replot, lowPassDefault, nothing, lowPassRipple)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(replot, bandPassElliptic, bandPassElliptic, unchanged)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(replot, order30, order30, unchanged)->Unit(benchmark::kMicrosecond);

OFFSCREEN_BENCHMARK_MAIN()
