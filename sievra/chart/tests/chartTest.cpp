/*
 * Pins down the chart's behaviour in exact numbers: how world points map to device pixels, how
 * zoom is limited, when pens, brushes and fonts are rebuilt, and which pixels lines, rectangles
 * and text light. Drawing goes into an in-memory image through a DrawingPass, and the pixels, the
 * reported rectangles or the painter's state are then checked. Charts of 100 x 100 pixels make one
 * world unit one pixel at zoom 1, so expected values there can be read straight from the
 * coordinates.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "sievra/chart/CChart.h"

namespace sievra {
namespace {

QImage blankImage(QSize size, QRgb fill = 0xFF000000) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

TEST(CChart, MapsWorldToDeviceRoundingHalfAwayFromZero) {
  CChart plot(QSize(718, 392));
  EXPECT_EQ(plot.mapToDevice(CChartPoint(50, 50)), QPoint(359, 196));
  // 6 % of 718 is 43.08 and 90 % of 392 is 352.8, giving 43 and 353.
  EXPECT_EQ(plot.mapToDevice(CChartPoint(6, 90)), QPoint(43, 353));
  CChart square(QSize(100, 100));
  EXPECT_EQ(square.mapToDevice(CChartPoint(2.5, -2.5)), QPoint(3, -3));
  CChartPoint world = plot.mapToWorld(359, 196);
  EXPECT_DOUBLE_EQ(world.x, 50.0);
  EXPECT_DOUBLE_EQ(world.y, 50.0);
  // The integer members round the same way: -0.5 goes to -1 and 0.49 to 0.
  EXPECT_EQ(CChartPoint(-0.5, 0.49).ix, -1);
  EXPECT_EQ(CChartPoint(-0.5, 0.49).iy, 0);
}

TEST(CChart, ZoomIsClampedAndReportsOnlyChanges) {
  CChart chart(QSize(100, 100));
  int redraws = 0;
  chart.setInvalidateHost([&] { ++redraws; });
  EXPECT_EQ(chart.setZoom(0.05), 1);
  EXPECT_DOUBLE_EQ(chart.zoom(), 0.1);
  // 12 is cut to 10, which still changes the zoom and returns 1. Asking for 10 next changes
  // nothing, returns 0 and does not call the host.
  EXPECT_EQ(chart.setZoom(12), 1);
  EXPECT_DOUBLE_EQ(chart.zoom(), 10.0);
  EXPECT_EQ(chart.setZoom(10), 0);
  EXPECT_EQ(redraws, 2);
  EXPECT_EQ(chart.mapToDevice(CChartPoint(1, 1)), QPoint(10, 10));
}

TEST(CChart, AMaximisedHostRefusesToShrinkTheWorldBelowItself) {
  CChart chart(QSize(100, 100));
  bool maximised = true;
  chart.setHostMaximised([&] { return maximised; });
  EXPECT_EQ(chart.setZoom(2.0), 1);
  EXPECT_EQ(chart.setZoom(1.5), 1);
  // Going from 2 to 1.5 was accepted because the world still fills the host; 0.5 would not, so it
  // is refused with 0 and the zoom stays.
  EXPECT_EQ(chart.setZoom(0.5), 0);
  EXPECT_DOUBLE_EQ(chart.zoom(), 1.5);
  maximised = false;
  EXPECT_EQ(chart.setZoom(0.5), 1);
}

TEST(CChart, AZoomChangeIgnoresAnotherMadeWhileItRuns) {
  CChart chart(QSize(100, 100));
  // Starts at -1 so that a 0 afterwards proves that the callback ran and its call was refused.
  int nested = -1;
  chart.setInvalidateHost([&] { nested = chart.setZoom(3.0); });
  EXPECT_EQ(chart.setZoom(2.0), 1);
  EXPECT_EQ(nested, 0);
  EXPECT_DOUBLE_EQ(chart.zoom(), 2.0);
}

TEST(CChart, PensBrushesAndFontsAreMadeOnlyWhenTheirDescriptionChanges) {
  CChart chart(QSize(100, 100));
  // Construction may already have counted some, so the test looks at the increase only.
  int pens = chart.penCreations();
  chart.selectPen(PenSolid, 1, Red);
  // Selecting returns the pen in use before, here the same red one, and must not build it again.
  LogPen previous = chart.selectPen(PenSolid, 1, Red);
  EXPECT_EQ(chart.penCreations(), pens + 1);
  EXPECT_EQ(previous, (LogPen{PenSolid, 1, Red}));
  chart.selectPen(PenSolid, 2, Red);
  EXPECT_EQ(chart.penCreations(), pens + 2);

  int brushes = chart.brushCreations();
  chart.selectBrush(BrushSolid, Black);  // the construction's own brush
  chart.selectBrush(BrushHollow, Black);
  chart.selectBrush(BrushHollow, Black);
  EXPECT_EQ(chart.brushCreations(), brushes + 1);

  int fonts = chart.fontCreations();
  chart.selectFont(RomanFamily, "Roman", chart.defaultFontHeight());
  EXPECT_EQ(chart.fontCreations(), fonts);
  chart.selectFont(RomanFamily, "Roman", -30);
  EXPECT_EQ(chart.fontCreations(), fonts + 1);
  LogFont back = chart.selectFont(RomanFamily, "Roman", -30);
  EXPECT_EQ(back.height, -30);
  EXPECT_EQ(chart.fontCreations(), fonts + 1);
}

TEST(CChart, RomanIsTheSerifFace) {
  CChart chart(QSize(100, 100));
  // Twelve points are 12 x 96 / 72 = 16 pixels; the minus sign marks a character height, as in a
  // Windows LOGFONT.
  EXPECT_EQ(chart.defaultFontHeight(), -16);  // twelve points at 96 dpi
  QImage image = blankImage(QSize(100, 100));
  QPainter painter(&image);
  CChart::DrawingPass pass(chart, painter);
  chart.drawText(CChartPoint(10, 50), "Hz", FontText, 0, true);
  // QFontInfo names the face actually matched, not the one asked for, so this needs DejaVu Serif
  // to be installed.
  EXPECT_EQ(QFontInfo(painter.font()).family(), QStringLiteral("DejaVu Serif"));
}

TEST(CChart, ALineLeavesOutItsLastPixel) {
  CChart chart(QSize(100, 100));
  QImage image = blankImage(QSize(100, 100));
  {
    QPainter painter(&image);
    CChart::DrawingPass pass(chart, painter);
    // The reported rectangle includes the end point at 30 though the line stops at 29.
    QRect covered = chart.drawLine(CChartPoint(10, 20), CChartPoint(30, 20));
    EXPECT_EQ(covered, QRect(QPoint(10, 20), QPoint(30, 20)));
  }
  EXPECT_EQ(image.pixel(10, 20), 0xFFFFFFFFu);
  EXPECT_EQ(image.pixel(29, 20), 0xFFFFFFFFu);
  EXPECT_EQ(image.pixel(30, 20), 0xFF000000u);
}

// A polyline lights exactly the pixels of its lines drawn one by one, thin or wide, in copy mode
// and in exclusive-or, with lines of every direction and length, lines of no length, and lines
// reaching past the edge; the rectangles it reports hold every pixel.
TEST(CChart, APolylineLightsThePixelsOfItsLines) {
  const QSize size(500, 400);
  // A fixed seed gives the same walk on each run.
  std::mt19937 random(7);
  std::vector<CChartPoint> points;
  int x = 250, y = 200;
  for (int i = 0; i < 3000; ++i) {
    // A step reaches up to 30 pixels across and 60 down, either way; the clamp lets points leave
    // the image by a few pixels.
    x = std::clamp(x + static_cast<int>(random() % 61) - 30, -6, size.width() + 6);
    y = std::clamp(y + static_cast<int>(random() % 121) - 60, -6, size.height() + 6);
    points.emplace_back(x / 5.0, y / 4.0);  // world units: one device pixel each
    if (i % 50 == 0) points.push_back(points.back());
  }
  // A joint painted twice goes unnoticed in copy mode, but exclusive-or turns it back to the
  // background.
  for (int mode : {DrawCopyPen, DrawXorPen}) {
    for (int width : {1, 2}) {
      SCOPED_TRACE(width);
      CChart one(size), joined(size);
      QImage lines = blankImage(size, 0xFF102030), polyline = lines.copy();
      std::vector<QRect> covered;
      {
        QPainter painter(&lines);
        CChart::DrawingPass pass(one, painter);
        one.setDrawMode(mode);
        one.selectPen(PenSolid, width, Green);
        one.moveTo(points[0]);
        for (std::size_t i = 1; i < points.size(); ++i) one.lineTo(points[i]);
      }
      {
        QPainter painter(&polyline);
        CChart::DrawingPass pass(joined, painter);
        joined.setDrawMode(mode);
        joined.selectPen(PenSolid, width, Green);
        joined.polyline(points, &covered);
      }
      int differing = 0, uncovered = 0;
      for (int py = 0; py < size.height(); ++py)
        for (int px = 0; px < size.width(); ++px) {
          differing += lines.pixel(px, py) != polyline.pixel(px, py);
          // A lit pixel may lie one pixel outside the reported rectangles, which the margin of 3
          // in ResponsePlotter allows for.
          if (polyline.pixel(px, py) != 0xFF102030u &&
              std::none_of(covered.begin(), covered.end(), [&](const QRect& r) {
                return r.adjusted(-1, -1, 1, 1).contains(px, py);
              }))
            ++uncovered;
        }
      EXPECT_EQ(differing, 0) << mode;
      EXPECT_EQ(uncovered, 0) << mode;
    }
  }
}

TEST(CChart, ExclusiveOrTwiceRestoresThePicture) {
  CChart chart(QSize(200, 100));
  QImage image = blankImage(QSize(200, 100), 0xFF203040);
  {
    QPainter painter(&image);
    painter.fillRect(QRect(50, 20, 60, 40), QColor(200, 10, 90));
  }
  const QImage before = image.copy();
  {
    QPainter painter(&image);
    CChart::DrawingPass pass(chart, painter);
    EXPECT_EQ(chart.setDrawMode(DrawXorPen), DrawCopyPen);
    chart.selectPen(PenSolid, 1, Yellow);
    CChartRange box(CChartPoint(10, 10), CChartPoint(80, 70));
    for (int round = 0; round < 2; ++round) {
      chart.drawRectangle(box, 2);
      chart.moveTo(CChartPoint(5, 5));
      chart.lineTo(CChartPoint(90, 60));
      chart.lineTo(CChartPoint(40, 95));
      // The first round must change the image, or the final comparison would hold without testing
      // anything.
      if (round == 0) {
        EXPECT_NE(image, before);
      }
    }
  }
  EXPECT_EQ(image, before);
}

TEST(CChart, DrawModesCombinePenAndPicture) {
  // In the middle byte the pen's 0xF0 meets 0x3C, which covers all four pairings of a pen bit and
  // a picture bit, so two different modes cannot give the same result.
  const QRgb d = 0x5A3C96;
  const ColorRef penColor = 0x0FF0A5;
  const QRgb p = toQColor(penColor).rgb() & 0xFFFFFF;
  // Listed by mode number from 1, so mode 7, at index 6, is the exclusive-or and mode 13, at index
  // 12, the plain copy.
  const std::function<QRgb()> expected[] = {
      [] { return 0u; },        [&] { return ~(p | d); }, [&] { return ~p & d; },
      [&] { return ~p; },       [&] { return p & ~d; },   [&] { return ~d; },
      [&] { return p ^ d; },    [&] { return ~(p & d); }, [&] { return p & d; },
      [&] { return ~(p ^ d); }, [&] { return d; },        [&] { return ~p | d; },
      [&] { return p; },        [&] { return p | ~d; },   [&] { return p | d; },
      [] { return 0xFFFFFFu; }};
  for (int mode = 1; mode <= 16; ++mode) {
    CChart chart(QSize(100, 100));
    QImage image = blankImage(QSize(100, 100), 0xFF000000 | d);
    {
      QPainter painter(&image);
      CChart::DrawingPass pass(chart, painter);
      chart.setDrawMode(mode);
      chart.selectPen(PenSolid, 1, penColor);
      chart.drawLine(CChartPoint(10, 50), CChartPoint(20, 50));
    }
    EXPECT_EQ(image.pixel(15, 50) & 0xFFFFFF, expected[mode - 1]() & 0xFFFFFF) << "mode " << mode;
  }
}

TEST(CChart, ARectangleOutsideTheAreaIsNotDrawnButItsRectangleIsReturned) {
  CChart chart(QSize(100, 100));
  QImage image = blankImage(QSize(100, 100));
  const QImage before = image.copy();
  QPainter painter(&image);
  CChart::DrawingPass pass(chart, painter);
  chart.selectPen(PenSolid, 3, White);
  chart.selectBrush(BrushSolid, Red);
  CChartRange left(CChartPoint(-30, 10), CChartPoint(-10, 20));
  // The rectangle is both returned and stored in the range, so a caller learns the place even of a
  // box off the chart.
  EXPECT_EQ(chart.drawRectangle(left, 4), QRect(QPoint(-31, 9), QPoint(-10, 20)));
  EXPECT_EQ(left.device, QRect(QPoint(-31, 9), QPoint(-10, 20)));
  CChartRange above(CChartPoint(10, -20), CChartPoint(20, -5));
  chart.drawRectangle(above, 4);
  painter.end();
  EXPECT_EQ(image, before);
}

TEST(CChart, RectanglesLeaveOutTheirRightAndBottomEdges) {
  CChart chart(QSize(100, 100));
  QImage image = blankImage(QSize(100, 100));
  {
    QPainter painter(&image);
    CChart::DrawingPass pass(chart, painter);
    chart.selectBrush(BrushSolid, Red);
    CChartRange filled(CChartPoint(10, 10), CChartPoint(20, 20));
    // The filled box lights 10 to 19 but reports 8 to 21: the rectangle bounds the painted area
    // and is not equal to it.
    EXPECT_EQ(chart.drawRectangle(filled, 3), QRect(QPoint(8, 8), QPoint(21, 21)));
    CChartRange outlined(CChartPoint(40, 40), CChartPoint(50, 50));
    chart.drawRectangle(outlined, 2);
  }
  EXPECT_EQ(image.pixel(10, 10), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(19, 19), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(20, 20), 0xFF000000u);
  EXPECT_EQ(image.pixel(40, 40), 0xFFFFFFFFu);
  EXPECT_EQ(image.pixel(49, 49), 0xFFFFFFFFu);
  // This mode leaves the inside alone, and its right edge lies at 49, one short of the corner.
  EXPECT_EQ(image.pixel(45, 45), 0xFF000000u);
  EXPECT_EQ(image.pixel(50, 45), 0xFF000000u);
}

TEST(CChart, TextIsCentredOnItsPointInThePenColour) {
  CChart chart(QSize(200, 100));
  std::vector<ChartText> log;
  chart.setTextLog(&log);
  QImage image = blankImage(QSize(200, 100));
  QRect rect;
  {
    QPainter painter(&image);
    CChart::DrawingPass pass(chart, painter);
    chart.selectPen(PenSolid, 1, Green);
    rect = chart.drawText(CChartPoint(10, 50), "0.01", FontText, 0, true).device;
  }
  // The point gives the left edge, 10 % of 200 = 20, and the vertical middle, with one pixel left
  // for rounding.
  EXPECT_EQ(rect.left(), 20);
  EXPECT_NEAR(rect.center().y(), 50, 1);
  EXPECT_GT(rect.width(), 10);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].text, "0.01");
  int green = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) green += image.pixel(x, y) == 0xFF00FF00u;
  // Only pure pen colour was counted, so blended edge pixels are left out and a low bound is
  // enough.
  EXPECT_GT(green, 10);
}

}  // namespace
}  // namespace sievra
