// The chart's printing mode and its bitmap, palette and stroke-text operations. A white image
// stands in for the printer's page.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <vector>

#include "platform/testing/recordingMessageSink.h"
#include "sievra/chart/CChart.h"

namespace sievra {
namespace {

using platform::testing::ScopedRecordingSink;

// World coordinates are percentages of the chart's size, so (100, 100) maps to (718, 392) at zoom
// 1.
const QSize HostSize(718, 392);
// Letter paper in the report's units of 1/300 inch, as the report's zoom takes it.
constexpr double LetterWidth = 2550.0;

QImage filled(QSize size, QRgb colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// The alpha byte is masked off so that pixels compare with plain 0xRRGGBB values.
QRgb rgbAt(const QImage& image, QPoint p) { return image.pixel(p) & 0xFFFFFF; }

TEST(ChartPrinting, ExtentsAndZoomFollowThePaperAndComeBack) {
  CChart chart(HostSize);
  ASSERT_EQ(chart.dibSize(), QSize(2000, 1500));  // the offscreen screen is narrower than 2000
  QImage page = filled(QSize(2600, 1400), 0xFFFFFF);
  QPainter painter(&page);
  chart.beginPrint(painter);
  EXPECT_TRUE(chart.printing());
  // Printing keeps the host's proportions: 392 x 2000 / 718 = 1091.9, which rounds to 1092.
  EXPECT_EQ(chart.size(), QSize(2000, 1092));
  EXPECT_DOUBLE_EQ(chart.zoom(), 2000.0 / 718.0);
  // 2550 x 0.94 / 2000 = 1.1985, so the far corner lands at 2000 x 1.1985 = 2397 across and at
  // 1092 x 1.1985 = 1308.8, rounded to 1309, down.
  chart.setZoom(LetterWidth * 0.94 / chart.size().width());
  EXPECT_DOUBLE_EQ(chart.zoom(), 1.1985);
  EXPECT_EQ(chart.mapToDevice(CChartPoint(100, 100)), QPoint(2397, 1309));
  // Paper is not clipped to the screen's host.
  chart.selectPen(PenSolid, 2, Green);
  chart.drawLine(CChartPoint(80, 90), CChartPoint(95, 90));
  // Mapped before endPrint, which brings the screen's scale back. The point lies past the chart's
  // 2000 x 1092 pixels, at 0.9 x 2397 = 2157 across, and within the line from 80 to 95.
  const QPoint farCorner = chart.mapToDevice(CChartPoint(90, 90));
  chart.endPrint();
  painter.end();
  EXPECT_EQ(farCorner, QPoint(2157, 1178));
  EXPECT_EQ(rgbAt(page, farCorner), 0x00FF00u);

  EXPECT_FALSE(chart.printing());
  EXPECT_EQ(chart.size(), HostSize);
  EXPECT_DOUBLE_EQ(chart.zoom(), 1.0);
  EXPECT_EQ(chart.mapToDevice(CChartPoint(100, 100)), QPoint(718, 392));
}

TEST(ChartPrinting, ScreenColoursTurnIntoPaperColours) {
  CChart chart(HostSize);
  QImage page = filled(QSize(2000, 1100), 0xFFFFFF);
  struct Probe {
    const char* what;
    QPoint device;
    QRgb expected;
  };
  // Places are mapped while printing but read once the painter is gone, when the drawing is
  // complete on the page.
  std::vector<Probe> probes;
  {
    QPainter painter(&page);
    // A black band, rows 500 to 599, on which white output can be seen. With a chart height of
    // 1092 pixels at zoom 1, y = 50 falls on row 546 and the box from 47 to 53 on rows 513 to 579,
    // both inside it.
    painter.fillRect(QRect(0, 500, 2000, 100), Qt::black);
    chart.beginPrint(painter);
    chart.setZoom(1.0);
    auto line = [&](const char* what, ColorRef colour, double y, QRgb expected) {
      chart.selectPen(PenSolid, 1, colour);
      chart.drawLine(CChartPoint(10, y), CChartPoint(20, y));
      probes.push_back({what, chart.mapToDevice(CChartPoint(15, y)), expected});
    };
    line("white", White, 10, 0x000000);
    line("yellow", Yellow, 20, 0x000000);
    line("red", Red, 30, 0xFF0000);
    line("black on the black band", Black, 50, 0xFFFFFF);
    // Exclusive-or would erase a line drawn twice; paper keeps copying.
    EXPECT_EQ(chart.setDrawMode(DrawXorPen), DrawCopyPen);
    line("xor once", White, 40, 0x000000);
    line("xor twice", White, 40, 0x000000);
    chart.setDrawMode(DrawCopyPen);
    // A black brush fills white: an opaque box on the band leaves white.
    chart.selectBrush(BrushSolid, Black);
    CChartRange box(CChartPoint(40, 47), CChartPoint(50, 53));
    chart.drawRectangle(box, 3);
    probes.push_back({"black brush", chart.mapToDevice(CChartPoint(45, 50)), 0xFFFFFF});
    chart.endPrint();
  }
  for (const Probe& probe : probes)
    EXPECT_EQ(rgbAt(page, probe.device), probe.expected) << probe.what;
}

TEST(ChartOperations, HalftonePalette) {
  const QList<QRgb> palette = CChart::createHalftonePalette();
  ASSERT_EQ(palette.size(), 256);
  // Bits 0 to 2 of the index give red and bits 3 to 5 green in steps of 32, bits 6 and 7 blue in
  // steps of 64. So 63 has red and green at 7 x 32 = 224, and 255 adds blue at 3 x 64 = 192.
  const std::pair<int, QRgb> entries[] = {{0, qRgb(0, 0, 0)},   {7, qRgb(224, 0, 0)},
                                          {8, qRgb(0, 32, 0)},  {63, qRgb(224, 224, 0)},
                                          {64, qRgb(0, 0, 64)}, {255, qRgb(224, 224, 192)}};
  for (const auto& [index, colour] : entries) EXPECT_EQ(palette[index], colour) << index;
}

TEST(ChartOperations, DibSectionsByBitCount) {
  CChart chart(HostSize);
  ScopedRecordingSink sink;
  // Four bits per pixel also come back as an eight-bit indexed image; the sixteen entries of its
  // colour table, checked below, tell the two apart.
  const std::pair<int, QImage::Format> formats[] = {{1, QImage::Format_Mono},
                                                    {4, QImage::Format_Indexed8},
                                                    {8, QImage::Format_Indexed8},
                                                    {16, QImage::Format_RGB555},
                                                    {32, QImage::Format_RGB32}};
  for (const auto& [bits, format] : formats) {
    QImage image = chart.createDibSection(40, 30, bits);
    ASSERT_FALSE(image.isNull()) << bits;
    EXPECT_EQ(image.format(), format) << bits;
    EXPECT_EQ(image.size(), QSize(40, 30));
  }
  QImage mono = chart.createDibSection(8, 8, 1);
  EXPECT_EQ(mono.colorTable(), QList<QRgb>({qRgb(0, 0, 0), qRgb(255, 255, 255)}));
  QImage sixteen = chart.createDibSection(8, 8, 4);
  ASSERT_EQ(sixteen.colorCount(), 16);
  EXPECT_EQ(sixteen.color(1), qRgb(0, 0, 128));
  EXPECT_EQ(sixteen.color(7), qRgb(192, 192, 192));
  EXPECT_EQ(sixteen.color(15), qRgb(255, 255, 255));
  EXPECT_EQ(chart.createDibSection(8, 8, 8).colorTable(), CChart::createHalftonePalette());
  EXPECT_TRUE(sink.shown().empty());

  // The answer is set before the call that shows a message. A bit count of 3 has no format: the
  // caller gets a null image and one error is shown.
  sink.answer(platform::AnswerOk);
  EXPECT_TRUE(chart.createDibSection(40, 30, 3).isNull());
  ASSERT_EQ(sink.shown().size(), 1u);
  EXPECT_EQ(sink.shown()[0].text, "Error 22");
  EXPECT_EQ(sink.shown()[0].caption, "Error");
}

TEST(ChartOperations, StrokeTextAdvancesByItsGlyphWidths) {
  CChart chart(HostSize);
  // No painter is active here, yet the range comes back, so text can be measured without drawing
  // it.
  CChartRange aa = chart.drawText(CChartPoint(10, 50), "AA", StrokeText, 0, false);
  EXPECT_DOUBLE_EQ(aa.start.x, 10.0);
  EXPECT_NEAR(aa.end.x - aa.start.x, 1.215, 1e-12);  // 2 x 18 units x 0.075 x 0.45
  EXPECT_LT(aa.start.y, 50.0);                       // the capitals rise above the point
  // Size 2 doubles the width that size 0 gave, so 0 counts as 1.
  CChartRange twice = chart.drawText(CChartPoint(10, 50), "AA", StrokeText, 2, false);
  EXPECT_NEAR(twice.end.x - twice.start.x, 2.43, 1e-12);
  // Outside the font a character draws as '?'.
  CChartRange odd = chart.drawText(CChartPoint(0, 0), "\x01\xC3\xA9", StrokeText, 1, false);
  // The text above is three bytes but two characters, a control code and a two-byte UTF-8 letter,
  // so it must end where two question marks do.
  CChartRange asked = chart.drawText(CChartPoint(0, 0), "??", StrokeText, 1, false);
  EXPECT_DOUBLE_EQ(odd.end.x, asked.end.x);

  QImage image = filled(HostSize, 0x000000);
  {
    QPainter painter(&image);
    CChart::DrawingPass pass(chart, painter);
    chart.selectPen(PenSolid, 1, Cyan);
    chart.drawText(CChartPoint(10, 50), "AA", StrokeText, 10, false);
  }
  int cyan = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) cyan += rgbAt(image, QPoint(x, y)) == 0x00FFFFu;
  EXPECT_GT(cyan, 40);
}

TEST(ChartOperations, BitmapTextLaysOnWithTheDrawModesRasterOperation) {
  CChart chart(QSize(200, 100));
  QImage image = filled(QSize(200, 100), 0x203040);
  {
    QPainter painter(&image);
    painter.fillRect(QRect(20, 30, 60, 40), QColor(200, 10, 90));
  }
  const QImage before = image.copy();
  {
    QPainter painter(&image);
    CChart::DrawingPass pass(chart, painter);
    chart.setDrawMode(DrawXorPen);
    chart.selectPen(PenSolid, 1, Yellow);
    chart.selectBrush(BrushSolid, Blue);
    CChartRange first = chart.drawText(CChartPoint(15, 50), "Xor", BitmapText, 2, false);
    EXPECT_GT(first.device.width(), 10);
    // Without this check the test would also pass if no text were drawn at all.
    EXPECT_NE(image, before);
    // Combining the same pixels with exclusive-or again cancels out, over the fill and the
    // coloured box alike.
    chart.drawText(CChartPoint(15, 50), "Xor", BitmapText, 2, false);
  }
  EXPECT_EQ(image, before);
}

TEST(ChartOperations, TransparentBitmapTextTouchesOnlyItsGlyphs) {
  CChart chart(QSize(200, 100));
  QImage image = filled(QSize(200, 100), 0x203040);
  QRect rect;
  {
    QPainter painter(&image);
    CChart::DrawingPass pass(chart, painter);
    chart.selectPen(PenSolid, 1, Green);
    // Red must not show up: transparent text leaves out the brush's background, and the pixels
    // between the strokes keep the fill.
    chart.selectBrush(BrushSolid, Red);
    rect = chart.drawText(CChartPoint(15, 50), "Mask", BitmapText, 2, true).device;
  }
  int green = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) {
      QRgb pixel = rgbAt(image, QPoint(x, y));
      ASSERT_TRUE(pixel == 0x203040u || pixel == 0x00FF00u) << x << "," << y;
      green += pixel == 0x00FF00u;
    }
  // Guards against an empty result, which the loop above would accept.
  EXPECT_GT(green, 20);
}

}  // namespace
}  // namespace sievra
