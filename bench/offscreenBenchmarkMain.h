#pragma once
// The main of a benchmark that draws with Qt: the off-screen platform unless another is set, one
// QGuiApplication (or the application class given, for widgets), then Google Benchmark.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QGuiApplication>

#define OFFSCREEN_BENCHMARK_MAIN() OFFSCREEN_BENCHMARK_MAIN_WITH(QGuiApplication)

#define OFFSCREEN_BENCHMARK_MAIN_WITH(Application)                    \
  int main(int argc, char** argv) {                                   \
    setenv("QT_QPA_PLATFORM", "offscreen", 0);                        \
    Application app(argc, argv);                                      \
    benchmark::Initialize(&argc, argv);                               \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    benchmark::RunSpecifiedBenchmarks();                              \
    benchmark::Shutdown();                                            \
    return 0;                                                         \
  }
