#pragma once
// The main of a benchmark that draws with Qt: the off-screen platform unless another is set, one
// QGuiApplication, then Google Benchmark.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QGuiApplication>

#define OFFSCREEN_BENCHMARK_MAIN()                                    \
  int main(int argc, char** argv) {                                   \
    setenv("QT_QPA_PLATFORM", "offscreen", 0);                        \
    QGuiApplication app(argc, argv);                                  \
    benchmark::Initialize(&argc, argv);                               \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    benchmark::RunSpecifiedBenchmarks();                              \
    benchmark::Shutdown();                                            \
    return 0;                                                         \
  }
