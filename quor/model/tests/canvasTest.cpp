// The canvas: world and device coordinates, zoom and scrolling, printing state, the shapes as they
// reach the device context, and the host services.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/recordingMessageSink.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/testing/FakeCanvasHost.h"
#include "quor/model/testing/FakeInterpreterClient.h"
#include "quor/model/testing/RecordingFramePort.h"
#include "testSupport.h"

namespace quor {
namespace {

using ::testing::ElementsAre;
using testing::FakeCanvasHost;
using ::testing::IsEmpty;

// Drives a CCanvas against a fake host and a recording device context, then compares coordinates,
// recorded drawing operations and host calls with worked-out values. A Scene sets up host, scroll
// position, zoom and extents in the order the canvas needs, and its drawn() hands over the
// operations recorded since the last call. Sizes are mostly 800x600 or 1000x1000, so that one
// world unit, a hundredth of the client area, is a whole number of pixels. Printing is entered
// with setDC on a second recorder and left with getDC.
constexpr float Tolerance = 1e-5f;

// A canvas on a host of the given size, extents read as the view does at its first paint.
struct Scene {
  // Scroll position and zoom are in place before updateExtents, which derives the scale and origin
  // from them. getDC comes first because dc() dereferences the recorder.
  explicit Scene(int width, int height, float zoom = 1.0f, DevicePoint scroll = {})
      : host(width, height) {
    host.setScrollPosition(scroll.x, scroll.y);
    canvas.getDC();
    canvas.setZoom(zoom);
    canvas.updateExtents();
    canvas.updateScrollSizes();
  }
  RecordingDC& dc() { return *host.recordingDC(); }
  // Copies the operations before clearing them, so each check sees only what was drawn since the
  // one before.
  std::vector<std::string> drawn() {
    std::vector<std::string> out = dc().drawing();
    dc().clear();
    return out;
  }

  // Must stay declared ahead of the canvas, which is constructed with a reference to it and is
  // destroyed before it.
  FakeCanvasHost host;
  CCanvas canvas{host};
};

// Device position is world position times pixels per unit, less the scroll origin. At 800 wide and
// zoom 2 a unit is 16 pixels, so x = 50 with a scroll of 100 gives 800 - 100 = 700. The last case
// shows halves going away from zero on both sides.
TEST(Canvas, WorldToDeviceFollowsSizeZoomAndScroll) {
  struct Case {
    int width, height;
    float zoom;
    DevicePoint scroll;
    float x, y;
    DevicePoint device;
  } cases[] = {
      {800, 600, 1.0f, {0, 0}, 50, 50, {400, 300}},
      {800, 600, 2.0f, {0, 0}, 50, 50, {800, 600}},
      {800, 600, 2.0f, {100, 0}, 50, 50, {700, 600}},
      // 50 * 5.37f is 268.49999 in double but 268.5 as a float: the float product is rounded.
      {768, 537, 1.0f, {0, 0}, 50, 50, {384, 269}},
      {100, 100, 1.0f, {0, 0}, 0.5f, -0.5f, {1, -1}},
  };
  for (const Case& c : cases) {
    Scene s(c.width, c.height, c.zoom, c.scroll);
    EXPECT_EQ(s.canvas.worldToDevice(c.x, c.y), c.device)
        << c.width << "x" << c.height << " zoom " << c.zoom;
  }
}

TEST(Canvas, RoundToIntTakesHalvesAwayFromZero) {
  EXPECT_EQ(roundToInt(0.5f), 1);
  EXPECT_EQ(roundToInt(-0.5f), -1);
  EXPECT_EQ(roundToInt(2.4999f), 2);
  EXPECT_EQ(roundToInt(-2.5f), -3);
  // Values beyond the int range are held at 2^30 in either direction, since converting such a
  // float to int directly is undefined.
  EXPECT_EQ(roundToInt(1e20f), 1 << 30);
  EXPECT_EQ(roundToInt(-1e20f), -(1 << 30));
}

TEST(Canvas, ScrollOriginIsHeldAt16383AndConvertsBothWays) {
  Scene s(800, 600, 1.0f, {20000, 5});
  EXPECT_EQ(s.canvas.getOrigin(), (DevicePoint{16383, 5}));

  // Moving the host's scroll bar alone does not change the canvas; readScrollPosition takes it
  // over. The device corner (0,0) is then 16383 / 8 = 2047.875 units across and 16383 / 6 = 2730.5
  // down.
  s.host.setScrollPosition(16383, 16383);
  s.canvas.readScrollPosition();
  WorldPoint w = s.canvas.deviceToWorld(0, 0);
  EXPECT_NEAR(w.x, 2047.875f, Tolerance);
  EXPECT_NEAR(w.y, 2730.5f, Tolerance);
  EXPECT_EQ(s.canvas.worldToDevice(w.x, w.y), (DevicePoint{0, 0}));
}

TEST(Canvas, ZoomIsClampedToOneToTen) {
  FakeCanvasHost host;
  CCanvas canvas(host);
  canvas.setZoom(0.5f);
  EXPECT_EQ(canvas.getZoom(), 1.0f);
  canvas.setZoom(12.0f);
  EXPECT_EQ(canvas.getZoom(), 10.0f);
  canvas.setZoom(8.0f);
  canvas.setZoom(canvas.getZoom() * 1.25f);
  EXPECT_EQ(canvas.getZoom(), 10.0f);
}

// The cached rect and the zoomed sizes use the whole part of the zoom, while scroll sizes and
// scale use all of it. At 1.25 the rect stays 800x600 but the scroll size is 1000x750; at 2.5 the
// rect is doubled to 1600x1200.
TEST(Canvas, FractionalZoomScalesScrollSizesButNotTheCachedRect) {
  Scene s(800, 600, 1.25f);
  EXPECT_EQ(s.canvas.getClientRect(), (DeviceRect{0, 0, 800, 600}));
  EXPECT_EQ(s.canvas.getZoomedWidth(), 800);
  EXPECT_EQ(s.canvas.getZoomedHeight(), 600);
  EXPECT_EQ(s.host.scrollSizes(), (DeviceSize{1000, 750}));
  EXPECT_NEAR(s.canvas.pixelsPerUnit().width, 10.0f, Tolerance);
  EXPECT_NEAR(s.canvas.pixelsPerUnit().height, 7.5f, Tolerance);

  Scene twice(800, 600, 2.5f);
  EXPECT_EQ(twice.canvas.getClientRect(), (DeviceRect{0, 0, 1600, 1200}));
}

// On paper the vertical scale is the horizontal one times 0.65: 50 * 8 * 0.65 = 260. On the screen
// it comes from the client height, 50 * 6 = 300, and getDC must bring that back.
TEST(Canvas, PrintingUsesTheWidthForBothAxes) {
  Scene s(800, 600);
  RecordingDC printer;
  s.canvas.setDC(printer);
  EXPECT_TRUE(s.canvas.isPrinting());
  EXPECT_EQ(s.canvas.aspectRatio(), 0.65f);
  EXPECT_EQ(s.canvas.worldToDevice(50, 50), (DevicePoint{400, 260}));

  s.canvas.getDC();
  EXPECT_FALSE(s.canvas.isPrinting());
  EXPECT_EQ(s.canvas.aspectRatio(), 0.75f);
  EXPECT_EQ(s.canvas.worldToDevice(50, 50), (DevicePoint{400, 300}));
}

TEST(Canvas, GridPointLeavesMarginsAndLiftsRows) {
  WorldPoint p = gridPoint(10, 10, 0, 0);
  EXPECT_NEAR(p.x, 12.5f, Tolerance);
  EXPECT_NEAR(p.y, 10.833333f, Tolerance);
}

TEST(Canvas, ClientWithoutAreaKeepsTheLastGeometry) {
  Scene s(800, 600, 1.0f, {10, 20});
  s.host.clearCalls();
  // A height of zero makes updateExtents keep everything, the scroll origin included: the host's
  // new 300,300 is not taken, so world (50,50) stays at 400 - 10 and 300 - 20.
  s.host.setClientSize(800, 0);
  s.host.setScrollPosition(300, 300);
  s.canvas.updateExtents();
  s.canvas.updateScrollSizes();
  EXPECT_EQ(s.canvas.getWidth(), 800);
  EXPECT_EQ(s.canvas.getHeight(), 600);
  EXPECT_EQ(s.canvas.getClientRect(), (DeviceRect{0, 0, 800, 600}));
  EXPECT_EQ(s.canvas.getOrigin(), (DevicePoint{10, 20}));
  EXPECT_EQ(s.canvas.pixelsPerUnit().height, 6.0f);
  EXPECT_EQ(s.canvas.worldToDevice(50, 50), (DevicePoint{390, 280}));
  EXPECT_THAT(s.host.calls(), ElementsAre("bringToTop"));
}

TEST(Canvas, NewCanvasKeepsUnitScaleUntilExtentsArrive) {
  // With a host of no size the extents are never set, so the scale stays at one pixel per unit in
  // both directions. Zoom 2 has no effect on it, nor has switching to a printer.
  FakeCanvasHost host(0, 0);
  CCanvas canvas(host);
  canvas.getDC();
  canvas.setZoom(2.0f);
  canvas.readScrollPosition();
  auto expectUnitScale = [&] {
    EXPECT_EQ(canvas.pixelsPerUnit(), (WorldSize{1.0f, 1.0f}));
    EXPECT_EQ(canvas.unitsPerPixel(), (WorldSize{1.0f, 1.0f}));
    EXPECT_EQ(canvas.aspectRatio(), 1.0f);
    EXPECT_EQ(canvas.worldToDevice(50, 50), (DevicePoint{50, 50}));
  };
  expectUnitScale();
  RecordingDC printer;
  canvas.setDC(printer);
  expectUnitScale();
}

TEST(Canvas, FixedClientSizeHoldsTheDesignFileGeometry) {
  // 1000x400 at zoom 2 gives 20 and 8 pixels per unit, so (50,50) lands on 1000 - 50 and 400 - 30.
  // All three settings differ from the fixed 768x537, zoom 1, unscrolled geometry, so a value that
  // is not replaced or not restored shows up.
  Scene s(1000, 400, 2.0f, {50, 30});
  ASSERT_EQ(s.canvas.worldToDevice(50, 50), (DevicePoint{950, 370}));
  {
    CCanvas::FixedClientSize fixed(s.canvas);
    EXPECT_EQ(s.canvas.worldToDevice(50, 50), (DevicePoint{384, 269}));
    EXPECT_EQ(s.canvas.getZoom(), 1.0f);
    // A dialog of the load may repaint the view meanwhile.
    s.host.clearCalls();
    // While the guard lives these three calls must neither change the geometry nor reach the host.
    s.canvas.updateExtents();
    s.canvas.updateScrollSizes();
    s.canvas.readScrollPosition();
    EXPECT_EQ(s.canvas.worldToDevice(50, 50), (DevicePoint{384, 269}));
    EXPECT_EQ(s.canvas.getWidth(), 768);
    EXPECT_THAT(s.host.calls(), IsEmpty());
  }
  EXPECT_EQ(s.canvas.worldToDevice(50, 50), (DevicePoint{950, 370}));
  EXPECT_EQ(s.canvas.getZoom(), 2.0f);
  EXPECT_EQ(s.canvas.getOrigin(), (DevicePoint{50, 30}));
  EXPECT_EQ(s.canvas.getClientRect(), (DeviceRect{0, 0, 2000, 800}));
}

// The side is measured by the vertical scale, 10 * 6 = 60 pixels, and used for both directions, so
// the square stays square. The filled form passes a rectangle one pixel larger on each side than
// the rect it returns; modes 0 and 3 return the rect without drawing.
TEST(Canvas, SquareReturnsItsRectInEveryModeAndDrawsModesOneAndTwo) {
  Scene s(800, 600);
  std::vector<std::vector<std::string>> expected = {
      {},
      {"moveTo(370,270)", "lineTo(430,270)", "lineTo(430,330)", "lineTo(370,330)",
       "lineTo(370,270)"},
      {"rectangle(369,269,431,331)"},
      {},
  };
  for (int mode = 0; mode <= 3; ++mode) {
    EXPECT_EQ(s.canvas.drawSquare(mode, 50, 50, 10), (DeviceRect{370, 270, 430, 330}))
        << "mode " << mode;
    EXPECT_EQ(s.drawn(), expected[mode]) << "mode " << mode;
  }
}

// The size is the width of the finished shape, measured by the vertical scale: 5 units * 5 pixels
// = 25, so a shape 10 wide is enlarged 2.5 times. The given point is its upper left corner here,
// not its centre.
TEST(Canvas, PolygonScalesToItsWidthAndKeepsTwentyPoints) {
  Scene s(1000, 500);
  const std::vector<ShapePoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_EQ(s.canvas.drawPolygon(2, 50, 50, 5, square), (DeviceRect{500, 250, 525, 275}));
  EXPECT_THAT(s.drawn(), ElementsAre("polygon(500,250,525,250,525,275,500,275)"));

  s.canvas.drawPolygon(1, 50, 50, 5, square);
  EXPECT_THAT(s.drawn(), ElementsAre("moveTo(500,250)", "lineTo(525,250)", "lineTo(525,275)",
                                     "lineTo(500,275)", "lineTo(500,250)"));

  EXPECT_EQ(s.canvas.drawPolygon(2, 50, 50, 5, {}), (DeviceRect{500, 250, 500, 250}));
  // All points share one x, so there is no width to scale by. Like the empty list, this yields an
  // empty rect at the given point and draws nothing.
  const std::vector<ShapePoint> flat = {{3, 0}, {3, 10}, {3, 5}};
  EXPECT_EQ(s.canvas.drawPolygon(2, 50, 50, 5, flat), (DeviceRect{500, 250, 500, 250}));
  EXPECT_THAT(s.drawn(), IsEmpty());

  std::vector<ShapePoint> many;
  for (int i = 0; i < 20; ++i) many.push_back({i, (i * 7) % 5});
  DeviceRect first20 = s.canvas.drawPolygon(2, 50, 50, 5, many);
  std::vector<std::string> drawn20 = s.drawn();
  // The 21st point lies far outside the others and would change the width, and with it the scale,
  // if it were counted.
  many.push_back({100, -100});
  EXPECT_EQ(s.canvas.drawPolygon(2, 50, 50, 5, many), first20);
  EXPECT_EQ(s.drawn(), drawn20);
}

// The radius follows the vertical scale, so at 1000x500 a radius of 2 is 10 pixels both ways.
TEST(Canvas, CirclesStayRoundAndDeepZoomOnesAreLeftOffTheScreenOnly) {
  Scene wide(1000, 500);
  wide.canvas.drawCircle(50, 50, 2);
  EXPECT_THAT(wide.drawn(), ElementsAre("ellipse(490,240,510,260)"));

  Scene deep(1000, 1000, 10.0f);
  deep.canvas.drawCircle(45, 10, 1);
  EXPECT_THAT(deep.drawn(), IsEmpty());
  RecordingDC printer;
  deep.canvas.setDC(printer);
  // The same circle that the screen leaves out is drawn on paper: centre 45 * 100 = 4500 and 10 *
  // 65 = 650, radius 65.
  deep.canvas.drawCircle(45, 10, 1);
  EXPECT_THAT(printer.drawing(), ElementsAre("ellipse(4435,585,4565,715)"));

  // Nothing at or left of the window's edge.
  Scene s(1000, 1000);
  // Centre and radius are both 10 pixels, so the left side falls exactly on 0, which is already
  // enough to leave the circle out.
  s.canvas.drawCircle(1, 50, 1);
  EXPECT_THAT(s.drawn(), IsEmpty());
}

// On paper black and white change places and yellow becomes black, while red stays. The same calls
// are then made on the screen, where they do take effect.
TEST(Canvas, PrintingExchangesPensForcesCopyAndIgnoresFontAndClip) {
  Scene s(800, 600);
  RecordingDC printer;
  s.canvas.setDC(printer);
  struct Case {
    int r, g, b;
    QRgb printed;
  } cases[] = {
      {0, 0, 0, qRgb(255, 255, 255)},
      {255, 255, 255, qRgb(0, 0, 0)},
      {255, 255, 0, qRgb(0, 0, 0)},
      {255, 0, 0, qRgb(255, 0, 0)},
  };
  for (const Case& c : cases) {
    s.canvas.setPenColor(c.r, c.g, c.b);
    EXPECT_EQ(printer.pen(), c.printed) << c.r << "," << c.g << "," << c.b;
  }
  EXPECT_EQ(s.canvas.setROP(rop2::XorPen), rop2::CopyPen);
  EXPECT_EQ(s.canvas.getROP(), rop2::CopyPen);
  s.canvas.setClipRect(0, 0, 10, 10);
  s.canvas.setFont(0, 16, "Roman", 20, bkMode::Transparent, 255, 0, 0, 0, 0, 0);
  EXPECT_FALSE(printer.clipRect().has_value());
  EXPECT_EQ(printer.font(), TextFont::labelFont());

  s.canvas.getDC();
  s.canvas.setPenColor(0, 0, 0);
  EXPECT_EQ(s.dc().pen(), qRgb(0, 0, 0));
  // setROP returns the mode that was set before, so the new one has to be read with getROP.
  EXPECT_EQ(s.canvas.setROP(rop2::XorPen), rop2::CopyPen);
  EXPECT_EQ(s.canvas.getROP(), rop2::XorPen);
  // Corners given in reverse are put in order before they reach the device context.
  s.canvas.setClipRect(10, 10, 0, 0);
  EXPECT_EQ(s.dc().clipRect(), (DeviceRect{0, 0, 10, 10}));
}

// A part of the picture drawn again layer by layer: the clip narrows to it, within the view's own
// clip, and the clip before comes back, also when there was none; paper is never clipped.
TEST(Canvas, AClipWithinNarrowsTheClipAndGivesItBack) {
  Scene s(800, 600);
  {
    const CCanvas::ClipWithin whole(s.canvas, {10, 20, 30, 40});
    EXPECT_EQ(s.dc().clipRect(), (DeviceRect{10, 20, 30, 40}));
  }
  EXPECT_FALSE(s.dc().clipRect().has_value());
  EXPECT_TRUE(s.canvas.withinNarrowedClip({0, 0, 1, 1}));

  s.canvas.setClipRect(0, 0, 400, 300);
  // Only a narrowed clip leaves things out: the view's own clip may be older than its buffer.
  EXPECT_TRUE(s.canvas.withinNarrowedClip({500, 500, 510, 510}));
  {
    // The narrowed clip is the overlap of both rects: left and top come from the new one, right
    // and bottom from the view's 400,300.
    const CCanvas::ClipWithin within(s.canvas, {350, 250, 500, 500});
    EXPECT_EQ(s.dc().clipRect(), (DeviceRect{350, 250, 400, 300}));
    EXPECT_TRUE(s.canvas.withinNarrowedClip({390, 290, 395, 295}));
    EXPECT_FALSE(s.canvas.withinNarrowedClip({0, 0, 100, 100}));
    {
      // Nothing overlaps here. The clip must then be present but empty, because no clip at all
      // would let everything through.
      const CCanvas::ClipWithin outside(s.canvas, {0, 0, 10, 10});
      ASSERT_TRUE(s.dc().clipRect().has_value());
      EXPECT_TRUE(s.dc().clipRect()->isEmpty());
      EXPECT_FALSE(s.canvas.withinNarrowedClip({0, 0, 10, 10}));
    }
    // The inner guard gives back the outer guard's clip, not the view's own, so guards have to end
    // in reverse order of their creation.
    EXPECT_EQ(s.dc().clipRect(), (DeviceRect{350, 250, 400, 300}));
    EXPECT_TRUE(s.canvas.withinNarrowedClip({390, 290, 395, 295}));
  }
  EXPECT_EQ(s.dc().clipRect(), (DeviceRect{0, 0, 400, 300}));
  EXPECT_TRUE(s.canvas.withinNarrowedClip({500, 500, 510, 510}));

  RecordingDC printer;
  s.canvas.setDC(printer);
  {
    const CCanvas::ClipWithin onPaper(s.canvas, {10, 20, 30, 40});
    EXPECT_FALSE(printer.clipRect().has_value());
    EXPECT_TRUE(s.canvas.withinNarrowedClip({0, 0, 1, 1}));
  }
}

// The corners come in reversed and are put in order. The outline is drawn first in the pen colour,
// then the rows strictly between top and bottom in the brush colour; from 10 to 12 that is row 11
// alone. The pen is switched for the fill and must be red again afterwards.
TEST(Canvas, FillRectDeviceFillsInTheBrushColourAndRestoresThePen) {
  Scene s(800, 600);
  s.canvas.setPenColor(255, 0, 0);
  s.canvas.setBrushColor(0, 0, 255);
  s.dc().clear();
  s.canvas.fillRectDevice(20, 12, 10, 10);
  std::vector<std::string> pens;
  for (const DcCall& call : s.dc().calls()) {
    if (call.name == "lineTo") pens.push_back(call.toString() + " " + std::to_string(call.pen));
  }
  const std::string red = std::to_string(qRgb(255, 0, 0));
  const std::string blue = std::to_string(qRgb(0, 0, 255));
  EXPECT_THAT(pens,
              ElementsAre("lineTo(20,10) " + red, "lineTo(20,12) " + red, "lineTo(10,12) " + red,
                          "lineTo(10,10) " + red, "lineTo(20,11) " + blue));
  EXPECT_EQ(s.dc().pen(), qRgb(255, 0, 0));
}

TEST(Canvas, ScreenLabelsAreCentredBlitsAndPrintedLabelsAreStrokeText) {
  Scene s(1000, 1000);
  s.canvas.setText(START_DIR);
  struct Case {
    int mode;
    const char* operation;
  } cases[] = {
      {0, "SrcInvert"}, {1, "SrcCopy"}, {2, "SrcInvert"}, {3, "SrcCopy"}, {5, "SrcInvert"}};
  // The text is 21 pixels wide and centred on device x 500, so the blit starts at 500 - 10 = 490,
  // with the half width rounded down. Modes 1 and 3 copy; the others listed here invert.
  for (const Case& c : cases) {
    s.canvas.drawLabel(50, 20, "ABC", 255, 255, 0, c.mode);
    EXPECT_THAT(s.drawn(), ElementsAre(std::string("blit(490,200,21,13,") + c.operation + ")"))
        << "mode " << c.mode;
  }

  RecordingDC printer;
  s.canvas.setDC(printer);
  s.canvas.drawLabel(50, 20, "ABC", 255, 255, 0, 2);
  std::vector<std::string> label = printer.drawing();
  printer.clear();
  // Draws the text directly where the label should have put it, so the two recordings can be
  // compared. The check that the label is not empty keeps two blank recordings from passing as
  // equal.
  s.canvas.drawStrokeText(46, 21.1f, 0.5f, "ABC");
  EXPECT_FALSE(label.empty());
  EXPECT_EQ(label, printer.drawing());
}

TEST(Canvas, DrawTextReturnsTheRectOfTheTextAtItsPoint) {
  Scene s(1000, 1000);
  // Unlike a label, the text starts at its point: 28 pixels wide and 13 high from (100,200).
  EXPECT_EQ(s.canvas.drawText(10, 20, "Gain"), (DeviceRect{100, 200, 128, 213}));
  EXPECT_THAT(s.drawn(), ElementsAre("textOut(100,200,\"Gain\")"));
}

TEST(Canvas, BitmapsAreCopiedAtTheirSizeOrStretched) {
  Scene s(1000, 1000);
  // A world point keeps the bitmap's own 32x32 size, while a device rect stretches it to 64x16.
  // The result is 1 when something was drawn; an unknown id gives 0 and no blit.
  EXPECT_EQ(s.canvas.drawBitmapStretched(164, 10, 10, rop3::SrcPaint), 1);
  EXPECT_EQ(s.canvas.drawBitmapStretched(165, DeviceRect{200, 300, 264, 316}, rop3::SrcInvert), 1);
  EXPECT_EQ(s.canvas.drawBitmapStretched(999, 10, 10, rop3::SrcPaint), 0);
  EXPECT_THAT(s.drawn(),
              ElementsAre("blit(100,100,32,32,SrcPaint)", "blit(200,300,64,16,SrcInvert)"));
}

TEST(Canvas, InterpreterTextComesBackUnchanged) {
  FakeCanvasHost host;
  CCanvas canvas(host);
  // Without a client the answer is the fixed text ERROR.
  EXPECT_EQ(canvas.interpretExpression("return 1;"), "ERROR");

  testing::FakeInterpreterClient interpreter;
  interpreter.answer("3.500000");
  canvas.setInterpreterClient(&interpreter);
  EXPECT_EQ(canvas.interpretExpression("return 3.5;"), "3.500000");
  EXPECT_THAT(interpreter.sources(), ElementsAre("return 3.5;"));
}

TEST(Canvas, WindowServicesReachTheHost) {
  FakeCanvasHost host;
  // Left and top are larger than right and bottom, yet the parent's width and height must come out
  // positive.
  host.setParentClientRect({40, 30, 0, 0});
  CCanvas canvas(host);
  // Both setters return the shape that was set before, so the second one reports Wire.
  EXPECT_EQ(canvas.setCursorShape(CursorShape::Wire), CursorShape::Arrow);
  EXPECT_EQ(canvas.setCursorShapeAlt(CursorShape::Arrow), CursorShape::Wire);
  canvas.captureMouse();
  canvas.releaseMouse();
  canvas.resizeParent(640, 480);
  canvas.redrawParent();
  EXPECT_EQ(canvas.parentClientWidth(), 40);
  EXPECT_EQ(canvas.parentClientHeight(), 30);
  EXPECT_EQ(canvas.getWindowHandle(), platform::MessageOwner::of(FakeCanvasHost::OwnerToken));
  EXPECT_THAT(host.calls(), ElementsAre("setCursor(138)", "setCursor(32512)", "captureMouse",
                                        "releaseMouse", "resizeParent(640,480)", "redrawParent"));
}

TEST(Canvas, MaximisedPlacementIsRestoredMaximised) {
  FakeCanvasHost host;
  CCanvas canvas(host);
  WindowPlacement placement;
  placement.showCommand = ShowMaximized;
  placement.flags = 1;
  canvas.setParentPlacement(placement);
  // A maximised placement gets the bit of value 2 added to its flags, 1 | 2 = 3. Storing the
  // result again must leave it at 3, and a placement that is not maximised passes through
  // unchanged.
  EXPECT_EQ(host.placement().flags, 3);
  canvas.setParentPlacement(host.placement());
  EXPECT_EQ(host.placement().flags, 3);

  placement.showCommand = 1;
  placement.flags = 0;
  canvas.setParentPlacement(placement);
  EXPECT_EQ(host.placement(), placement);
  EXPECT_EQ(canvas.getParentPlacement(), placement);
}

TEST(Canvas, StatusTextAndCursorVisibilityGoToTheInstalledFramePort) {
  // With no port installed the call has to do nothing. The same holds for showCursor at the end,
  // after the scoped port has gone.
  setStatusText("nobody listens");
  {
    testing::ScopedRecordingFramePort port;
    setStatusText("Place wires using click-and-drag operations");
    hideCursor();
    showCursor();
    EXPECT_THAT(port.calls(),
                ElementsAre("setStatusText(Place wires using click-and-drag operations)",
                            "hideCursor", "showCursor"));
    EXPECT_EQ(port.statusText(), "Place wires using click-and-drag operations");
  }
  showCursor();
}

}  // namespace
}  // namespace quor
