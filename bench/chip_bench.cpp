// What a paint and a pick of the first chip model cost on the 768 x 537 view of ChipBench.
//
//   EmptyChipRedraw/1, /10: a full redraw of the empty chip (zone markers, I/O cells, Global Wires
//   with the reference label) at zoom 1 and 10, the buffer filled black first as the view does.
//   PickNode: one node pick at a Global Wire junction in wire mode, with highlighting and redraw.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QGuiApplication>

#include "offscreenBenchmarkMain.h"
#include "quor/chip/testing/ChipBench.h"

namespace {

void EmptyChipRedraw(benchmark::State& state) {
  quor::testing::ChipBench bench;
  bench.canvas.setZoom(static_cast<float>(state.range(0)));
  bench.canvas.updateExtents();
  for (auto _ : state) bench.paint();
}
BENCHMARK(EmptyChipRedraw)->Arg(1)->Arg(10);

void PickNode(benchmark::State& state) {
  quor::testing::ChipBench bench;
  bench.chip().enterWireMode();
  const quor::DevicePoint p = bench.junctionPt(2, 15);
  for (auto _ : state)
    benchmark::DoNotOptimize(bench.parts().picking.pickNodeHighlight(p.x, p.y, 2, 1));
}
BENCHMARK(PickNode);

}  // namespace

OFFSCREEN_BENCHMARK_MAIN()
