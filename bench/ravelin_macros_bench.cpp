// What one calculation of the designer costs: a gain stage with its two table loads, the
// oscillator's double search, and an equation script through the calculator.

#include <benchmark/benchmark.h>

#include <initializer_list>

#include "macroRegistry.h"
#include "platform/paths.h"
#include "transferDataImpl.h"

namespace {

// Fills a fresh record and runs one function on it, so the measured time includes building the
// record as well as the calculation.
void runOnce(const char* function, std::initializer_list<double> parameters,
             const char* library = "") {
  ravelin::TransferDataImpl record;
  record.setLibraryName(library);
  record.setFunctionName(function);
  record.setParameterCount(static_cast<unsigned int>(parameters.size()));
  unsigned int k = 0;
  // List order gives the parameter index: {10, 1, 25} sets 0, 1 and 2, each with the same limit
  // and range text.
  for (double value : parameters) {
    record.setParameter(k, value);
    record.setLimitText(k, "0.004 to FcDIV4");
    record.setRangeText(k, "0.004 to FcDIV4");
    ++k;
  }
  record.setClock(1e6);
  ravelin::runFunction(record);
  benchmark::DoNotOptimize(record.getCA());
}

void gainStageWithTables(benchmark::State& state) {
  // Created before the timed loop and held until the function returns, so changing the directory
  // is not part of the figure.
  platform::CurrentDirectoryGuard inStart(START_DIR);
  for (auto _ : state) runOnce("macro_G1", {2, 25});
}
BENCHMARK(gainStageWithTables);

void oscillatorSearch(benchmark::State& state) {
  platform::CurrentDirectoryGuard inStart(START_DIR);
  for (auto _ : state) runOnce("macro_O1", {10, 1, 25});
}
BENCHMARK(oscillatorSearch);

void gainScript(benchmark::State& state) {
  platform::CurrentDirectoryGuard inStart(SCRIPT_START_DIR);
  // Unlike the two macro runs, this one names a library, and its function is a script.
  for (auto _ : state) runOnce("gain.amm", {2}, "Script Tests");
}
BENCHMARK(gainScript);

}  // namespace

BENCHMARK_MAIN();
