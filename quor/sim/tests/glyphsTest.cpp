// The probe and generator glyphs on a canvas over an image: each one's bitmap in the 32 x 32
// square above and right of its position, hit there and only there, and drag images displaced
// with the caller's raster operation.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "quor/model/canvas/CCanvas.h"
#include "quor/model/canvas/bitmaps.h"
#include "quor/model/testing/FakeCanvasHost.h"
#include "quor/sim/oProbe.h"
#include "quor/sim/sProbe.h"

namespace quor {
namespace {

using quor::testing::FakeCanvasHost;

// The colour the chip model passes; no glyph has it.
constexpr Colour ChipProbeColour{134, 0, 238};

class Glyphs : public ::testing::Test {
 protected:
  Glyphs() {
    canvas.getDC();
    canvas.setZoom(1.0f);
    canvas.updateExtents();
  }

  // The 32 x 32 square whose lower-left corner is the world point.
  QRect squareAbove(float x, float y) const {
    const DevicePoint p = canvas.worldToDevice(x, y);
    return {p.x, p.y - 32, 32, 32};
  }

  // The image holds the bitmap in the square and is black everywhere else.
  void expectOnlyGlyph(const QRect& square, int bitmap) {
    const QImage& image = host.backBuffer();
    ASSERT_TRUE(image.rect().contains(square));
    const QImage glyph = loadBitmap(bitmap);
    ASSERT_EQ(glyph.size(), QSize(32, 32));
    EXPECT_EQ(image.copy(square), glyph) << "bitmap " << bitmap;
    QImage rest = image.copy();
    QPainter(&rest).fillRect(square, Qt::black);
    EXPECT_TRUE(isBlack(rest)) << "drawn outside the square, bitmap " << bitmap;
  }

  static bool isBlack(const QImage& image) {
    QImage black(image.size(), image.format());
    black.fill(Qt::black);
    return image == black;
  }

  void clear() { host.backBuffer().fill(Qt::black); }

  FakeCanvasHost host{400, 300, FakeCanvasHost::DcKind::Image};
  CCanvas canvas{host};
  // A position well inside the view, and a node elsewhere that a probe reads.
  const float x = 20.0f, y = 15.0f;
  PickedNode node() const {
    PickedNode n;
    n.result = 1;
    n.worldPoint = {2.0f, 28.0f};
    return n;
  }
};

TEST_F(Glyphs, EachChannelsImageLandsAboveRightOfItsPosition) {
  struct Case {
    int channel, bitmap;
  };
  for (Case c : {Case{1, bitmapId::ProbeChannel1}, Case{2, bitmapId::ProbeChannel2},
                 Case{3, bitmapId::ProbeChannel3}, Case{4, bitmapId::ProbeChannel4}}) {
    SCOPED_TRACE(c.channel);
    clear();
    oProbe probe(canvas, c.channel);
    probe.setPosition(x, y, 0.0f);
    probe.setContact(node());
    // The colour overload: the channel's own glyph, nothing in the colour given.
    probe.draw(ChipProbeColour);
    expectOnlyGlyph(squareAbove(x, y), c.bitmap);
  }
  clear();
  sProbe generator(canvas, 1);
  generator.setPosition(x, y, 0.0f);
  generator.draw();
  expectOnlyGlyph(squareAbove(x, y), bitmapId::SignalGenerator);
}

TEST_F(Glyphs, HitInsideTheSquareAndMissOnePixelOutsideEachEdge) {
  oProbe probe(canvas, 3);
  probe.setPosition(x, y, 0.0f);
  sProbe generator(canvas, 2);
  generator.setPosition(x, y, 0.0f);
  const DevicePoint p = canvas.worldToDevice(x, y);
  struct Case {
    const char* where;
    int dx, dy;
    int hit;
  };
  for (Case c : {Case{"top left", 0, -32, 1}, Case{"top right", 31, -32, 1},
                 Case{"bottom left", 0, -1, 1}, Case{"bottom right", 31, -1, 1},
                 Case{"left of it", -1, -16, 0}, Case{"right of it", 32, -16, 0},
                 Case{"above it", 16, -33, 0}, Case{"below it", 16, 0, 0}}) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(probe.hitTest(p.x + c.dx, p.y + c.dy), c.hit);
    EXPECT_EQ(generator.hitTest(p.x + c.dx, p.y + c.dy), c.hit);
  }
}

TEST_F(Glyphs, DragImagesAreDisplacedWithTheCallersRasterOperation) {
  oProbe probe(canvas, 2);
  probe.setPosition(x, y, 0.0f);
  sProbe generator(canvas, 1);
  generator.setPosition(x, y, 0.0f);
  const float dx = 6.0f, dy = -4.0f;

  // Exclusive-or: drawn once it shows, drawn again it is gone.
  probe.drawOffset(dx, dy, rop3::SrcInvert);
  expectOnlyGlyph(squareAbove(x + dx, y + dy), bitmapId::ProbeChannel2);
  probe.drawOffset(dx, dy, rop3::SrcInvert);
  EXPECT_TRUE(isBlack(host.backBuffer()));

  generator.drawOffset(dx, dy, rop3::SrcInvert);
  expectOnlyGlyph(squareAbove(x + dx, y + dy), bitmapId::SignalGenerator);
  generator.drawOffset(dx, dy, rop3::SrcInvert);
  EXPECT_TRUE(isBlack(host.backBuffer()));
  generator.drawOffset(dx, dy, rop3::SrcPaint);  // source OR destination stays
  generator.drawOffset(dx, dy, rop3::SrcPaint);
  expectOnlyGlyph(squareAbove(x + dx, y + dy), bitmapId::SignalGenerator);
}

}  // namespace
}  // namespace quor
