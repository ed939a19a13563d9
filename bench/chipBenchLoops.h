#pragma once
// The loops the chip-model benchmarks share: reading a design file into a fresh bench (only the
// read timed), and pointer moves with a wire pending.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/lineReader.h"
#include "quor/chip/testing/ChipGestures.h"

template <class MakeBench>
void timeDesignReads(benchmark::State& state, std::string& text, MakeBench makeBench) {
  for (auto _ : state) {
    state.PauseTiming();
    auto bench = makeBench();
    std::FILE* stream = fmemopen(text.data(), text.size(), "r");
    platform::LineReader in(stream, 256);
    state.ResumeTiming();
    bench->parts().files.readCircuitFile(in);
    state.PauseTiming();
    std::fclose(stream);
    bench.reset();
    state.ResumeTiming();
  }
}

// A wire started at `start`, then pointer moves between two points beside it.
inline void timeWireModeMoves(benchmark::State& state, quor::testing::ChipGestures& g,
                              quor::DevicePoint start) {
  g.chip().enterWireMode();
  g.click(start);
  const quor::DevicePoint a{start.x + 60, start.y + 45};
  const quor::DevicePoint b{start.x + 90, start.y + 20};
  bool flip = false;
  for (auto _ : state) {
    g.move((flip = !flip) ? a : b);
  }
}
