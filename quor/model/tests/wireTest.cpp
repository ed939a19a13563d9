// Wires, Global Wires with their taps and level label, line intersections and zone markers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "elementScene.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/IOCell.h"
#include "quor/model/placed/Wire.h"
#include "quor/model/placed/ZoneMarker.h"
#include "quor/model/placed/lineIntersection.h"

namespace quor {
namespace {

// A picked end that lies on a Global Wire. Its wire pointers are left alone, so a test that marks
// ends must set them itself.
PickedNode globalWirePoint(float x, float y) {
  PickedNode node;
  node.result = 1;
  node.kind = NodeGlobalWire;
  node.worldPoint = {x, y};
  return node;
}

PickedNode portNode(float x, float y) {
  PickedNode node;
  node.result = 1;
  node.kind = NodePort;
  node.worldPoint = {x, y};
  return node;
}

TEST(Wire, HitTestAllowsOneZoomedUnitBesideTheLine) {
  // At zoom 1 a world unit is 4 pixels, so y = 204 is 51, which is 0.9 from a line at 50.1. At
  // zoom 2 it is 8 pixels: 403 lies 0.375 off, or 0.75 zoomed, and hits, while 404 lies 0.5 off,
  // or exactly 1.0, and misses. The limit itself is outside.
  const struct {
    float zoom;
    WorldPoint a, b;
    DevicePoint p;
    int hit;
  } cases[] = {
      {1.0f, {45, 50.1f}, {55, 50.1f}, {200, 204}, 1},  // 0.9 beside
      {1.0f, {45, 49.9f}, {55, 49.9f}, {200, 204}, 0},  // 1.1 beside
      {1.0f, {45.5f, 50}, {55.5f, 50}, {224, 200}, 1},  // 0.5 beyond the end
      {1.0f, {45, 50}, {55, 50}, {224, 200}, 0},        // 1.0 beyond
      {1.0f, {45, 50}, {55, 50}, {176, 200}, 0},        // 1.0 before the start
      {1.0f, {50, 50}, {50, 50}, {200, 203}, 1},        // a point of a wire
      {1.0f, {50, 50}, {50, 50}, {200, 204}, 0},
      {2.0f, {45, 50}, {55, 50}, {400, 403}, 1},
      {2.0f, {45, 50}, {55, 50}, {400, 404}, 0},
      {1.0f, {50, 40}, {50, 60}, {203, 200}, 1},  // vertical
      {1.0f, {40, 40}, {60, 60}, {200, 200}, 1},  // diagonal
  };
  for (const auto& c : cases) {
    ElementScene scene(400, 400, c.zoom);
    Wire wire(scene.canvas, c.a.x, c.a.y, c.b.x, c.b.y, portNode(c.a.x, c.a.y),
              portNode(c.b.x, c.b.y));
    EXPECT_EQ(wire.hitTest(c.p.x, c.p.y), c.hit)
        << "(" << c.a.x << ", " << c.a.y << ")-(" << c.b.x << ", " << c.b.y << ") at (" << c.p.x
        << ", " << c.p.y << ") zoom " << c.zoom;
  }
}

TEST(Wire, LineIntersection) {
  const struct {
    float x1, y1, x2, y2, x3, y3, x4, y4;
    WorldPoint point;
  } cases[] = {
      {0, 10, 100, 10, 30, 0, 30, 100, {30, 10}},
      {30, 0, 30, 100, 0, 10, 100, 10, {30, 10}},
      {0, 0, 10, 10, 0, 10, 10, 0, {5, 5}},
      {100, 10, 0, 10, 0, 0, 100, 100, {10, 10}},  // right to left is not vertical
      {0, 0, 10, 10, 0, 5, 10, 15, {0, 0}},        // parallel: the first line's start
      {0, 0, 0, 10, 5, 0, 5, 10, {5, 0}},          // two vertical lines
  };
  // The first two cases swap the lines and must agree. Lines that never meet still give a point:
  // sloping parallels the first line's start, two verticals a point on the second line.
  for (const auto& c : cases) {
    EXPECT_EQ(lineIntersection(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.point)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " x " << c.x3 << "," << c.y3 << " "
        << c.x4 << "," << c.y4;
  }
}

TEST(Wire, LevelLabelsInVolts) {
  EXPECT_DOUBLE_EQ(levelVolts(128), 128 * 0.02877 - 3.6826);
  // 128 * 0.02877 = 3.68256, so code 128 falls just below zero and tests the sign of a value that
  // rounds to nothing.
  EXPECT_NEAR(levelVolts(128), -0.00004, 1e-12);
  // A blank takes the place of the minus sign, which keeps these labels 9 characters long. A
  // negative value that rounds to 0.000 loses its sign.
  EXPECT_EQ(levelLabel(levelVolts(0)), "-3.683 V.");
  EXPECT_EQ(levelLabel(levelVolts(128)), " 0.000 V.");
  EXPECT_EQ(levelLabel(levelVolts(163)), " 1.007 V.");
  EXPECT_EQ(levelLabel(-0.00009), " 0.000 V.");
}

TEST(Wire, LevelLabelIgnoresACommaDecimalLocale) {
  // Asserted because without the locale the decimal point would stay a point and the test would
  // pass without testing anything.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the de_DE.UTF-8 locale is missing (scripts/install-deps generates it)";
  const std::string label = levelLabel(levelVolts(163));
  // The locale belongs to the whole process, so it is set back before the check and later tests do
  // not inherit the comma.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(label, " 1.007 V.");
}

// A horizontal Global Wire across the middle of a 768 x 537 view.
struct GlobalWireScene : ElementScene {
  GlobalWireScene() {
    // Values 1 and 2 are the start's x and y, values 3 and 4 the end's.
    wire.setValue1(10.0f);
    wire.setValue2(50.0f);
    wire.setValue3(90.0f);
    wire.setValue4(50.0f);
  }
  GWire wire{canvas};
};

TEST(Wire, GlobalWireColoursAndHitRectangle) {
  GlobalWireScene s;
  s.wire.setColour(0, 255, 0);
  s.wire.draw();
  std::vector<DcCall> calls = s.drawingCalls();
  ASSERT_EQ(calls.size(), 2u);
  // 90 * 7.68 = 691.2 and 50 * 5.37 = 268.5, rounded to 691 and 269. The hit rectangle is this
  // line grown by 3 pixels on every side, so even a level wire has an area to hit.
  EXPECT_EQ(calls[1].toString(), "lineTo(691,269)");
  EXPECT_EQ(calls[1].pen, qRgb(0, 255, 0));
  EXPECT_EQ(s.wire.getHitRect(), (DeviceRect{77 - 3, 269 - 3, 691 + 3, 269 + 3}));
  EXPECT_EQ(s.wire.getDeviceStart(), (DevicePoint{77, 269}));
  EXPECT_EQ(s.wire.getDeviceEnd(), (DevicePoint{691, 269}));

  // The colours have an order: a link turns the wire red whatever colour was set, and a selection
  // turns it blue even with a link.
  s.wire.addLink(0);
  s.wire.draw();
  EXPECT_EQ(s.drawingCalls()[1].pen, qRgb(255, 0, 0));
  s.wire.select();
  s.wire.draw();
  EXPECT_EQ(s.drawingCalls()[1].pen, qRgb(0, 0, 255));
}

TEST(Wire, TheReferenceWireShowsItsLevel) {
  GlobalWireScene s;
  s.wire.setMode5();
  EXPECT_TRUE(s.wire.isReferenceLevelWire());
  s.wire.setColour(255, 255, 0);
  s.wire.setShowLabel(1);
  s.wire.setLevelCode(163);
  s.wire.draw();
  EXPECT_EQ(s.dc().font().face, "Roman");
  EXPECT_EQ(s.dc().font().height, 20);
  EXPECT_EQ(s.dc().font().pitchAndFamily, 16);
  EXPECT_EQ(s.dc().textColor(), qRgb(0, 0, 0));
  EXPECT_EQ(s.dc().bkColor(), qRgb(255, 255, 0));
  const std::vector<DcCall> calls = s.drawingCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2].toString(), "textOut(8,446,\" 1.007 V.\")");
  // The recording context measures 7 x 13 pixels a character.
  EXPECT_EQ(s.wire.getLabelRect(), (DeviceRect{8, 446, 8 + 9 * 7, 446 + 13}));
  // In pixels this box runs from about 4 to 88 across and 440 to 473 down, so it encloses the text
  // rectangle with some room around it.
  EXPECT_EQ(s.wire.getLabelBox(), (WorldRect{0.5f, 82.0f, 11.5f, 88.0f}));

  s.wire.addLink(0);
  s.wire.draw();
  EXPECT_EQ(s.dc().textColor(), qRgb(255, 0, 0));

  // The two enable flags are read back through getCode2 and getCode3. Different values show that
  // they are not mixed up.
  s.wire.setVrefDacEnable(1);
  s.wire.setVmrEnable(0);
  EXPECT_EQ(s.wire.getCode2(), 1);
  EXPECT_EQ(s.wire.getCode3(), 0);
}

TEST(Wire, AttachingTwiceGivesOneTapAndOneLink) {
  GlobalWireScene s;
  PlacedObject element;
  element.setSerial(7);
  element.setValue1(30.0f);
  element.setValue2(0.0f);
  element.setValue3(30.0f);
  element.setValue4(100.0f);
  // The element's line stands at x = 30 and the wire lies at y = 50, so the tap goes where they
  // cross.
  EXPECT_EQ(s.wire.attachElement(element, 4), (WorldPoint{30.0f, 50.0f}));
  element.setValue1(60.0f);  // found by its serial number, not by its line
  element.setValue3(60.0f);
  EXPECT_EQ(s.wire.attachElement(element, 5), (WorldPoint{30.0f, 50.0f}));
  ASSERT_EQ(s.wire.getTaps().getSize(), 1);
  // The second call changed nothing: the tap keeps its first point and port 4, not 5, and no
  // second link is counted.
  EXPECT_EQ(s.wire.getTaps().getAt(0), (tap{&element, 7, 30.0f, 50.0f, 4}));
  EXPECT_EQ(s.wire.getLinkCount(0), 1);

  s.wire.select();
  // Throws away the calls recorded so far, so that the emptiness checked below speaks for
  // detachElement alone.
  s.drawingCalls();
  PlacedObject stranger;
  stranger.setSerial(8);
  s.wire.detachElement(stranger);
  EXPECT_TRUE(s.drawingCalls().empty());
  s.wire.detachElement(element);
  EXPECT_EQ(s.wire.getTaps().getSize(), 0);
  // Detaching takes away the tap and the selection but leaves the link count as it is.
  EXPECT_EQ(s.wire.getLinkCount(0), 1);
  EXPECT_EQ(s.wire.isSelected(), 0);
  const std::vector<DcCall> calls = s.drawingCalls();
  ASSERT_EQ(calls.size(), 1u);
  // The black dot covers the old tap at (30,50), reaching 0.5 to either side and 0.75 up and down.
  const DeviceRect mark = s.canvas.worldRectToDevice(29.5f, 49.25f, 30.5f, 50.75f);
  EXPECT_EQ(calls[0].name, "ellipse");
  EXPECT_EQ(calls[0].args, (std::vector<int>{mark.left, mark.top, mark.right, mark.bottom}));
  EXPECT_EQ(calls[0].pen, qRgb(0, 0, 0));
  EXPECT_EQ(calls[0].brush, qRgb(0, 0, 0));
}

TEST(Wire, GlobalWiresCrossWhereTheirLinesMeet) {
  GlobalWireScene s;
  GWire column(s.canvas);
  column.setValue1(40.0f);
  column.setValue2(5.0f);
  column.setValue3(40.0f);
  column.setValue4(95.0f);
  EXPECT_EQ(s.wire.crossingPoint(column), (WorldPoint{40.0f, 50.0f}));
  EXPECT_EQ(column.crossingPoint(s.wire), (WorldPoint{40.0f, 50.0f}));
}

TEST(Wire, BothEndsOnGlobalWiresDrawOnlyTwoDots) {
  ElementScene s;
  Wire wire(s.canvas, 30, 40, 60, 40, globalWirePoint(30, 40), globalWirePoint(60, 40));
  // Set to something other than CopyPen so that the test can tell whether draw() puts the caller's
  // mode back after painting its dots with CopyPen.
  s.dc().setRop2(rop2::XorPen);
  wire.draw();
  EXPECT_EQ(s.dc().rop2(), rop2::XorPen);
  const std::vector<DcCall> calls = s.drawingCalls();
  // No moveTo or lineTo may appear: with both ends on Global Wires the connection itself stays
  // undrawn.
  ASSERT_EQ(calls.size(), 2u);
  for (const DcCall& call : calls) {
    EXPECT_EQ(call.name, "ellipse");
    EXPECT_EQ(call.pen, qRgb(255, 0, 0));
    EXPECT_EQ(call.brush, qRgb(255, 0, 0));
    EXPECT_EQ(call.rop2, rop2::CopyPen);
  }
  // The half height is a fixed 0.75, and only the half width is scaled by the aspect ratio.
  const DeviceRect first = s.canvas.worldRectToDevice(30 - 0.75f * s.canvas.aspectRatio(), 39.25f,
                                                      30 + 0.75f * s.canvas.aspectRatio(), 40.75f);
  EXPECT_EQ(calls[0].args, (std::vector<int>{first.left, first.top, first.right, first.bottom}));
}

TEST(Wire, AnEndOnAnIOCellPinStartsAtThePin) {
  ElementScene s;
  IOCell cell(s.canvas);
  cell.setPosition(50.0f, 80.0f, 0.0f);
  cell.draw(0);
  PickedNode pin;
  pin.result = 1;
  pin.kind = NodeIOCell;
  pin.ioCell = &cell;
  pin.port = 0;
  pin.pin0 = 1;
  // The wire is given (10,10) for this end, far from the cell at (50,80), so a start at the pin
  // can only come from the cell.
  Wire wire(s.canvas, 10, 10, 70, 60, pin, portNode(70, 60));
  s.drawingCalls();
  wire.draw();
  const DevicePoint start = cell.getPinPoint(0);
  const DevicePoint end = s.canvas.worldToDevice(70, 60);
  std::vector<DcCall> calls = s.drawingCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args, (std::vector<int>{start.x, start.y}));
  EXPECT_EQ(calls[1].args, (std::vector<int>{end.x, end.y}));
  EXPECT_EQ(calls[1].pen, qRgb(0, 255, 255));

  wire.select();
  wire.draw();
  calls = s.drawingCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].pen, qRgb(0, 0, 0));
}

TEST(Wire, MarkingTheEndsFlagsWhatTheyTouch) {
  ElementScene s;
  GWire row(s.canvas);
  GWire column(s.canvas);
  Circuit circuit(s.canvas);
  IOCell cell(s.canvas);
  // A junction names two wires, and marking an end there must flag both of them.
  PickedNode junction = globalWirePoint(20, 20);
  junction.wireA = &row;
  junction.wireB = &column;
  junction.junction = 1;
  PickedNode pin;
  pin.kind = NodeIOCell;
  pin.ioCell = &cell;
  pin.port = 1;
  pin.pin1 = 1;
  Wire toPin(s.canvas, 20, 20, 50, 50, junction, pin);
  PickedNode port = portNode(60, 60);
  port.circuit = &circuit;
  port.port = 3;
  Wire toPort(s.canvas, 20, 20, 60, 60, junction, port);

  // Both wires share the junction, but each has its own far end, which makes it visible below
  // whose marks are removed.
  toPin.markEnds();
  toPort.markEnds();
  EXPECT_EQ(row.isFlagged(), 1);
  EXPECT_EQ(column.isFlagged(), 1);
  EXPECT_EQ(cell.getPortMark(1), 1);
  EXPECT_EQ(cell.getPortMark(0), 0);
  EXPECT_EQ(circuit.getPortMark(3), 1);
  EXPECT_EQ(toPin.getEndA().portMark, 1);
  EXPECT_EQ(toPin.getEndB().portMark, 1);

  toPin.unmarkEnds();
  // The flags are not counted: unmarking one wire clears them although the other is still marked
  // at the same junction. The circuit's port, which only the other wire touches, keeps its mark.
  EXPECT_EQ(row.isFlagged(), 0);
  EXPECT_EQ(column.isFlagged(), 0);
  EXPECT_EQ(cell.getPortMark(1), 0);
  EXPECT_EQ(circuit.getPortMark(3), 1);
  EXPECT_EQ(toPin.getEndB().portMark, 0);
  EXPECT_EQ(toPin.getMidpoint(), (WorldPoint{35.0f, 35.0f}));
}

TEST(Wire, ZoneMarkersAreOutlinesBlackWhileOccupied) {
  ElementScene s(400, 200);
  ZoneMarker marker(s.canvas);
  marker.setPosition(50.0f, 50.0f, 20.0f);
  // The size of 20 is the full height. The width shrinks by 200 / 400 to 10, which makes the
  // marker square in pixels: 40 by 40.
  EXPECT_EQ(marker.getRect(), (WorldRect{45.0f, 40.0f, 55.0f, 60.0f}));
  EXPECT_EQ(marker.getExtra(), 20.0f);
  marker.draw();
  std::vector<DcCall> calls = s.drawingCalls();
  // One move and four lines: the outline returns to its first corner, and the third call reaches
  // the opposite one.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].toString(), "moveTo(180,80)");
  EXPECT_EQ(calls[2].toString(), "lineTo(220,120)");
  for (const DcCall& call : calls) EXPECT_EQ(call.pen, qRgb(225, 205, 225));

  marker.select();
  marker.draw();
  calls = s.drawingCalls();
  ASSERT_EQ(calls.size(), 5u);
  for (const DcCall& call : calls) EXPECT_EQ(call.pen, qRgb(0, 0, 0));

  // The rectangle follows the canvas's proportions at every drawing.
  s.host.setClientSize(400, 400);
  // The canvas must take over the new client size before the drawing, which then widens the marker
  // from 10 to 20 in the square view.
  s.canvas.updateExtents();
  marker.draw();
  EXPECT_EQ(marker.getRect(), (WorldRect{40.0f, 40.0f, 60.0f, 60.0f}));
}

}  // namespace
}  // namespace quor
