// The I/O cells of the three chip models: rotation, pins and their colours, click areas and
// samples of the first model's cell, and the layouts of the second and third models' cells.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "elementScene.h"
#include "platform/testing/recordingMessageSink.h"
#include "quor/model/placed/IOCell.h"
#include "quor/model/placed/iocell384.h"
#include "quor/model/placed/iocell459.h"

namespace quor {
namespace {

// The turns are exact for 0, 90 and -90 degrees: at 90 a corner (x, y) goes to (-y, x), at -90 to
// (y, -x). The box's top left (-5.85, -5.4) thus becomes (5.4, -5.85) at 90 degrees. The edges are
// not sorted again, so left may exceed right. The other angles tried, 45 and 180, give an all-zero
// box.
TEST(IOCell, RotationTurnsEveryOffset) {
  const struct {
    float rotation;
    WorldRect box;
  } cases[] = {
      {0.0f, {-5.85f, -5.4f, -4.05f, -3.6f}}, {90.0f, {5.4f, -5.85f, 3.6f, -4.05f}},
      {-90.0f, {-5.4f, 5.85f, -3.6f, 4.05f}}, {45.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
      {180.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rotateBox(c.rotation, IOCell::InputPinBox), c.box) << c.rotation;
    // The pin is drawn where the turned box says.
    ElementScene scene;
    IOCell cell(scene.canvas);
    cell.setPosition(40.0f, 60.0f, 0.0f);
    cell.setRotation(c.rotation);
    cell.draw(0);
    // The cell keeps the device rectangle of a pin when it draws it, so the position and the
    // rotation have to be set before draw and the rectangle read after it.
    EXPECT_EQ(cell.getPinRect(0), scene.canvas.drawBox(0, 40.0f, 60.0f, c.box.left, c.box.top,
                                                       c.box.right, c.box.bottom))
        << c.rotation;
  }
}

// What the colour of a pin says depends on the draw mode. A flag alone gives red in modes 0 and 1,
// a link alone gives red in mode 2, and both together give blue in mode 2. A pin with neither
// stays white.
TEST(IOCell, PinColoursShowFlagsAndLinks) {
  const struct {
    bool flagged;
    bool linked;
    int mode;
    QRgb brush;
  } cases[] = {
      {false, false, 0, qRgb(255, 255, 255)}, {false, false, 2, qRgb(255, 255, 255)},
      {false, true, 2, qRgb(255, 0, 0)},      {true, false, 0, qRgb(255, 0, 0)},
      {true, false, 1, qRgb(255, 0, 0)},      {true, true, 2, qRgb(0, 0, 255)},
  };
  for (const auto& c : cases) {
    ElementScene scene;
    IOCell cell(scene.canvas);
    cell.setPosition(50.0f, 50.0f, 0.0f);
    // Flag and link go to port 1 alone, so the box of pin 0, drawn first, has to stay white in
    // every case. That shows the colour is chosen per pin.
    if (c.flagged) cell.setPortFlag(1);
    if (c.linked) cell.addLink(1);
    // An unusual raster mode is set beforehand to show both halves of the rule: the pins are drawn
    // with CopyPen whatever the caller had selected, and the caller's mode is back afterwards.
    scene.dc().setRop2(rop2::XorPen);
    cell.draw(c.mode);
    EXPECT_EQ(scene.dc().rop2(), rop2::XorPen);
    const std::vector<DcCall> calls = scene.drawingCalls();
    // The two pin boxes, then the legs from them into the cell, which run over the boxes' lower
    // edges as the whole cell draws them: the output pin's leg in the pin's colour of use.
    ASSERT_GT(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "rectangle");
    EXPECT_EQ(calls[1].name, "rectangle");
    // The leg knows only used and unused: with flag and link both set it is red while the pin's
    // box is blue.
    EXPECT_EQ(calls.back().pen, c.flagged || c.linked ? qRgb(255, 0, 0) : qRgb(255, 255, 255));
    EXPECT_EQ(calls[0].brush, qRgb(255, 255, 255));
    EXPECT_EQ(calls[1].brush, c.brush) << c.flagged << c.linked << " mode " << c.mode;
    EXPECT_EQ(calls[1].pen, qRgb(255, 255, 255));
    EXPECT_EQ(calls[1].rop2, rop2::CopyPen);
    // The rectangle is drawn one pixel larger than the pin's.
    const DeviceRect pin = cell.getPinRect(1);
    EXPECT_EQ(calls[1].args,
              (std::vector<int>{pin.left - 1, pin.top - 1, pin.right + 1, pin.bottom + 1}));
    // A pin's point is the middle of its kept rectangle in whole pixels, with the halves cut off
    // by integer division.
    EXPECT_EQ(cell.getPinPoint(1),
              (DevicePoint{(pin.left + pin.right) / 2, (pin.top + pin.bottom) / 2}));
  }
}

// A push puts the new value at index 0 and moves the older ones up by one, so after 1, 2 and 3
// index 2 holds the 1. Indexes 4 and -1 read as 0.0 here instead of failing.
TEST(IOCell, SamplesAreKeptNewestFirst) {
  ElementScene scene;
  IOCell cell(scene.canvas);
  cell.pushSample(1.0);
  cell.pushSample(2.0);
  cell.pushSample(3.0);
  EXPECT_EQ(cell.getSample(0), 3.0);
  EXPECT_EQ(cell.getSample(1), 2.0);
  EXPECT_EQ(cell.getSample(2), 1.0);
  EXPECT_EQ(cell.getSample(3), 0.0);
  EXPECT_EQ(cell.getSample(4), 0.0);
  EXPECT_EQ(cell.getSample(-1), 0.0);
  cell.fillSamples(-0.5);
  // Index 3 was not reached by the three pushes, so the value here can only come from the fill,
  // which covers unused places as well.
  EXPECT_EQ(cell.getSample(3), -0.5);
}

// A name is cut to five characters, and a toggle of state A returns the state it has just set.
// Before the first draw the pin and click rectangles are default ones, so nothing can be hit on a
// cell that has not been drawn.
TEST(IOCell, NamesTogglesAndPins) {
  ElementScene scene;
  IOCell cell(scene.canvas);
  cell.setName("LEFTIN");
  EXPECT_EQ(cell.getName(), "LEFTI");
  EXPECT_EQ(cell.isStateAOn(), 0);
  EXPECT_EQ(cell.toggleStateA(), 1);
  EXPECT_EQ(cell.isStateAOn(), 1);
  EXPECT_EQ(cell.toggleStateA(), 0);
  IOCellBase& base = cell;
  base.toggleStateB();
  EXPECT_EQ(base.isStateBOn(), 1);
  EXPECT_EQ(cell.getPinRect(0), DeviceRect{});
  EXPECT_EQ(cell.getRectA(), DeviceRect{});

  // Both ports start with values that a reset has to replace, so that a field the reset forgets
  // shows up. The origin is set before the reset because the reset copies it into the port
  // offsets: origin (3, 4) gives offsets 3 and 4.
  PortRecord dirty;
  dirty.flag = 1;
  dirty.mark = 1;
  dirty.inputFlag = 1;
  dirty.direction = 5;
  cell.setPortRecord(0, dirty);
  cell.setPortRecord(1, dirty);
  cell.setOrigin(3, 4);
  cell.resetPins();
  for (int pin = 0; pin < 2; ++pin) {
    const PortRecord& p = cell.getPortRecord(pin);
    EXPECT_EQ(p.number, pin);
    // Direction 1 marks the input, pin 0, and 0 the output, pin 1.
    EXPECT_EQ(p.direction, pin == 0 ? 1 : 0);
    EXPECT_EQ(p.offsetX, 3);
    EXPECT_EQ(p.offsetY, 4);
    // The OR is zero only when all three fields are zero, so one comparison covers them.
    EXPECT_EQ(p.flag | p.mark | p.inputFlag, 0);
  }
}

TEST(IOCell, TheFullCellSetsItsClickAreasAndShowsWhatIsOn) {
  platform::testing::ScopedRecordingSink sink;
  ElementScene scene;
  IOCell cell(scene.canvas);
  cell.setPosition(20.0f, 50.0f, 0.0f);
  cell.setRotation(90.0f);
  cell.setName("LB");
  cell.drawFull();
  // The expected boxes are already turned by the 90 degree rule (x, y) to (-y, x). This one comes
  // from the unturned box {-3.6, -1.8, -0.9, 1.35}: left is 1.8, top -3.6, right -1.35 and bottom
  // -0.9.
  EXPECT_EQ(cell.getRectA(), scene.canvas.drawBox(0, 20.0f, 50.0f, 1.8f, -3.6f, -1.35f, -0.9f));
  EXPECT_EQ(cell.getRectB(), scene.canvas.drawBox(0, 20.0f, 50.0f, 1.8f, 0.45f, -1.8f, 4.05f));
  EXPECT_FALSE(cell.getPinRect(0).isEmpty());
  // Reading the recorded calls also empties the record, so each count covers only what was drawn
  // since the previous one. Two counts in a row without a draw between them would give 0 for the
  // second.
  auto redLines = [&] {
    int red = 0;
    for (const DcCall& call : scene.drawingCalls()) {
      if (call.name == "lineTo" && call.pen == qRgb(255, 0, 0)) ++red;
    }
    return red;
  };
  EXPECT_EQ(redLines(), 0);

  // The amplifier alone: its triangle and the lines to the output pin and terminal Z.
  cell.toggleStateB();
  cell.drawFull();
  EXPECT_EQ(redLines(), 5);
  // State A and a link on the input pin add red lines to the five of the amplifier, which is still
  // on. The test asks only for more than five, so the exact shape of the switch may change.
  cell.toggleStateA();
  cell.addLink(0);
  cell.drawFull();
  EXPECT_GT(redLines(), 5);
  EXPECT_THAT(sink.shown(), ::testing::IsEmpty());
}

// --- the second and third chip models' cells ---

struct Placement {
  int orientation;
  float x, y;
  const char* name;
};

// The second model's six cells and the third model's sixteen, as their layouts place them.
std::vector<Placement> model2() {
  std::vector<Placement> cells;
  for (int k = 1; k <= 2; ++k) {
    cells.push_back({IOCellLeft, 5.0f, 33.3f * k, "IN"});
    cells.push_back({IOCellRight, 95.0f, 33.3f * k, "IN"});
  }
  for (int k = 1; k <= 2; ++k) cells.push_back({IOCellTop, 33.3f * k, 5.0f, "OUT"});
  return cells;
}

std::vector<Placement> model3() {
  std::vector<Placement> cells;
  for (int k = 1; k <= 4; ++k) {
    cells.push_back({IOCellLeft, 5.0f, 20.0f * k, "IN"});
    cells.push_back({IOCellRight, 95.0f, 20.0f * k, "IN"});
  }
  for (int k = 1; k <= 4; ++k) {
    cells.push_back({IOCellTop, 20.0f * k, 5.0f, "OUT"});
    cells.push_back({IOCellBottom, 20.0f * k, 95.0f, "OUT"});
  }
  return cells;
}

// Draws a whole layout on one canvas and then compares the device rectangles of all bodies and
// items pair by pair. Six cells give 24 shapes and 276 pairs, sixteen cells 64 shapes and 2016
// pairs. Drawing comes first because the rectangles exist only after it.
template <class Cell>
void expectNothingOverlaps(const std::vector<Placement>& layout) {
  platform::testing::ScopedRecordingSink sink;
  ElementScene scene;
  std::vector<std::unique_ptr<Cell>> cells;
  for (const Placement& p : layout) {
    // Each cell has its own allocation, so it stays at its address while the vector grows.
    auto cell = std::make_unique<Cell>(scene.canvas, p.orientation);
    cell->setPosition(p.x, p.y);
    cell->setWidth(15.0f);
    cell->setHeight(5.0f);
    cell->setName(p.name);
    cell->resetPins();
    cell->draw();
    cells.push_back(std::move(cell));
  }
  struct Shape {
    DeviceRect rect;
    std::string what;
  };
  std::vector<Shape> shapes;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const Cell& cell = *cells[c];
    const std::string at = "cell " + std::to_string(c);
    shapes.push_back({cell.getBodyRect(), at + " body"});
    for (int i = 0; i < 3; ++i) {
      // An item without an area would make the overlap test below meaningless for it, so this is
      // checked first.
      EXPECT_FALSE(cell.getItem(i).getHitRect().isEmpty());
      shapes.push_back({cell.getItem(i).getHitRect(), at + " item " + std::to_string(i)});
    }
    // Items 0 and 1 are the input and output pins and item 2 is the element in the click area A.
    // The pin and area accessors must give the same rectangles as the items, or clicks and drawing
    // would disagree. Area B stays unset in these cells.
    EXPECT_EQ(cell.getPinRect(0), cell.getItem(0).getHitRect());
    EXPECT_EQ(cell.getPinRect(1), cell.getItem(1).getHitRect());
    EXPECT_EQ(cell.getRectA(), cell.getItem(2).getHitRect());
    EXPECT_EQ(cell.getRectB(), DeviceRect{});
  }
  for (std::size_t a = 0; a < shapes.size(); ++a) {
    for (std::size_t b = a + 1; b < shapes.size(); ++b) {
      EXPECT_FALSE(intersects(shapes[a].rect, shapes[b].rect))
          << shapes[a].what << " meets " << shapes[b].what;
    }
  }
  EXPECT_THAT(sink.shown(), ::testing::IsEmpty());
}

TEST(IOCell, TheSecondModelsLayoutKeepsEveryItemApart) {
  expectNothingOverlaps<iocell384>(model2());
}

TEST(IOCell, TheThirdModelsLayoutKeepsEveryItemApart) {
  expectNothingOverlaps<iocell459>(model3());
}

// The second model's items of half the width stand beside the body, towards the chip's interior.
// The third model's, a quarter of the width, stand in a row on the body's side towards the core
// (above a bottom cell, below every other one), so that they stay in the margin around the core.
TEST(IOCell, ItemsFaceTheChipsInterior) {
  ElementScene scene;
  for (int orientation = 0; orientation < 4; ++orientation) {
    SCOPED_TRACE(orientation);
    iocell384 beside(scene.canvas, orientation);
    iocell459 inRow(scene.canvas, orientation);
    // The casts give the list one element type, which a braced list in a range-for needs, and let
    // both models take the same geometry through their common base.
    for (ConnectorIOCell* cell :
         {static_cast<ConnectorIOCell*>(&beside), static_cast<ConnectorIOCell*>(&inRow)}) {
      cell->setPosition(50.0f, 50.0f);
      cell->setWidth(15.0f);
      cell->setHeight(5.0f);
      cell->draw();
    }
    const DeviceRect body = beside.getBodyRect();
    for (int i = 0; i < 3; ++i) {
      const DeviceRect item = beside.getItem(i).getHitRect();
      switch (orientation) {
        case IOCellLeft:
          // The comparisons allow an item to touch the body's edge but not to enter it. Device y
          // grows downwards, so an item below the body has the larger top.
          EXPECT_GE(item.left, body.right);
          break;
        case IOCellRight:
          EXPECT_LE(item.right, body.left);
          break;
        case IOCellTop:
          EXPECT_GE(item.top, body.bottom);
          break;
        case IOCellBottom:
          EXPECT_LE(item.bottom, body.top);
          break;
      }
      // Half of the width 15 is 7.5, and the quarter checked below is 3.75. Both are exact in
      // binary, so they can be compared without a tolerance.
      EXPECT_EQ(beside.getItem(i).getSize(), 7.5f);

      const DeviceRect small = inRow.getItem(i).getHitRect();
      if (orientation == IOCellBottom) {
        EXPECT_LE(small.bottom, body.top);
      } else {
        EXPECT_GE(small.top, body.bottom);
      }
      EXPECT_GE(small.left, body.left);
      EXPECT_LE(small.right, body.right);
      EXPECT_EQ(inRow.getItem(i).getSize(), 3.75f);
    }
    // Input pin, element, output pin from left to right.
    EXPECT_LT(inRow.getItem(0).getHitRect().right, inRow.getItem(2).getHitRect().left);
    EXPECT_LT(inRow.getItem(2).getHitRect().right, inRow.getItem(1).getHitRect().left);
  }
}

// An item's input state and a port's direction are separate things. With the name IN all three
// items report themselves as inputs, even the output pin, while the directions stay 1 for port 0
// and 0 for port 1. The tag tells the two pins, 1, from the element, 0.
TEST(IOCell, ConnectorDirectionsComeFromThePorts) {
  ElementScene scene;
  iocell384 cell384(scene.canvas, IOCellTop);
  cell384.resetPins();
  cell384.setName("IN");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cell384.getItem(i).isInput(), 1);
  EXPECT_EQ(cell384.getPortDirection(0), 1);
  EXPECT_EQ(cell384.getPortDirection(1), 0);
  EXPECT_EQ(cell384.getItem(0).getTag(), 1);
  EXPECT_EQ(cell384.getItem(1).getTag(), 1);
  EXPECT_EQ(cell384.getItem(2).getTag(), 0);

  iocell459 cell459(scene.canvas, IOCellLeft);
  cell459.resetPins();
  cell459.setName("OUTPUT_CELL");
  // These cells keep nine characters of a name where the first model's keep five. The item's label
  // stays empty here although the cell has a name.
  EXPECT_EQ(cell459.getName(), "OUTPUT_CE");
  EXPECT_EQ(cell459.getItem(0).getLabel(), "");
  EXPECT_EQ(cell459.getPortDirection(0), 1);
  EXPECT_EQ(cell459.getItem(2).getTag(), 0);
}

TEST(IOCell, ConnectorCellsClickAndPinColours) {
  ElementScene scene;
  iocell384 cell(scene.canvas, IOCellLeft);
  cell.setPosition(10.0f, 50.0f);
  cell.setWidth(15.0f);
  cell.setHeight(5.0f);
  cell.draw();
  // Connector cells have no switch or amplifier to turn on: both toggles return 0 and leave the
  // states at 0.
  EXPECT_EQ(cell.toggleStateA(), 0);
  EXPECT_EQ(cell.toggleStateB(), 0);
  EXPECT_EQ(cell.isStateAOn(), 0);
  EXPECT_EQ(cell.isStateBOn(), 0);

  const DeviceRect area = cell.getRectA();
  EXPECT_EQ(cell.hitTestItem(area.left - 1, area.top), nullptr);
  // Empties the record, so that the calls read next come from the hit test alone.
  scene.drawingCalls();
  // A hit does more than return the item: it sets the fill to blue and redraws that one item at
  // once, hence the single recorded call.
  const DrawItem* hit = cell.hitTestItem(area.left, area.top);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit, &cell.getItem(2));
  EXPECT_EQ(hit->getFillColour(), (Colour{0, 0, 255}));
  std::vector<DcCall> calls = scene.drawingCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].brush, qRgb(0, 0, 255));

  cell.setPortFlag(0);
  cell.addLink(1);
  cell.drawPins(2);
  calls = scene.drawingCalls();
  ASSERT_EQ(calls.size(), 2u);
  // In mode 2 a flag without a link is blue here and a link without a flag is red. Mode 0 turns
  // the flagged pin red.
  EXPECT_EQ(calls[0].brush, qRgb(0, 0, 255));
  EXPECT_EQ(calls[1].brush, qRgb(255, 0, 0));
  cell.drawPins(0);
  EXPECT_EQ(scene.drawingCalls()[0].brush, qRgb(255, 0, 0));
}

// With only a width set, the cell draws a black square and its name and leaves the items out.
// Their rectangles stay empty, and drawPins then draws nothing instead of placing pins at a
// meaningless spot.
TEST(IOCell, WithoutAHeightTheCellIsASquareWithoutItems) {
  platform::testing::ScopedRecordingSink sink;
  ElementScene scene;
  iocell459 cell(scene.canvas, IOCellBottom);
  cell.setPosition(60.0f, 40.0f);
  cell.setWidth(8.0f);
  cell.setName("OUT");
  cell.draw();
  EXPECT_EQ(cell.getBodyRect(), scene.canvas.drawSquare(0, 60.0f, 40.0f, 8.0f));
  EXPECT_EQ(cell.getPinRect(0), DeviceRect{});
  EXPECT_EQ(cell.getRectA(), DeviceRect{});
  const std::vector<DcCall> calls = scene.drawingCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].name, "rectangle");
  EXPECT_EQ(calls[0].brush, qRgb(0, 0, 0));
  // Then the name, in stroke text inside the body.
  int strokes = 0;
  for (std::size_t i = 1; i < calls.size(); ++i) {
    EXPECT_TRUE(calls[i].name == "moveTo" || calls[i].name == "lineTo") << calls[i].name;
    ASSERT_EQ(calls[i].args.size(), 2u);
    // Only x is compared, so the check covers the width of the name and not its height.
    EXPECT_GE(calls[i].args[0], cell.getBodyRect().left);
    EXPECT_LE(calls[i].args[0], cell.getBodyRect().right);
    ++strokes;
  }
  EXPECT_GT(strokes, 3);
  cell.drawPins(2);
  EXPECT_TRUE(scene.drawingCalls().empty());
  EXPECT_THAT(sink.shown(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace quor
