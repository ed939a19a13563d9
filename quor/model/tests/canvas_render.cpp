// Renders a sample of everything the canvas draws into a PNG, for looking at:
//
//   canvas_render <out.png> [--print] [--start DIR]
//
// The screen version is a 768 x 537 view on black; with --print the same drawing goes onto a
// white page through the printing context, with its exchanged pens and stroke-text labels.
// DIR is the start directory whose quordata/SROMFONT holds the stroke font (by default the one
// this build lays out). The exit code is 1 when a message box came up or the file could not be
// written.

#include <stdlib.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/canvas/bitmaps.h"
#include "quor/model/dc/PrinterDC.h"
#include "quor/model/testing/CountingMessageSink.h"
#include "quor/model/testing/FakeCanvasHost.h"

namespace {

constexpr int Width = 768;
constexpr int Height = 537;

void drawSample(quor::CCanvas& c) {
  using quor::ShapePoint;

  c.setPenColor(255, 255, 255);
  c.drawStrokeText(2, 3, 1.6f, "canvas_render: lines, shapes, text, labels, bitmaps");

  // A fan of lines in the colours the chip models use.
  const int colours[][3] = {{255, 0, 0}, {255, 255, 0}, {0, 255, 0},     {0, 255, 255},
                            {0, 0, 255}, {255, 0, 255}, {255, 255, 255}, {225, 205, 225}};
  for (int i = 0; i < 8; ++i) {
    c.setPenColor(colours[i][0], colours[i][1], colours[i][2]);
    c.moveTo(2, 30);
    c.lineTo(2 + 2.0f * i, 10);
    c.moveTo(2, 30);
    c.lineToOffset(2, 30, 18, -2.5f * i);
  }

  // Outlines and filled boxes.
  c.setPenColor(0, 255, 0);
  c.drawRectWorld(22, 10, 32, 30);
  c.setPenColor(255, 255, 0);
  c.setBrushColor(0, 0, 160);
  c.drawBox(1, 40, 15, -5, -4, 5, 4);
  c.drawBox(2, 40, 26, -5, -3, 5, 3);
  c.setPenColor(0, 255, 255);
  c.setBrushColor(140, 0, 0);
  quor::DeviceRect r = c.worldRectToDevice(47, 10, 55, 30);
  c.fillRectDevice(r.left, r.top, r.right, r.bottom);

  // Circles and an ellipse.
  c.setPenColor(255, 0, 255);
  c.setBrushColor(60, 0, 60);
  c.drawCircle(62, 15, 4);
  c.setPenColor(255, 255, 255);
  c.setBrushColor(0, 90, 0);
  c.drawCircle(62, 26, 3);
  quor::DeviceRect e = c.worldRectToDevice(68, 10, 74, 30);
  c.setPenColor(255, 128, 0);
  c.setBrushColor(0, 0, 0);
  c.ellipseDevice(e.left, e.top, e.right, e.bottom);

  // A filled star and the outline of an arrow.
  const std::vector<ShapePoint> star = {{0, -10}, {3, -3},  {10, -3}, {4, 2},    {6, 10},
                                        {0, 5},   {-6, 10}, {-4, 2},  {-10, -3}, {-3, -3}};
  c.setPenColor(255, 255, 0);
  c.setBrushColor(255, 128, 0);
  c.drawPolygon(2, 84, 20, 14, star);
  const std::vector<ShapePoint> arrow = {{0, -2}, {6, -2}, {6, -5}, {10, 0},
                                         {6, 5},  {6, 2},  {0, 2}};
  c.setPenColor(0, 255, 255);
  c.drawPolygon(1, 90, 30, 8, arrow);

  // Device text in the stand-in of the stroked serif face, and labels.
  c.setFont(0, 16, "Roman", 22, quor::bkMode::Transparent, 255, 255, 255, 0, 0, 0);
  c.drawText(2, 34, "Roman: Gain 20 dB, fc 1.25 kHz");
  c.drawLabel(64, 36, "Vref 1.50 V", 255, 255, 0, 1);
  c.drawLabel(84, 36, "label (xor)", 0, 255, 0, 2);
  c.drawLabel(84, 40, "label (xor)", 0, 255, 0, 2);
  c.drawLabel(84, 40, "label (xor)", 0, 255, 0, 2);  // drawn twice: gone again

  // The five glyphs, or-ed onto the drawing.
  const int ids[] = {quor::bitmapId::ProbeChannel1, quor::bitmapId::ProbeChannel2,
                     quor::bitmapId::ProbeChannel3, quor::bitmapId::ProbeChannel4,
                     quor::bitmapId::SignalGenerator};
  for (int i = 0; i < 5; ++i) {
    float x = 4 + 12.0f * i;
    c.drawBitmapStretched(ids[i], x, 46, quor::rop3::SrcPaint);
    c.setPenColor(200, 200, 200);
    c.drawStrokeText(x, 60, 1.5f, std::to_string(ids[i]));
  }
  c.drawBitmapStretched(quor::bitmapId::ProbeChannel1, quor::DeviceRect{560, 245, 624, 309},
                        quor::rop3::SrcPaint);

  // Every printable character of the stroke font.
  c.setPenColor(255, 255, 255);
  std::string line;
  float y = 68;
  for (int code = 32; code < 127; ++code) {
    line.push_back(static_cast<char>(code));
    if (line.size() == 24 || code == 126) {
      c.drawStrokeText(2, y, 2.4f, line);
      line.clear();
      y += 8.5f;
    }
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  std::string output;
  std::string start = START_DIR;
  bool print = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--print") {
      print = true;
    } else if (arg == "--start" && i + 1 < argc) {
      start = argv[++i];
    } else if (output.empty() && !arg.empty() && arg[0] != '-') {
      output = arg;
    } else {
      output.clear();
      break;
    }
  }
  if (output.empty()) {
    std::fprintf(stderr, "usage: canvas_render <out.png> [--print] [--start DIR]\n");
    return 2;
  }

  // Nothing is shown on a screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  quor::testing::CountingMessageSink sink("canvas_render");
  platform::ScopedMessageSink sinkGuard(sink);

  quor::testing::FakeCanvasHost host(Width, Height, quor::testing::FakeCanvasHost::DcKind::Image);
  quor::CCanvas canvas(host);
  canvas.getDC();
  canvas.setText(start);
  canvas.updateExtents();

  QImage picture;
  if (print) {
    QImage page(Width, Height, QImage::Format_RGB32);
    page.fill(qRgb(255, 255, 255));
    {
      QPainter painter(&page);
      quor::PrinterDC printer(painter);
      canvas.setDC(printer);
      drawSample(canvas);
      canvas.getDC();
    }
    picture = page;
  } else {
    drawSample(canvas);
    picture = host.backBuffer();
  }
  if (!picture.save(QString::fromStdString(output), "PNG")) {
    std::fprintf(stderr, "canvas_render: cannot write %s\n", output.c_str());
    return 1;
  }
  return sink.count() == 0 ? 0 : 1;
}
