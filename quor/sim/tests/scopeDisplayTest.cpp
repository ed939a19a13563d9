// The oscilloscope's display picture: trace rows, the grid, exclusive-or crossings, the cursor
// and hit colours.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

#include "quor/sim/ScopeDisplay.h"

namespace quor {
namespace {

constexpr QRgb kMagenta = 0xffff00ff;
constexpr QRgb kGrey = 0xff666666;

// 1 V on CH1 at "1.0 V " over the whole 401 x 321 display: y 120.
class ScopeDisplayTest : public ::testing::Test {
 protected:
  ScopeDisplayTest() {
    for (int i = 0; i < 300; ++i) model.addScopeSample(1, 1.0);
    model.channel(1).pressed = true;
    model.recomputeScales();
    model.recomputeTimeAxis();
  }
  int countColour(QRgb colour, int row) const {
    int n = 0;
    for (int x = 0; x < display.image().width(); ++x) n += display.image().pixel(x, row) == colour;
    return n;
  }
  scope::ScopeModel model;
  ScopeDisplay display{model};
};

TEST_F(ScopeDisplayTest, TraceIsMagentaOnItsRowsOnly) {
  model.grid = false;
  display.redraw();
  ASSERT_EQ(display.image().size(), QSize(401, 321));
  for (int y = 0; y < 321; ++y) {
    SCOPED_TRACE(y);
    if (y < 119 || y > 121) {
      EXPECT_EQ(countColour(kMagenta, y), 0);
    }
  }
  EXPECT_GT(countColour(kMagenta, 120), 390);
  EXPECT_EQ(display.channelAt(200, 120), 1);
  EXPECT_EQ(display.channelAt(200, 200), 0);
  EXPECT_EQ(display.channelAt(-1, 120), 0);
}

TEST_F(ScopeDisplayTest, GridEveryDivisionAndXorWhereTheTraceCrossesIt) {
  model.channel(1).pressed = false;
  display.redraw();
  for (int k = 0; k < 8; ++k) EXPECT_GT(countColour(kGrey, k * 40), 50) << k;
  // Between the grid rows, grey lies only on the dotted columns every 40 pixels.
  int dots = 0;
  for (int y = 41; y < 80; ++y)
    for (int x = 0; x < 401; ++x)
      if (display.image().pixel(x, y) == kGrey) {
        EXPECT_EQ(x % 40, 0) << x << "," << y;
        ++dots;
      }
  EXPECT_GT(dots, 11 * 10);
  const QImage gridOnly = display.image();

  model.channel(1).pressed = true;
  display.redraw();
  // Where a grid dot lies under the trace, the two colours are exclusive-or'ed.
  const QRgb crossing = qRgb(153, 102, 153);
  int crossings = 0;
  for (int y = 118; y <= 122; ++y)
    for (int x = 0; x < 401; ++x)
      if (display.image().pixel(x, y) == crossing) {
        EXPECT_EQ(gridOnly.pixel(x, y), kGrey) << x << "," << y;
        ++crossings;
      }
  EXPECT_GT(crossings, 0);

  model.grid = false;
  display.redraw();
  for (int y = 0; y < 321; ++y) ASSERT_EQ(countColour(kGrey, y), 0) << y;
}

TEST_F(ScopeDisplayTest, CursorIsARedColumnAndRedrawsAreStable) {
  model.grid = false;
  model.cursor = true;
  model.cursorColumn = 100;
  display.redraw();
  int red = 0;
  for (int y = 0; y < 321; ++y)
    red += display.image().pixel(100, y) == qRgb(255, 0, 0) ||
           display.image().pixel(99, y) == qRgb(255, 0, 0);
  EXPECT_GE(red, 319);
  const QImage first = display.image();
  display.redraw();
  EXPECT_EQ(display.image(), first);
}

// A fast wave seen whole folds the trace over itself on every column: it must come out pixel for
// pixel as the one exclusive-or'ed polyline it stands for, crossings with the grid and with a
// second trace included.
TEST_F(ScopeDisplayTest, FoldedTracesKeepThePixelsOfWholePolylines) {
  model.clearChannel(1);
  for (int i = 0; i < 4000; ++i) {
    model.addScopeSample(1, 1.8 * std::sin(i * 1.3));
    model.addScopeSample(2, i % 7 < 3 ? 1.5 : -1.5);
  }
  model.channel(2).pressed = true;
  model.recomputeScales();
  model.recomputeTimeAxis();
  model.setTimeIndex(model.timeIndexMaximum());
  model.recomputeTimeAxis();
  display.redraw();

  QImage expected(401, 321, QImage::Format_RGB32);
  expected.fill(Qt::black);
  QPainter painter(&expected);
  painter.setPen(QPen(QColor(kGrey), 1, Qt::DotLine));
  for (int y = 0; y < 321; y += 40) painter.drawLine(0, y, 400, y);
  for (int x = 0; x < 401; x += 40) painter.drawLine(x, 0, x, 320);
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  for (int c : {1, 2}) {
    std::vector<QPoint> line;
    for (const scope::ScopePoint& p : model.tracePoints(c)) line.emplace_back(p.x, p.y);
    ASSERT_GT(line.size(), 100u);
    const scope::ScopeRgb rgb = scope::scopeChannelColour(c);
    painter.setPen(QPen(QColor(rgb.r, rgb.g, rgb.b), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPolyline(line.data(), static_cast<int>(line.size()));
  }
  painter.end();
  EXPECT_EQ(display.image(), expected);
  // Nothing of one drawing is left over for the next.
  display.redraw();
  EXPECT_EQ(display.image(), expected);
}

}  // namespace
}  // namespace quor
