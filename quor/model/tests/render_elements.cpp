// Draws a sample of the placed elements into a PNG, for looking at:
//
//   render_elements <start directory> <out.png>
//
// A 768 x 537 view on black: I/O cells of the first model at 0, 90 and -90 degrees with their
// switches and amplifiers on and a linked pin, a wire from a pin to a dot on a Global Wire, the
// reference wire with its level label, two zone markers (the occupied one is black on black), the
// second model's I/O cell in its four orientations and a third model's cell without a height.
// The start directory's quordata/SROMFONT gives the stroke text. The exit code is 1 when a
// message box came up or the file could not be written.

#include <stdlib.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <string>

#include "platform/messages.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/IOCell.h"
#include "quor/model/placed/Wire.h"
#include "quor/model/placed/ZoneMarker.h"
#include "quor/model/placed/iocell384.h"
#include "quor/model/placed/iocell459.h"
#include "quor/model/testing/CountingMessageSink.h"
#include "quor/model/testing/FakeCanvasHost.h"

namespace {

constexpr int Width = 768;
constexpr int Height = 537;

void drawSample(quor::CCanvas& c) {
  using namespace quor;

  c.setPenColor(255, 255, 255);
  c.drawStrokeText(1.5f, 3.0f, 1.2f, "render_elements");

  ZoneMarker free(c);
  free.setPosition(22.0f, 10.0f, 8.0f);
  free.draw();
  ZoneMarker occupied(c);
  occupied.setPosition(34.0f, 10.0f, 8.0f);
  occupied.select();
  occupied.draw();

  IOCell left(c);
  left.setPosition(6.0f, 40.0f, 0.0f);
  left.setRotation(90.0f);
  left.setName("LB");
  left.toggleStateA();
  left.toggleStateB();
  left.addLink(0);
  left.drawFull();

  IOCell right(c);
  right.setPosition(46.0f, 40.0f, 0.0f);
  right.setRotation(-90.0f);
  right.setName("RB");
  right.toggleStateA();
  right.toggleStateB();
  right.drawFull();

  IOCell bottom(c);
  bottom.setPosition(26.0f, 68.0f, 0.0f);
  bottom.setRotation(0.0f);
  bottom.setName("D3");
  bottom.toggleStateA();
  bottom.toggleStateB();
  bottom.drawFull();

  // A Global Wire with a wire from the left cell's input pin ending on it in a dot.
  GWire row(c);
  row.setValue1(12.0f);
  row.setValue2(24.0f);
  row.setValue3(42.0f);
  row.setValue4(24.0f);
  row.addLink(0);
  row.draw();
  PickedNode pin;
  pin.result = 1;
  pin.kind = NodeIOCell;
  pin.ioCell = &left;
  pin.port = 0;
  pin.pin0 = 1;
  PickedNode onRow;
  onRow.result = 1;
  onRow.kind = NodeGlobalWire;
  onRow.wireA = &row;
  onRow.worldPoint = {20.0f, 24.0f};
  Wire wire(c, 0.0f, 0.0f, 20.0f, 24.0f, pin, onRow);
  wire.draw();

  GWire reference(c);
  reference.setValue1(3.0f);
  reference.setValue2(92.0f);
  reference.setValue3(97.0f);
  reference.setValue4(92.0f);
  reference.setMode5();
  reference.setColour(255, 255, 0);
  reference.setShowLabel(1);
  reference.setLevelCode(163);
  reference.draw();

  const struct {
    int orientation;
    float x, y;
    const char* name;
  } cells384[] = {{IOCellLeft, 58.0f, 40.0f, "IN"},
                  {IOCellRight, 95.0f, 56.0f, "IN"},
                  {IOCellTop, 80.0f, 8.0f, "OUT"},
                  {IOCellBottom, 80.0f, 84.0f, "OUT"}};
  for (const auto& p : cells384) {
    iocell384 cell(c, p.orientation);
    cell.setPosition(p.x, p.y);
    cell.setWidth(12.0f);
    cell.setHeight(4.0f);
    cell.setName(p.name);
    cell.resetPins();
    if (p.orientation == IOCellTop) cell.addLink(1);
    cell.draw();
  }

  iocell459 square(c, IOCellBottom);
  square.setPosition(60.0f, 72.0f);
  square.setWidth(7.0f);
  square.setName("459");
  square.draw();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: render_elements <start directory> <out.png>\n");
    return 2;
  }
  const std::string start = argv[1];
  const std::string output = argv[2];

  // Nothing is shown on a screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  quor::testing::CountingMessageSink sink("render_elements");
  platform::ScopedMessageSink sinkGuard(sink);

  quor::testing::FakeCanvasHost host(Width, Height, quor::testing::FakeCanvasHost::DcKind::Image);
  quor::CCanvas canvas(host);
  canvas.getDC();
  canvas.setText(start);
  canvas.updateExtents();
  drawSample(canvas);

  if (!host.backBuffer().save(QString::fromStdString(output), "PNG")) {
    std::fprintf(stderr, "render_elements: cannot write %s\n", output.c_str());
    return 1;
  }
  return sink.count() == 0 ? 0 : 1;
}
