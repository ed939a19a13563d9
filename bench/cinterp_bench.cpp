// The C interpreter per call: one runInterpreter end to end (frames to the worker, compile, run,
// reply) on INT01's calculation text and on a simulation-like program, and the worker's core
// alone (compile and run in this process, no frames, no sandbox).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/InterpreterWorker.h"
#include "platform/cinterp/programRunner.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/testing/FakeCanvasHost.h"
#include "quor/model/testing/FakeInterpreterClient.h"
#include "quor/sim/WorkerInterpreterClient.h"

namespace {

// The text doFunctions builds for INT01 at its defaults.
const std::string& int01Text() {
  static const std::string text = [] {
    quor::testing::FakeCanvasHost host;
    quor::CCanvas canvas(host);
    quor::testing::FakeInterpreterClient interpreter("0 0 0 0 0 0 0 0");
    canvas.setInterpreterClient(&interpreter);
    quor::Circuit circuit(canvas);
    circuit.loadIPmodule(START_DIR, "Corvane A", "(INT01) Integrator", "");
    circuit.doFunctions(false);
    return interpreter.sources().at(0);
  }();
  return text;
}

// What a simulation step of a two-input module looks like.
const std::string SimulationText =
    "double gain = 2.000000;\n"
    "int CA00 = 20;\nint CB00 = 20;\nint CC00 = 254;\nint CD00 = 0;\nint CI00 = 127;\n"
    "double VinA_0 = 0.125000;\n\ndouble VinA_1 = 0.120000;\n"
    "double VinA_2 = 0.110000;\ndouble VinA_3 = 0.100000;\n"
    "double VinB_0 = -0.050000;\n\ndouble VinB_1 = -0.040000;\n"
    "double VinB_2 = -0.030000;\ndouble VinB_3 = -0.020000;\n"
    "double Vout_1 = 0.250000;\ndouble Vout_2 = 0.240000;\ndouble Vout_3 = 0.220000;\n"
    "int PHASE1 = 1;\nint TZERO = 0;\n"
    "double ratio = (double)CC00 / (double)CI00;\n"
    "double v = Vout_1 - ratio * (VinA_0 - VinB_0) * 0.5;\n"
    "printf(\"%f\", v);\n";

quor::WorkerInterpreterClient& client() {
  static quor::WorkerInterpreterClient c(platform::InterpreterWorker::process(),
                                         platform::MessageOwner::none());
  return c;
}

void BM_RunInterpreterInt01(benchmark::State& state) {
  const std::string& text = int01Text();
  for (auto _ : state) benchmark::DoNotOptimize(client().runInterpreter(text));
}
BENCHMARK(BM_RunInterpreterInt01)->Unit(benchmark::kMicrosecond);

void BM_RunInterpreterSimulation(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(client().runInterpreter(SimulationText));
}
BENCHMARK(BM_RunInterpreterSimulation)->Unit(benchmark::kMicrosecond);

void BM_CoreInt01(benchmark::State& state) {
  const std::string& text = int01Text();
  for (auto _ : state) benchmark::DoNotOptimize(platform::cinterp::runProgram(text));
}
BENCHMARK(BM_CoreInt01)->Unit(benchmark::kMicrosecond);

void BM_CoreSimulation(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::cinterp::runProgram(SimulationText));
}
BENCHMARK(BM_CoreSimulation)->Unit(benchmark::kMicrosecond);

// The frames alone: a kind the worker does not know comes straight back.
void BM_RoundTrip(benchmark::State& state) {
  platform::InterpreterWorker& worker = platform::InterpreterWorker::process();
  for (auto _ : state) benchmark::DoNotOptimize(worker.request(99, ""));
}
BENCHMARK(BM_RoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
