// What editing a full design costs on the first chip model, on the 768 x 537 view of ChipBench.
// The design: G01 on 19 of the 20 core cells (one stays free for a move), 40 wires (port to port
// along each row, a left pin into each row's first input, and junction wires).
//
//   WireModeMove: one pointer move with a wire pending (rubber band, node picks, rule check).
//   UndoRedoMoveGroup: undo and redo of a module moved with its wires, one group each way.
//   WriteDesign: the design file written. ReadDesign: the file read into a fresh model.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "chipBenchLoops.h"
#include "offscreenBenchmarkMain.h"
#include "platform/lineReader.h"
#include "quor/chip/testing/ChipGestures.h"

namespace {

using quor::DevicePoint;
using quor::testing::ChipBench;
using quor::testing::ChipGestures;
using quor::testing::hIndex;
using quor::testing::vIndex;

// Builds the design; false when it did not come out at 19 modules and 40 wires.
bool buildDesign(ChipBench& bench) {
  ChipGestures g(bench);
  quor::ChipModel& chip = bench.chip();
  for (int row = 1; row <= 4; ++row) {
    for (int column = 1; column <= 5; ++column) {
      if (column == 5 && row == 4) continue;
      g.G(column, row);
    }
  }
  static const char* const LeftCells[] = {"LD", "LC", "LB", "LA"};
  for (int row = 1; row <= 4; ++row) {
    g.wire(bench.pinPt(LeftCells[row - 1], 1),
           g.in(partsOf(chip).design.findCircuitByOrigin(1, row)));
    for (int column = 1; column < 5; ++column) {
      quor::Circuit* to = partsOf(chip).design.findCircuitByOrigin(column + 1, row);
      if (to == nullptr) continue;
      g.wire(g.out(partsOf(chip).design.findCircuitByOrigin(column, row)), g.in(to));
    }
  }
  for (int v : {vIndex(0, 2), vIndex(0, 3), vIndex(5, 3)}) {
    for (int h = 0; h < 10 && partsOf(chip).design.wires().size() < 40; ++h) {
      const DevicePoint j = g.J(h, v);
      g.wire(j, j);
    }
  }
  chip.cancelMode();
  return partsOf(chip).design.circuits().size() == 19 && partsOf(chip).design.wires().size() == 40;
}

void WireModeMove(benchmark::State& state) {
  ChipBench bench;
  if (!buildDesign(bench)) state.SkipWithError("the design did not build");
  ChipGestures g(bench);
  timeWireModeMoves(state, g, g.out(bench.parts().design.findCircuitByOrigin(3, 2)));
}
BENCHMARK(WireModeMove);

void UndoRedoMoveGroup(benchmark::State& state) {
  ChipBench bench;
  if (!buildDesign(bench)) state.SkipWithError("the design did not build");
  ChipGestures g(bench);
  g.press(bench.cellPt(4, 4));
  g.move(bench.cellPt(5, 4), quor::testing::Left);
  g.release(bench.cellPt(5, 4));
  for (auto _ : state) {
    bench.chip().undo();
    bench.chip().redo();
  }
}
BENCHMARK(UndoRedoMoveGroup);

void WriteDesign(benchmark::State& state) {
  ChipBench bench;
  if (!buildDesign(bench)) state.SkipWithError("the design did not build");
  for (auto _ : state) {
    std::string text;
    bench.parts().files.writeCircuitFile(text);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(WriteDesign);

void ReadDesign(benchmark::State& state) {
  std::string text;
  {
    ChipBench bench;
    if (!buildDesign(bench)) state.SkipWithError("the design did not build");
    bench.parts().files.writeCircuitFile(text);
  }
  timeDesignReads(state, text, [] { return std::make_unique<ChipBench>(); });
}
BENCHMARK(ReadDesign);

}  // namespace

OFFSCREEN_BENCHMARK_MAIN()
