// The device contexts: the pixel writer's edge rules and raster operations on an image, exclusive-
// or drawing that undoes itself, clipping that never changes a line's walk, and printing on paper.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPainter>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "quor/model/canvas/CCanvas.h"
#include "quor/model/canvas/bitmaps.h"
#include "quor/model/dc/ImageDC.h"
#include "quor/model/dc/PrinterDC.h"
#include "quor/model/testing/FakeCanvasHost.h"
#include "testSupport.h"

namespace quor {
namespace {

using testing::FakeCanvasHost;

// Draws through CCanvas, or straight on a device context, into small images and then reads the
// pixels back. Many tests start from an ImageScene, whose canvas and context share the host's back
// buffer, and compare pixel counts, sets of lit pixels or whole images. Exclusive-or serves as a
// probe: on black it shows pixels written twice, and on a random picture it shows whatever a
// second drawing fails to undo. The other tests set up a bare QImage, a host that is resized, or a
// painter standing in for paper.
constexpr QRgb Black = 0xFF000000u;
// The colours carry alpha 255 because that is what QImage::pixel returns for an opaque image;
// without it the comparisons would fail.
constexpr QRgb Red = 0xFFFF0000u;
constexpr QRgb Blue = 0xFF0000FFu;

// A canvas drawing on an image of its own size.
struct ImageScene {
  ImageScene(int width, int height) : host(width, height, FakeCanvasHost::DcKind::Image) {
    canvas.getDC();
    canvas.updateExtents();
    canvas.setText(START_DIR);
  }
  QImage& image() { return host.backBuffer(); }
  ImageDC& dc() { return *host.imageDC(); }

  // Declared before the canvas, which is built with a reference to it; members are initialised in
  // this order and destroyed in reverse.
  FakeCanvasHost host;
  CCanvas canvas{host};
};

int countPixels(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
  }
  return n;
}

// Lit means anything but black, so the image has to be black before the drawing under test.
std::set<std::pair<int, int>> litPixels(const QImage& image) {
  std::set<std::pair<int, int>> lit;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != Black) lit.insert({x, y});
    }
  }
  return lit;
}

void fillRandom(QImage& image, std::mt19937& random) {
  for (int y = 0; y < image.height(); ++y) {
    // Writing whole QRgb values needs a 32-bit image format. The top byte is forced to 255 so that
    // the pixels stay opaque.
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) line[x] = 0xFF000000u | (random() & 0xFFFFFFu);
  }
}

TEST(Dc, FillRectDeviceDrawsOutlineInPenAndRowsInBrush) {
  ImageScene s(64, 48);
  s.canvas.setPenColor(255, 0, 0);
  s.canvas.setBrushColor(0, 0, 255);
  // Both corners belong to the rectangle: columns 10 to 20 and rows 10 to 15 make 11 * 6 = 66
  // pixels. The outline takes 2 * 11 + 2 * 4 = 30 of them and leaves 9 * 4 = 36 for the brush.
  s.canvas.fillRectDevice(20, 15, 10, 10);
  EXPECT_EQ(countPixels(s.image(), Red), 30);
  EXPECT_EQ(countPixels(s.image(), Blue), 36);
  EXPECT_EQ(countPixels(s.image(), Black), 64 * 48 - 66);
  QImage swapped = s.image().copy();

  s.image().fill(Black);
  s.canvas.fillRectDevice(10, 10, 20, 15);
  EXPECT_EQ(s.image(), swapped);

  // One pixel high: the outline only; the pen is red again afterwards.
  s.image().fill(Black);
  s.canvas.fillRectDevice(10, 10, 20, 11);
  EXPECT_EQ(countPixels(s.image(), Blue), 0);
  // Rows 10 and 11 hold 11 pixels each, with no row between them for the brush.
  EXPECT_EQ(countPixels(s.image(), Red), 22);
  s.canvas.moveToDevice(0, 40);
  s.canvas.lineToDevice(3, 40);
  EXPECT_EQ(s.image().pixel(0, 40), Red);
}

TEST(Dc, LineLeavesOutItsEndPixel) {
  ImageScene s(16, 16);
  s.canvas.setPenColor(255, 255, 255);
  s.canvas.moveToDevice(0, 0);
  s.canvas.lineToDevice(5, 2);
  // The height is rounded to the nearest row: at x = 2 it is 0.8, giving row 1, and at x = 4 it is
  // 1.6, giving row 2.
  EXPECT_EQ(litPixels(s.image()),
            (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
  // The position moves to the end point although that pixel is not drawn. A line that goes on from
  // here draws it, so joined lines write their shared pixel once.
  EXPECT_EQ(s.dc().currentPosition(), (DevicePoint{5, 2}));
}

TEST(Dc, RectangleAndEllipseCoverAllButTheirRightAndBottomEdge) {
  ImageScene s(32, 32);
  s.canvas.setPenColor(255, 0, 0);
  s.canvas.setBrushColor(0, 0, 255);
  s.dc().rectangle(2, 3, 12, 8);
  // Unlike fillRectDevice, the far corner is left out: columns 2 to 11 and rows 3 to 7 make 50
  // pixels, 26 in the outline and 24 inside.
  EXPECT_EQ(countPixels(s.image(), Red), 2 * 10 + 2 * 3);
  EXPECT_EQ(countPixels(s.image(), Blue), 8 * 3);
  EXPECT_EQ(s.image().pixel(11, 7), Red);
  EXPECT_EQ(s.image().pixel(12, 7), Black);
  EXPECT_EQ(s.image().pixel(11, 8), Black);

  s.image().fill(Black);
  s.dc().ellipse(4, 4, 24, 14);
  std::set<std::pair<int, int>> lit = litPixels(s.image());
  // One pixel on each of the four sides shows that the ellipse fills its box, and the loop below
  // shows that it does not go beyond it.
  EXPECT_EQ(lit.count({4, 8}), 1u);
  EXPECT_EQ(lit.count({23, 8}), 1u);
  EXPECT_EQ(lit.count({13, 4}), 1u);
  EXPECT_EQ(lit.count({13, 13}), 1u);
  for (auto [x, y] : lit) {
    EXPECT_TRUE(x >= 4 && x <= 23 && y >= 4 && y <= 13) << x << "," << y;
  }
  EXPECT_EQ(s.image().pixel(13, 8), Blue);
}

// Each primitive drawn once in exclusive-or on black gives the copy-mode image: no pixel is
// written twice.
TEST(Dc, EachPrimitiveWritesEveryPixelOnce) {
  // These polygons force edges over one another: the bow tie crosses itself, the spike folds back
  // almost along its own edge, and the two-point polygon returns along the line it came by.
  const std::vector<DevicePoint> bowTie = {{5, 5}, {40, 30}, {40, 5}, {5, 30}};
  const std::vector<DevicePoint> spike = {{2, 2}, {45, 4}, {3, 3}, {20, 30}};
  const std::vector<DevicePoint> twoPoints = {{3, 7}, {30, 20}};
  struct Case {
    const char* name;
    // Takes both the canvas and its context, since some cases call the context's primitives
    // directly and others go through the canvas.
    std::function<void(CCanvas&, ImageDC&)> draw;
  } cases[] = {
      {"line",
       [](CCanvas& c, ImageDC&) {
         c.moveToDevice(3, 40);
         c.lineToDevice(44, 2);
       }},
      {"steep line",
       [](CCanvas& c, ImageDC&) {
         c.moveToDevice(30, 1);
         c.lineToDevice(25, 44);
       }},
      {"rectangle", [](CCanvas&, ImageDC& dc) { dc.rectangle(30, 40, 3, 4); }},
      {"thin rectangle", [](CCanvas&, ImageDC& dc) { dc.rectangle(7, 3, 8, 30); }},
      {"flat rectangle", [](CCanvas&, ImageDC& dc) { dc.rectangle(3, 7, 30, 8); }},
      {"ellipse", [](CCanvas&, ImageDC& dc) { dc.ellipse(3, 5, 44, 37); }},
      {"small ellipse", [](CCanvas&, ImageDC& dc) { dc.ellipse(3, 5, 5, 7); }},
      {"narrow ellipse", [](CCanvas&, ImageDC& dc) { dc.ellipse(3, 5, 4, 25); }},
      {"clipped ellipse", [](CCanvas&, ImageDC& dc) { dc.ellipse(-20, 10, 30, 80); }},
      {"bow tie", [&](CCanvas&, ImageDC& dc) { dc.polygon(bowTie); }},
      {"spike", [&](CCanvas&, ImageDC& dc) { dc.polygon(spike); }},
      {"two-point polygon", [&](CCanvas&, ImageDC& dc) { dc.polygon(twoPoints); }},
      {"fillRectDevice", [](CCanvas& c, ImageDC&) { c.fillRectDevice(40, 30, 4, 2); }},
      {"circle", [](CCanvas& c, ImageDC&) { c.drawCircle(50, 50, 20); }},
      {"box", [](CCanvas& c, ImageDC&) { c.drawBox(2, 50, 50, -20, -10, 20, 10); }},
  };
  for (const Case& c : cases) {
    ImageScene copy(48, 48), xored(48, 48);
    for (ImageScene* s : {&copy, &xored}) {
      // Pen and brush share the green value 64, so a pixel written by both in exclusive-or comes
      // out as (255, 0, 255), which is neither colour. A pixel written twice in one colour goes
      // back to black.
      s->canvas.setPenColor(255, 64, 0);
      s->canvas.setBrushColor(0, 64, 255);
    }
    xored.canvas.setROP(rop2::XorPen);
    c.draw(copy.canvas, copy.dc());
    c.draw(xored.canvas, xored.dc());
    // Two empty images would be equal as well, so the case must have drawn something.
    EXPECT_GT(litPixels(copy.image()).size(), 0u) << c.name;
    EXPECT_EQ(xored.image(), copy.image()) << c.name;
  }
}

TEST(Dc, EverythingDrawnTwiceInExclusiveOrLeavesNoTrace) {
  std::mt19937 random(20240611);
  ImageScene s(320, 240);
  fillRandom(s.image(), random);
  // A deep copy, which the drawing below cannot reach.
  const QImage before = s.image().copy();

  auto coordinate = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  auto world = [&](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  // The steps are recorded first, with their random values captured by value, so that both passes
  // replay the same calls. Drawing random numbers inside a step would make the second pass differ
  // from the first.
  std::vector<std::function<void(CCanvas&)>> steps;
  for (int i = 0; i < 150; ++i) {
    const int r = coordinate(0, 255), g = coordinate(0, 255), b = coordinate(0, 255);
    steps.push_back([=](CCanvas& c) {
      c.setPenColor(r, g, b);
      c.setBrushColor(b, r, g);
    });
    switch (i % 11) {
      case 0: {
        // The ranges reach well beyond the 320 x 240 image, so many lines are cut at its edges or
        // miss it.
        int x0 = coordinate(-400, 700), y0 = coordinate(-400, 600), x1 = coordinate(-400, 700),
            y1 = coordinate(-400, 600);
        steps.push_back([=](CCanvas& c) {
          c.moveToDevice(x0, y0);
          c.lineToDevice(x1, y1);
        });
        break;
      }
      case 1: {
        float x1 = world(-10, 110), y1 = world(-10, 110), x2 = world(-10, 110),
              y2 = world(-10, 110);
        steps.push_back([=](CCanvas& c) { c.drawRectWorld(x1, y1, x2, y2); });
        break;
      }
      case 2:
      case 3: {
        int mode = i % 11 == 2 ? 1 : 2;
        float x = world(0, 100), y = world(0, 100), w = world(0, 30), h = world(0, 30);
        steps.push_back([=](CCanvas& c) { c.drawCenteredBox(mode, x, y, w, h); });
        break;
      }
      case 4: {
        int x1 = coordinate(-20, 340), y1 = coordinate(-20, 260), x2 = coordinate(-20, 340),
            y2 = coordinate(-20, 260);
        steps.push_back([=](CCanvas& c) { c.fillRectDevice(x1, y1, x2, y2); });
        break;
      }
      case 5: {
        float x = world(0, 100), y = world(0, 100), radius = world(0.5f, 40);
        steps.push_back([=](CCanvas& c) { c.drawCircle(x, y, radius); });
        break;
      }
      case 6: {
        std::vector<ShapePoint> shape;
        int n = coordinate(3, 9);
        // Random vertices may repeat or make edges cross, and the fill has to cancel out for such
        // shapes too.
        for (int k = 0; k < n; ++k) shape.push_back({coordinate(-10, 10), coordinate(-10, 10)});
        float x = world(0, 100), y = world(0, 100), size = world(1, 40);
        steps.push_back([=](CCanvas& c) { c.drawPolygon(2, x, y, size, shape); });
        break;
      }
      case 7: {
        float x = world(-5, 90), y = world(0, 100), size = world(0.5f, 5);
        steps.push_back([=](CCanvas& c) { c.drawStrokeText(x, y, size, "Vout 1.25 kHz"); });
        break;
      }
      case 8: {
        float x = world(0, 100), y = world(0, 100);
        // Labels must cancel out as well. Text sent through textOut could not, because it writes
        // the same pixels under any mix, as TextIgnoresTheMix shows.
        steps.push_back([=](CCanvas& c) { c.drawLabel(x, y, "Vref", r, g, b, 2); });
        break;
      }
      case 9: {
        static const int ids[] = {164, 165, 166, 167, 168};
        int id = ids[coordinate(0, 4)];
        float x = world(-10, 100), y = world(-10, 100);
        // Blits ignore the canvas's mix, so the exclusive-or has to be asked for in the raster
        // operation itself.
        steps.push_back([=](CCanvas& c) { c.drawBitmapStretched(id, x, y, rop3::SrcInvert); });
        break;
      }
      case 10: {
        // The left edge may lie right of the right edge, and the top below the bottom, so swapped
        // clip rectangles occur too. The clip stays in force for the steps that follow.
        int l = coordinate(-50, 300), t = coordinate(-50, 200), rr = coordinate(0, 400),
            bb = coordinate(0, 300);
        steps.push_back([=](CCanvas& c) { c.setClipRect(l, t, rr, bb); });
        break;
      }
    }
  }

  s.canvas.setROP(rop2::XorPen);
  for (auto& step : steps) step(s.canvas);
  // Guards against a first pass that drew nothing, which would make the final comparison
  // meaningless.
  EXPECT_NE(s.image(), before);
  // The first clip step comes at i = 10, so the steps before it ran unclipped. Without this reset
  // they would now run under the last clip of the first pass and leave traces behind.
  s.canvas.setClipRect(0, 0, 320, 240);
  for (auto& step : steps) step(s.canvas);
  EXPECT_EQ(s.image(), before);
}

// A line cut at the clip edge and restarted from there could round to other pixels. The reference
// is therefore the unclipped walk with the pixels outside thrown away, and the context must light
// exactly that set.
TEST(Dc, ClippingNeverChangesALinesWalk) {
  std::mt19937 random(7);
  auto coordinate = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  QImage image(64, 48, QImage::Format_RGB32);
  ImageDC dc(image);
  dc.setPen(qRgb(255, 255, 255));
  // Wide enough to hold every line below, whose coordinates stay within 5000 of zero, so this walk
  // is never cut.
  const PixelBox everything{-100000, -100000, 100000, 100000};
  for (int i = 0; i < 400; ++i) {
    const int x0 = coordinate(-5000, 5000), y0 = coordinate(-5000, 5000);
    // One line in four ends on or near the image, so that a fair share of the lines cross it.
    const int x1 = i % 4 == 0 ? coordinate(-20, 80) : coordinate(-5000, 5000);
    const int y1 = i % 4 == 0 ? coordinate(-20, 70) : coordinate(-5000, 5000);
    const DeviceRect clip{coordinate(-30, 70), coordinate(-30, 60), coordinate(-30, 90),
                          coordinate(-30, 80)};
    std::set<std::pair<int, int>> expected;
    const DeviceRect c = clip.normalized();
    walkLine(x0, y0, x1, y1, everything, [&](std::int64_t x, std::int64_t y) {
      // Clip and image both leave out their right and bottom edges, and a pixel must lie inside
      // both. The clip is normalised first because its random corners may be swapped.
      if (x >= std::max(0, c.left) && x < std::min(64, c.right) && y >= std::max(0, c.top) &&
          y < std::min(48, c.bottom)) {
        expected.insert({static_cast<int>(x), static_cast<int>(y)});
      }
    });
    image.fill(Black);
    dc.setClipRect(clip);
    dc.moveTo(x0, y0);
    dc.lineTo(x1, y1);
    ASSERT_EQ(litPixels(image), expected)
        << "line " << i << ": (" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ")";
  }
}

TEST(Dc, BlitsCombineSourceAndDestinationAndIgnoreTheMix) {
  struct Case {
    std::uint32_t operation;
    QRgb result;
  } cases[] = {
      {rop3::SrcCopy, qRgb(0xF0, 0x0F, 0x00)},
      {rop3::SrcPaint, qRgb(0xF0, 0x0F, 0xCC)},
      {rop3::SrcInvert, qRgb(0xF0, 0x0F, 0xCC)},
  };
  QImage source(2, 2, QImage::Format_RGB32);
  source.fill(qRgb(0xF0, 0x0F, 0x00));
  for (const Case& c : cases) {
    QImage target(4, 4, QImage::Format_RGB32);
    target.fill(qRgb(0x00, 0x00, 0xCC));
    ImageDC dc(target);
    // Under this mix a pen would invert the target and ignore its own colour, so a blit that
    // obeyed it could not give the results in the table.
    dc.setRop2(rop2::Not);
    dc.blit(1, 1, source, c.operation);
    EXPECT_EQ(target.pixel(1, 1), c.result) << std::hex << c.operation;
    EXPECT_EQ(target.pixel(3, 3), qRgb(0x00, 0x00, 0xCC));
  }
  QImage target(4, 4, QImage::Format_RGB32);
  target.fill(qRgb(0x10, 0x0F, 0xCC));
  ImageDC dc(target);
  dc.blit(0, 0, source, rop3::SrcInvert);
  // Now the bits overlap: F0 with 10 gives E0 and 0F with 0F gives 00, where SrcPaint would have
  // left F0 and 0F.
  EXPECT_EQ(target.pixel(0, 0), qRgb(0xE0, 0x00, 0xCC));
}

TEST(Dc, EveryMixFollowsItsTruthTable) {
  // The top four bits of these two values already cover all four pairings of a pen bit with a
  // destination bit.
  const QRgb pen = 0xA5C30Fu, destination = 0x3C5AF0u;
  for (int code = rop2::Black; code <= rop2::White; ++code) {
    QImage target(2, 1, QImage::Format_RGB32);
    target.fill(0xFF000000u | destination);
    ImageDC dc(target);
    dc.setPen(pen);
    dc.setRop2(code);
    dc.moveTo(0, 0);
    // Writes pixel 0 alone, since a line leaves out its end, and pixel 1 stays as a witness that
    // nothing else was touched.
    dc.lineTo(1, 0);
    QRgb expected = 0;
    for (int bit = 0; bit < 24; ++bit) {
      int p = (pen >> bit) & 1, d = (destination >> bit) & 1;
      // Read as four bits, code - 1 is the truth table, and 2 * p + d picks the entry. For code 7
      // the table is 0110, which is 1 where p and d differ, so the whole pixel becomes 0x9999FF.
      expected |= static_cast<QRgb>(((code - 1) >> (2 * p + d)) & 1) << bit;
    }
    EXPECT_EQ(target.pixel(0, 0), 0xFF000000u | expected) << "code " << code;
    EXPECT_EQ(target.pixel(1, 0), 0xFF000000u | destination) << "code " << code;
  }
}

TEST(Dc, TextIgnoresTheMix) {
  auto write = [](int mix) {
    QImage image(80, 20, QImage::Format_RGB32);
    image.fill(qRgb(40, 80, 120));
    ImageDC dc(image);
    dc.setRop2(mix);
    dc.setTextColor(qRgb(255, 255, 0));
    dc.setBkMode(bkMode::Transparent);
    dc.textOut(2, 2, "Wire");
    return image;
  };
  QImage copied = write(rop2::CopyPen);
  // Makes sure that text appeared in its full colour. Under exclusive-or the same pixels would
  // read (215, 175, 120) on this background.
  EXPECT_GT(countPixels(copied, qRgb(255, 255, 0)), 10);
  EXPECT_EQ(write(rop2::XorPen), copied);
  EXPECT_EQ(write(rop2::Not), copied);
}

TEST(Dc, DirtyRectCoversWhatWasDrawnAndSurvivesABufferResize) {
  FakeCanvasHost host(64, 48, FakeCanvasHost::DcKind::Image);
  CCanvas canvas(host);
  canvas.getDC();
  canvas.setPenColor(255, 255, 255);
  canvas.moveToDevice(10, 5);
  canvas.lineToDevice(20, 30);
  // The box spans both end points and is open at the right and bottom, hence 21 and 31. It
  // includes the end pixel (20, 30) although the line leaves that out. Taking the box also empties
  // it.
  EXPECT_EQ(host.imageDC()->takeDirtyRect(), (DeviceRect{10, 5, 21, 31}));
  EXPECT_TRUE(host.imageDC()->dirtyRect().isEmpty());

  // The view replaces its back buffer when it is resized; the context draws on the new one.
  host.setClientSize(300, 200);
  // This lies outside the old 64 x 48 buffer, so the pixel can appear only if the context has
  // moved to the new one.
  canvas.moveToDevice(250, 150);
  canvas.lineToDevice(290, 190);
  EXPECT_EQ(host.backBuffer().pixel(250, 150), qRgb(255, 255, 255));
  EXPECT_EQ(host.imageDC()->dirtyRect(), (DeviceRect{250, 150, 291, 191}));
}

TEST(Dc, PaperGetsSwappedPensCopiedShapesAndTheGlyphsColours) {
  QImage paper(200, 200, QImage::Format_RGB32);
  paper.fill(qRgb(255, 255, 255));
  FakeCanvasHost host(200, 200);
  CCanvas canvas(host);
  canvas.getDC();
  canvas.updateExtents();
  {
    // The inner scope ends the painter before the paper is read. The printer context is declared
    // after the painter it uses, so it is destroyed first.
    QPainter painter(&paper);
    PrinterDC printer(painter);
    canvas.setDC(printer);
    // The mix is set on purpose: if paper obeyed it, the blue brush on white would come out
    // yellow.
    canvas.setROP(rop2::XorPen);
    canvas.setPenColor(255, 255, 255);
    canvas.moveTo(10, 10);
    canvas.lineTo(90, 10);
    canvas.setPenColor(255, 0, 0);
    canvas.setBrushColor(0, 0, 255);
    canvas.drawBox(2, 50, 50, -10, -10, 10, 10);
    canvas.drawBitmapStretched(bitmapId::ProbeChannel1, 5, 80, rop3::SrcPaint);
    // Puts the canvas back on its host's context before the printer context goes out of scope.
    canvas.getDC();
  }
  // Paper keeps the world square: 1.3 pixels a unit down, 2 across.
  EXPECT_EQ(paper.pixel(50, 13), qRgb(0, 0, 0));
  EXPECT_EQ(paper.pixel(100, 65), qRgb(0, 0, 255));
  EXPECT_EQ(paper.pixel(100, 51), qRgb(255, 0, 0));
  // The centre is scaled by axis, 50 * 2 = 100 across and 50 * 1.3 = 65 down, but the offset of 10
  // becomes 13 pixels both ways. The corner is therefore (113, 78), and the next pixel out is bare
  // paper.
  EXPECT_EQ(paper.pixel(113, 78), qRgb(255, 0, 0));
  EXPECT_EQ(paper.pixel(114, 79), qRgb(255, 255, 255));
  // Combining the glyph with white paper by SrcPaint would leave only white, so finding its
  // magenta shows that the colours were copied.
  EXPECT_GT(countPixels(paper, qRgb(255, 0, 255)), 50);
  // The glyph's black background is not printed.
  QRect glyph(10, 104, 32, 32);
  for (int y = glyph.top(); y <= glyph.bottom(); ++y) {
    for (int x = glyph.left(); x <= glyph.right(); ++x) {
      QRgb p = paper.pixel(x, y);
      EXPECT_TRUE(p == qRgb(255, 255, 255) || p == qRgb(255, 0, 255)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace quor
