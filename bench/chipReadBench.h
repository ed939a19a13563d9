#pragma once
// The loop of a design-file read benchmark: each iteration reads the text into a fresh bench,
// and only the read is timed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/lineReader.h"

template <class MakeBench>
void timeDesignReads(benchmark::State& state, std::string& text, MakeBench makeBench) {
  for (auto _ : state) {
    state.PauseTiming();
    auto bench = makeBench();
    std::FILE* stream = fmemopen(text.data(), text.size(), "r");
    platform::LineReader in(stream, 256);
    state.ResumeTiming();
    bench->chip().readCircuitFile(in);
    state.PauseTiming();
    std::fclose(stream);
    bench.reset();
    state.ResumeTiming();
  }
}
