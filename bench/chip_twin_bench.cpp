// What editing and reading a full design costs on the third chip model, on the 768 x 537 view of
// ChipBench. The design: G01 on all 20 core cells, 20 wires (a left pin into each row's first
// input, port to port along each row).
//
//   WireModeMove: one pointer move with a wire pending (rubber band, node picks, rule check).
//   ReadDesign: the design file read into a fresh model.
//   BuildImage: the configuration image (bit stream set, copied, packed, cleared).
//   WriteForms: the eight configuration data files, written into a temporary folder.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "chipBenchLoops.h"
#include "offscreenBenchmarkMain.h"
#include "platform/lineReader.h"
#include "platform/paths.h"
#include "quor/chip/ConfigOutput.h"
#include "quor/chip/QXCA459.h"
#include "quor/chip/testing/ChipGestures.h"

namespace {

using quor::DevicePoint;
using quor::testing::ChipBench;
using quor::testing::ChipGestures;

std::unique_ptr<ChipBench> newBench() {
  return std::make_unique<ChipBench>(quor::testing::ChipBenchOptions{},
                                     [](quor::ChipUi& ui) { return quor::newQXCA459(ui); });
}

// Builds the design; false when it did not come out at 20 modules and 20 wires.
bool buildDesign(ChipBench& bench) {
  ChipGestures g(bench);
  quor::ChipModel& chip = bench.chip();
  for (int row = 1; row <= 4; ++row) {
    for (int column = 1; column <= 5; ++column) g.G(column, row);
  }
  for (int row = 1; row <= 4; ++row) {
    // The left I/O cell of row k is list entry 2(k - 1); pin 1 is its output.
    g.wire(bench.ioPinPt(2 * (row - 1), 1), g.in(partsOf(chip).design.findCircuitByOrigin(1, row)));
    for (int column = 1; column < 5; ++column) {
      g.wire(g.out(partsOf(chip).design.findCircuitByOrigin(column, row)),
             g.in(partsOf(chip).design.findCircuitByOrigin(column + 1, row)));
    }
  }
  chip.cancelMode();
  return partsOf(chip).design.circuits().size() == 20 && partsOf(chip).design.wires().size() == 20;
}

void WireModeMove(benchmark::State& state) {
  auto bench = newBench();
  if (!buildDesign(*bench)) state.SkipWithError("the design did not build");
  ChipGestures g(*bench);
  timeWireModeMoves(state, g, g.out(bench->parts().design.findCircuitByOrigin(3, 2)));
}
BENCHMARK(WireModeMove);

void ReadDesign(benchmark::State& state) {
  std::string text;
  {
    auto bench = newBench();
    if (!buildDesign(*bench)) state.SkipWithError("the design did not build");
    bench->parts().files.writeCircuitFile(text);
  }
  timeDesignReads(state, text, newBench);
}
BENCHMARK(ReadDesign);

void BuildImage(benchmark::State& state) {
  auto bench = newBench();
  if (!buildDesign(*bench)) state.SkipWithError("the design did not build");
  for (auto _ : state) benchmark::DoNotOptimize(bench->parts().config.buildConfigImage());
}
BENCHMARK(BuildImage);

void WriteForms(benchmark::State& state) {
  auto bench = newBench();
  if (!buildDesign(*bench)) state.SkipWithError("the design did not build");
  bench->chip().setPathName("bench.ckt");
  const std::string dir = bench->startDirectory() + "/../forms";
  std::filesystem::create_directories(dir);
  const platform::CurrentDirectoryGuard here(dir);
  for (auto _ : state) {
    for (int code = 5; code <= 12; ++code) bench->chip().writeConfigFile(code);
  }
}
BENCHMARK(WriteForms);

}  // namespace

OFFSCREEN_BENCHMARK_MAIN()
