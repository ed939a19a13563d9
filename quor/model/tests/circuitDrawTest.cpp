// An IPmodule on a 768 x 537 client at zoom 1: layout, outlines, hit tests, port glyphs, colours.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "circuitSupport.h"
#include "quor/model/circuit/outlineGeometry.h"

namespace quor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Layout factors of the 768 x 537 client.
constexpr float Fx = 0.0768f;
// Both factors are the client size divided by 10000 (768 and 537), so they have to change together
// with the size of the canvas.
constexpr float Fy = 0.0537f;

// Each pair is column, then row. The thirteen zero words make a complete stream, so reading these
// cells raises no decoder box.
std::string cells(const std::vector<std::pair<int, int>>& list) {
  std::string lines;
  for (auto [c, r] : list) {
    lines += "CORECELLBITSTREAM: " + std::to_string(c) + " " + std::to_string(r) +
             " 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000\n";
  }
  return lines;
}

// The input becomes port 0 and the output port 1, which is how the tests below address them. There
// is no POLYLINE, so the lines drawn for this module are those of its footprint.
const std::string OneCell =
    block(cells({{0, 0}}) + "MACROID: ONE\nINPUT: 0 0 1 0\nOUTPUT: 0 0 1 0\n");
// An L: both rows of column 0 and the lower cell of column 1. The empty upper right corner is what
// the hit test probes.
const std::string LModule = block(cells({{0, 0}, {0, 1}, {1, 1}}) + "INPUT: 0 0\nOUTPUT: 1 1\n");

class CircuitDraw : public CircuitTest {
 protected:
  // Reads the module and lays it out at the position of cell (1, 1); returns the anchor.
  DevicePoint place(const std::string& text) {
    // A function that returns a value cannot use ASSERT, so a failed reading is recorded and the
    // test goes on. Reading also replaces the circuit, so spans and references taken from the
    // previous one are no longer valid.
    EXPECT_EQ(read(text).returned, "");
    const WorldPoint at = gridPoint(5, 4, 1, 1);
    circuit->layout(at.x, at.y, Fx, Fy);
    return scene.canvas.worldToDevice(at.x, at.y);
  }
  // Subtracting the anchor keeps the expected numbers independent of where on the client the
  // module was placed.
  std::vector<DevicePoint> relative(std::span<const DevicePoint> points, DevicePoint anchor) {
    std::vector<DevicePoint> out;
    for (DevicePoint p : points) out.push_back({p.x - anchor.x, p.y - anchor.y});
    return out;
  }
};

TEST_F(CircuitDraw, LayoutGivesTheFootprintInDevicePoints) {
  const DevicePoint anchor = place(OneCell);
  ASSERT_EQ(circuit->getOutlineCount(), 1);
  // Points come in pairs, one pair per side. A corner therefore appears twice, as the end of one
  // side and the start of the next, and the eighth point closes the outline on the first.
  EXPECT_THAT(relative(circuit->getOutlinePoints(0), anchor),
              ElementsAre(DevicePoint{-27, -22}, DevicePoint{-27, 22}, DevicePoint{-27, 22},
                          DevicePoint{27, 22}, DevicePoint{27, 22}, DevicePoint{27, -22},
                          DevicePoint{27, -22}, DevicePoint{-27, -22}));
  // 3.5 x 4 world units on each side.
  EXPECT_EQ(circuit->getExtent(), (Circuit::Extent{-27, 27, -21, 21}));
  // Extent lists left, right, top, bottom, while DeviceRect lists left, top, right, bottom. The
  // rectangle is the anchor plus the extent, so its vertical reach is 21 pixels although the
  // outline above reaches 22.
  EXPECT_EQ(circuit->getOutline(),
            (DeviceRect{anchor.x - 27, anchor.y - 21, anchor.x + 27, anchor.y + 21}));

  // Two cells reach 21 units down; outlines and rectangle ignore the scroll position.
  const DevicePoint pairAnchor = place(block(cells({{0, 0}, {0, 1}})));
  EXPECT_EQ(circuit->getExtent(), (Circuit::Extent{-27, 27, -21, 113}));
  const std::vector<DevicePoint> unscrolled = relative(circuit->getOutlinePoints(0), pairAnchor);
  // Setting the position on the host is not enough; the canvas picks it up in readScrollPosition.
  // The comparison keeps the anchor from before scrolling, so a layout that mixed in the 40 and 30
  // pixels would show as shifted points.
  scene.host.setScrollPosition(40, 30);
  scene.canvas.readScrollPosition();
  const WorldPoint at = gridPoint(5, 4, 1, 1);
  circuit->layout(at.x, at.y, Fx, Fy);
  EXPECT_EQ(relative(circuit->getOutlinePoints(0), pairAnchor), unscrolled);
  EXPECT_EQ(circuit->getOutline(), (DeviceRect{pairAnchor.x - 27, pairAnchor.y - 21,
                                               pairAnchor.x + 27, pairAnchor.y + 113}));

  // Two squares touching at a corner make two outlines.
  place(block(cells({{0, 0}, {1, 1}})));
  EXPECT_EQ(circuit->getOutlineCount(), 2);

  // An outline holds 100 points: a row of 20 cells keeps the first 100 of its 160.
  std::vector<std::pair<int, int>> row;
  for (int c = 0; c < 20; ++c) row.push_back({c, 0});
  place(block(cells(row)));
  // The limit applies to the outline copy: the footprint itself keeps its 160 points, and the
  // module still reads without an error.
  EXPECT_EQ(circuit->getFootprint().getSize(), 160);
  EXPECT_EQ(circuit->getOutlineCount(), 1);
  EXPECT_EQ(circuit->getOutlinePoints(0).size(), 100u);
}

// The outline is half open: the left edge at -27 and the top edge at -22 count as inside, the
// right edge at 27 and the bottom edge at 22 do not.
TEST_F(CircuitDraw, TheSymbolIsHitInsideItsOutlines) {
  const DevicePoint a = place(OneCell);
  auto hit = [&](int x, int y) { return circuit->hitTestSymbol(a.x + x, a.y + y); };
  EXPECT_EQ(hit(-27, 0), 1);
  EXPECT_EQ(hit(26, 0), 1);
  EXPECT_EQ(hit(0, -22), 1);
  EXPECT_EQ(hit(27, 0), 0);
  EXPECT_EQ(hit(0, 22), 0);
  EXPECT_EQ(hit(-28, 0), 0);

  // The two misses lie in the missing corner, right of the upper cell and above the lower right
  // one. A test against the bounding rectangle would count both as hits.
  const DevicePoint l = place(LModule);
  EXPECT_EQ(circuit->hitTestSymbol(l.x + 82, l.y + 0), 0);
  EXPECT_EQ(circuit->hitTestSymbol(l.x + 110, l.y + 89), 1);
  EXPECT_EQ(circuit->hitTestSymbol(l.x + 0, l.y + 100), 1);
  EXPECT_EQ(circuit->hitTestSymbol(l.x + 110, l.y + 50), 0);
}

TEST_F(CircuitDraw, OutlineGeometry) {
  // Collinear points turn the same way as a clockwise turn.
  EXPECT_EQ(orientation({0, 0}, {10, 0}, {20, 0}), -1);
  // The sign follows the cross product of the two steps: (10, 0) and (5, 5) give 50 and so 1, (5,
  // -5) gives -50 and so -1. A product of 0 has no value of its own and falls to -1.
  EXPECT_EQ(orientation({0, 0}, {10, 0}, {5, 5}), 1);
  EXPECT_EQ(orientation({0, 0}, {10, 0}, {5, -5}), -1);
  // Segments that only meet end to end cross when the other pair of turns differs.
  EXPECT_EQ(segmentsCross({0, 0}, {10, 0}, {10, 0}, {10, 10}), 1);
  // Parallel segments: both ends of the second lie on the same side of the first, so the two turns
  // agree and there is no crossing.
  EXPECT_EQ(segmentsCross({0, 0}, {10, 0}, {0, 5}, {10, 5}), 0);
  EXPECT_EQ(segmentsCross({0, -5}, {0, 5}, {-5, 0}, {5, 0}), 1);
  // With no points the starting limits come back unchanged, left greater than right. Callers have
  // to expect this inverted rectangle for an empty outline.
  EXPECT_EQ(polylineExtent({}), (DeviceRect{2147483647, 2147483647, -2147483647, -2147483647}));
  EXPECT_FALSE(pointInOutline({}, 0, 0));
  // Halves are cut towards zero: (-37 + -28) / 2 = -32.5 gives -32.
  EXPECT_EQ(rectCentre({-37, -27, -28, -17}), (DevicePoint{-32, -22}));
  // Coordinates near the ends of int do not overflow on the way.
  EXPECT_EQ(rectCentre({2147483600, -2147483600, 2147483646, -2147483646}),
            (DevicePoint{2147483623, -2147483623}));
}

// Ports sit outside the cell: the input ends at -28, left of the edge at -27, and the output
// starts at 29, right of the edge at 27. drawPorts leaves the rectangles in the port records and
// returns that of the last port drawn.
TEST_F(CircuitDraw, PortGlyphsAndPortHits) {
  const DevicePoint a = place(OneCell);
  scene.dc().clear();
  const DeviceRect last = circuit->drawPorts(3);
  const DeviceRect in{a.x - 37, a.y - 27, a.x - 28, a.y - 17};
  const DeviceRect out{a.x + 29, a.y - 4, a.x + 37, a.y + 5};
  EXPECT_EQ(circuit->getPortRecord(0).rect, in);
  EXPECT_EQ(circuit->getPortRecord(1).rect, out);
  EXPECT_EQ(last, out);
  EXPECT_THAT(
      scene.drawn(),
      ElementsAre("rectangle(" + std::to_string(in.left) + "," + std::to_string(in.top) + "," +
                      std::to_string(in.right) + "," + std::to_string(in.bottom) + ")",
                  "rectangle(" + std::to_string(out.left) + "," + std::to_string(out.top) + "," +
                      std::to_string(out.right) + "," + std::to_string(out.bottom) + ")"));

  // Right and bottom edges are outside.
  auto port = [&](int x, int y) { return circuit->portAtPoint(a.x + x, a.y + y); };
  EXPECT_EQ(port(-37, -27), 0);
  EXPECT_EQ(port(-29, -18), 0);
  EXPECT_EQ(port(-28, -20), -1);
  EXPECT_EQ(port(-30, -17), -1);
  EXPECT_EQ(port(36, 4), 1);
  EXPECT_EQ(port(37, 0), -1);
  // The centre of 29..37 is 33, and that of -4..5 is 0.5, cut to 0.
  EXPECT_EQ(circuit->getPortCentre(1), (DevicePoint{a.x + 33, a.y}));

  // Five ports of one direction spread down the cell's side.
  place(block(cells({{0, 0}}) + std::string("INPUT: 0 0\n")
                                    .append("INPUT: 0 0\n")
                                    .append("INPUT: 0 0\nINPUT: 0 0\nINPUT: 0 0\n")));
  circuit->drawPorts(3);
  std::vector<int> tops;
  for (int i = 0; i < 5; ++i) tops.push_back(circuit->getPortRecord(i).rect.top - a.y);
  // The tops are 12, 10, 10 and 12 pixels apart, so the spacing is symmetric about the middle
  // port.
  EXPECT_THAT(tops, ElementsAre(-27, -15, -5, 5, 17));

  // A module with no cells and no ports still reads without an error; drawing it gives an empty
  // rectangle and no point hits a port.
  place(block(""));
  EXPECT_EQ(circuit->drawPorts(3), DeviceRect{});
  EXPECT_EQ(circuit->portAtPoint(a.x, a.y), -1);
}

TEST_F(CircuitDraw, ColoursAndRasterOperationsByMode) {
  place(OneCell);
  const QRgb green = qRgb(0, 255, 0);
  const QRgb red = qRgb(255, 0, 0);
  const QRgb blue = qRgb(0, 0, 255);
  const QRgb black = qRgb(0, 0, 0);
  struct Seen {
    std::vector<DcCall> lines, rects, blits;
  };
  // Draws once in the given mode and sorts the recorded calls by kind. The raster operation is set
  // to a known value first, so the check at the end shows that draw() puts back what it found.
  auto drawIn = [&](int mode) {
    scene.canvas.setROP(rop2::NotXorPen);
    scene.dc().clear();
    circuit->draw(mode);
    Seen seen;
    for (const DcCall& call : scene.dc().calls()) {
      if (call.name == "lineTo") seen.lines.push_back(call);
      if (call.name == "rectangle") seen.rects.push_back(call);
      if (call.name == "blit") seen.blits.push_back(call);
    }
    EXPECT_EQ(scene.canvas.getROP(), rop2::NotXorPen) << "restored after mode " << mode;
    return seen;
  };

  // Selection turns the pen from green to red in mode 3, but mode 1 draws in black even when
  // selected. The label follows the mode as well: copied in modes 1 and 3, inverted in modes 0 and
  // 2.
  const struct {
    int mode;
    bool selected;
    QRgb pen;
    int rop;
    std::uint32_t label;
  } cases[] = {
      {3, false, green, rop2::CopyPen, rop3::SrcCopy},
      {3, true, red, rop2::CopyPen, rop3::SrcCopy},
      {0, false, green, rop2::XorPen, rop3::SrcInvert},
      {1, true, black, rop2::CopyPen, rop3::SrcCopy},
      {2, false, green, rop2::NotXorPen, rop3::SrcInvert},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    if (c.selected) {
      circuit->select();
    } else {
      circuit->deselect();
    }
    const Seen seen = drawIn(c.mode);
    // Four lines are the sides of the single cell, the two rectangles are its ports and the one
    // blit is the label from MACROID.
    ASSERT_EQ(seen.lines.size(), 4u);
    for (const DcCall& line : seen.lines) {
      EXPECT_EQ(line.pen, c.pen);
      EXPECT_EQ(line.rop2, c.rop);
    }
    ASSERT_EQ(seen.rects.size(), 2u);
    EXPECT_EQ(seen.rects[0].brush, c.pen);
    EXPECT_EQ(seen.rects[0].rop2, c.rop);
    ASSERT_EQ(seen.blits.size(), 1u);
    EXPECT_EQ(seen.blits[0].rop3, c.label);
  }

  // A flagged port is blue in mode 2 and red otherwise; a linked one red.
  circuit->deselect();
  // Flag and link stay on the circuit across both drawings, so the change of port 0 from blue to
  // red comes from the mode alone.
  circuit->setPortFlag(0);
  circuit->addLink(1);
  Seen flagged = drawIn(2);
  EXPECT_EQ(flagged.rects[0].brush, blue);
  EXPECT_EQ(flagged.rects[1].brush, red);
  flagged = drawIn(3);
  EXPECT_EQ(flagged.rects[0].brush, red);
  EXPECT_EQ(flagged.rects[1].brush, red);
}

TEST_F(CircuitDraw, TheSymbolHangsFromTheTopLeftCell) {
  // Of cells (1, 0) and (0, 1), (1, 0) has the smaller row.
  const DevicePoint a =
      place(block(cells({{0, 1}, {1, 0}}) + "POLYLINE: 0 0 10 -10\nMACROID: X\n"));
  scene.dc().clear();
  circuit->draw(3);
  const std::vector<std::string> drawn = scene.drawn();
  const WorldPoint at = gridPoint(5, 4, 1, 1);
  const WorldPoint step = gridPoint(5, 4, 1, 0);
  const WorldPoint zero = gridPoint(5, 4, 0, 0);
  // The layout position stands for module cell (0, 0), so cell (1, 0) lies one column step
  // further. The step is the difference of two grid points because gridPoint gives positions, not
  // distances.
  const WorldPoint cell{at.x + step.x - zero.x, at.y + step.y - zero.y};
  const DevicePoint d = scene.canvas.worldToDevice(cell.x, cell.y);
  ASSERT_GE(drawn.size(), 2u);
  // The symbol's first point is (0, 0), so the pen starts exactly at the cell's own position.
  EXPECT_EQ(drawn[0], "moveTo(" + std::to_string(d.x) + "," + std::to_string(d.y) + ")");
  // 10 x 1.52832 and -10 x 1.2498675, truncated.
  EXPECT_EQ(drawn[1], "lineTo(" + std::to_string(d.x + 15) + "," + std::to_string(d.y - 12) + ")");
  // The footprint follows, from the position.
  EXPECT_EQ(drawn[2], "moveTo(" + std::to_string(a.x - 27) + "," + std::to_string(a.y + 67) + ")");
  // The label stands 7.25 units above the symbol's cell, centred on it.
  const DevicePoint label = scene.canvas.worldToDevice(cell.x, cell.y - 7.25f);
  // The label bitmap for the one letter is 7 pixels wide and 13 high; half of 7 is cut to 3, hence
  // x - 3.
  EXPECT_THAT(drawn, ::testing::Contains("blit(" + std::to_string(label.x - 3) + "," +
                                         std::to_string(label.y) + ",7,13,SrcCopy)"));
}

// This needs real pixels, which the recording context of the fixture does not show, so the test
// brings its own image host and canvas and reads the module with its own Circuit rather than
// through read().
TEST_F(CircuitDraw, ExclusiveOrDrawingTwiceRestoresTheImage) {
  testing::FakeCanvasHost host(768, 537, testing::FakeCanvasHost::DcKind::Image);
  CCanvas canvas(host);
  canvas.getDC();
  canvas.updateExtents();
  // Something below the module, so that drawing over it shows.
  for (int y = 0; y < 537; ++y) {
    for (int x = 0; x < 768; x += 3) host.backBuffer().setPixel(x, y, qRgb(x % 256, y % 256, 77));
  }
  // A deep copy, so later drawing into the back buffer cannot reach it.
  const QImage before = host.backBuffer().copy();
  platform::testing::ScopedRecordingSink sink;
  const std::string path = dir.file("L.amm");
  writeFile(path, block(cells({{0, 0}, {0, 1}, {1, 1}}) +
                        "POLYLINE: -12 -12 12 -12 12 60 84 60\nMACROID: F07\n"
                        "INPUT: 0 0 0 1\nOUTPUT: 1 1 0 1\n"));
  Circuit c(canvas);
  ASSERT_EQ(c.readIPmodule(path, "Tests", "(L) Test", ""), "");
  const WorldPoint at = gridPoint(5, 4, 1, 1);
  c.layout(at.x, at.y, Fx, Fy);
  c.select();
  c.draw(0);
  // Without this check the final comparison would also pass if draw() had painted nothing.
  EXPECT_NE(host.backBuffer(), before);
  c.draw(0);
  EXPECT_EQ(host.backBuffer(), before);
}

}  // namespace
}  // namespace quor
