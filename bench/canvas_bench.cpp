// What dragging and repainting cost on the canvas's back buffer.
//
//   XorDragStep: one mouse move while an IPmodule is dragged on a 1920 x 1080 view: its outline
//   (40 lines) and its label are drawn again in exclusive-or at the old place, which erases them,
//   and once more at the new place.
//   StrokeTextLine: one line of 60 characters of stroke text, as printed titles and I/O-cell names
//   are drawn.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <cmath>
#include <string>

#include "offscreenBenchmarkMain.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/testing/FakeCanvasHost.h"

namespace {

struct Scene {
  Scene() : host(1920, 1080, quor::testing::FakeCanvasHost::DcKind::Image) {
    canvas.getDC();
    canvas.setText(START_DIR);
    canvas.updateExtents();
  }
  quor::testing::FakeCanvasHost host;
  quor::CCanvas canvas{host};
};

// An IPmodule-like symbol: a ring of 40 segments around (x, y) and its name below.
void drawSymbol(quor::CCanvas& canvas, float x, float y) {
  constexpr int Segments = 40;
  canvas.moveTo(x + 6, y);
  for (int i = 1; i <= Segments; ++i) {
    double a = 2 * 3.14159265358979 * i / Segments;
    canvas.lineTo(x + static_cast<float>(6 * std::cos(a)), y + static_cast<float>(4 * std::sin(a)));
  }
  canvas.drawLabel(x, y + 5, "Gain stage", 255, 255, 0, 2);
}

void XorDragStep(benchmark::State& state) {
  Scene s;
  s.canvas.setPenColor(255, 255, 0);
  s.canvas.setROP(quor::rop2::XorPen);
  float x = 20, y = 30;
  drawSymbol(s.canvas, x, y);
  for (auto _ : state) {
    drawSymbol(s.canvas, x, y);
    x = x < 80 ? x + 0.37f : 20;
    y = y < 70 ? y + 0.21f : 30;
    drawSymbol(s.canvas, x, y);
  }
}
BENCHMARK(XorDragStep);

void StrokeTextLine(benchmark::State& state) {
  Scene s;
  s.canvas.setPenColor(255, 255, 255);
  const std::string text = "Circuits/lowpass filter 1.25 kHz, gain 20 dB (QXCA217) #0123";
  for (auto _ : state) s.canvas.drawStrokeText(2, 50, 1.5f, text);
}
BENCHMARK(StrokeTextLine);

}  // namespace

OFFSCREEN_BENCHMARK_MAIN()
