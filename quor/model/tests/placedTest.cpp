// The placed-element base, the serialisable arrays, draw items and contacts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "elementScene.h"
#include "quor/model/placed/Contact.h"
#include "quor/model/placed/DrawItem.h"
#include "quor/model/placed/PlacedObject.h"
#include "quor/model/placed/placedArrays.h"

namespace quor {
namespace {

// The value -1 stands for not set, in the origin as in the mode code, because 0 is a valid mode
// code. Colour, link counts and port records start at their plain defaults.
TEST(Placed, ANewElementHasNoOriginModeOrLinks) {
  PlacedObject element;
  EXPECT_EQ(element.getOriginX(), -1);
  EXPECT_EQ(element.getOriginY(), -1);
  EXPECT_EQ(element.getColour(), (Colour{255, 255, 255}));
  EXPECT_EQ(element.isSelected(), 0);
  EXPECT_EQ(element.getModeCode(), -1);
  for (int i = 0; i < PlacedObject::PortCount; ++i) {
    EXPECT_EQ(element.getLinkCount(i), 0);
    EXPECT_EQ(element.getPortRecord(i), PortRecord{});
  }
}

// Setting one mode has to clear whichever was set before. All 25 ordered pairs are tried,
// including the same mode twice, each on a new element so that only one earlier mode can
// interfere.
TEST(Placed, ModeFlagsAreExclusive) {
  using Set = void (PlacedObject::*)();
  // The codes do not follow the numbers in the setters' names: setMode1 gives 2 and setMode3 gives
  // 0. Code that compares getModeCode with a setter's number would pick the wrong mode.
  const struct {
    Set set;
    int code;
  } cases[] = {{&PlacedObject::setMode1, 2},
               {&PlacedObject::setMode2, 3},
               {&PlacedObject::setMode3, 0},
               {&PlacedObject::setMode4, 1},
               {&PlacedObject::setMode5, 4}};
  for (const auto& first : cases) {
    for (const auto& then : cases) {
      PlacedObject element;
      (element.*first.set)();
      (element.*then.set)();
      EXPECT_EQ(element.getModeCode(), then.code);
    }
  }
}

TEST(Placed, LinksNeverGoBelowZeroAndAlwaysDropTheLinkIndex) {
  PlacedObject element;
  PortRecord record;
  record.linkIndex = 5;
  element.setPortRecord(2, record);
  // Removing a link from a port that has none leaves the count at 0 but still resets the link
  // index from 5 to -1.
  element.removeLink(2);
  EXPECT_EQ(element.getLinkCount(2), 0);
  EXPECT_EQ(element.getPortRecord(2).linkIndex, -1);

  element.addLink(2);
  element.addLink(2);
  // The record is stored again to bring the index back to 5. The link count is kept apart from the
  // record, so it is still 2 here and drops to 1 with the removal.
  element.setPortRecord(2, record);
  element.removeLink(2);
  EXPECT_EQ(element.getLinkCount(2), 1);
  EXPECT_EQ(element.getPortRecord(2).linkIndex, -1);

  // Ports outside 0..4 are ignored.
  element.addLink(5);
  element.removeLink(-1);
  element.setPortFlag(7);
  EXPECT_EQ(element.getLinkCount(5), 0);
  EXPECT_EQ(element.getPortFlag(7), 0);
  // The origin is still -1 at this point, so the 0 shows that an invalid port is answered directly
  // and not by adding an offset to the origin.
  EXPECT_EQ(element.getPortX(5), 0);
}

// A port's position is the element's origin plus the port's offset: 10 + 4 = 14 across and 20 - 3
// = 17 down. Moving the origin therefore moves the ports without touching their records.
TEST(Placed, PortAccessorsReachTheirWords) {
  PlacedObject element;
  element.setOrigin(10, 20);
  PortRecord record;
  record.offsetX = 4;
  record.offsetY = -3;
  record.direction = 1;
  element.setPortRecord(1, record);
  EXPECT_EQ(element.getPortX(1), 14);
  EXPECT_EQ(element.getPortY(1), 17);
  EXPECT_EQ(element.getPortDirection(1), 1);

  element.setPortFlag(1);
  element.setPortMark(1);
  element.setPortLink(1, 2);
  element.setPortLink2(1, 1);
  const PortRecord& p = element.getPortRecord(1);
  EXPECT_EQ(p.flag, 1);
  EXPECT_EQ(p.mark, 1);
  EXPECT_EQ(p.link, 2);
  EXPECT_EQ(p.link2, 1);
  element.clearPortFlag(1);
  element.clearPortMark(1);
  element.clearPortLink(1);
  EXPECT_EQ(element.getPortFlag(1), 0);
  EXPECT_EQ(element.getPortMark(1), 0);
  EXPECT_EQ(element.getPortLink(1), 0);
  // Clearing the first link must leave the second alone, and none of the calls on port 1 may reach
  // port 0.
  EXPECT_EQ(element.getPortLink2(1), 1);
  EXPECT_EQ(element.getPortRecord(0), PortRecord{});
}

// The stored form is fixed byte for byte, since a change would make existing streams unreadable.
// Numbers take four bytes with the lowest first, so two points need 4 + 2 * 8 = 20 bytes. The
// length is passed explicitly because the text contains zero bytes.
TEST(Placed, ArraysStoreTheirCountThenTheirElements) {
  PointArray points;
  EXPECT_EQ(points.add({1, -2}), 0);
  EXPECT_EQ(points.add({0x01020304, 5}), 1);
  std::stringstream stored;
  Archive out = Archive::storing(stored);
  EXPECT_TRUE(points.Serialize(out));
  EXPECT_EQ(stored.str(), std::string("\x02\0\0\0"
                                      "\x01\0\0\0\xFE\xFF\xFF\xFF"
                                      "\x04\x03\x02\x01\x05\0\0\0",
                                      20));
  PointArray loaded;
  Archive in = Archive::loading(stored);
  ASSERT_TRUE(loaded.Serialize(in));
  EXPECT_EQ(loaded.points(), points.points());
  EXPECT_EQ(loaded.getAt(1), (ShapePoint{0x01020304, 5}));
  // Reading past the end gives a default point, and add returns the index of the new element.
  EXPECT_EQ(loaded.getAt(2), ShapePoint{});

  StringArray strings;
  strings.add("PNAME: Gain");
  strings.add("");
  // An empty string and one with a zero byte inside survive only if the length is stored with the
  // text rather than marked by a terminator.
  strings.add(std::string("a\0b", 3));
  strings.setAt(0, "changed");
  // Writing past the end is ignored and does not lengthen the array, which still has three strings
  // after the round trip.
  strings.setAt(9, "ignored");
  std::stringstream text;
  Archive textOut = Archive::storing(text);
  strings.Serialize(textOut);
  StringArray back;
  Archive textIn = Archive::loading(text);
  ASSERT_TRUE(back.Serialize(textIn));
  EXPECT_EQ(back.strings(), strings.strings());
  EXPECT_EQ(back.getAt(0), "changed");
  EXPECT_EQ(back.getSize(), 3);
}

// Loading is all or nothing: on failure Serialize returns false and the old contents stay. The
// first stream announces three points, 24 bytes, but holds only the 8 bytes of one, and that one
// must not appear in the array either.
TEST(Placed, ADamagedArrayStreamChangesNothing) {
  PointArray points;
  points.add({7, 7});
  std::stringstream shortPoints(std::string("\x03\0\0\0\x01\0\0\0\x02\0\0\0", 12));
  Archive shortIn = Archive::loading(shortPoints);
  EXPECT_FALSE(points.Serialize(shortIn));
  EXPECT_EQ(points.points(), (std::vector<ShapePoint>{{7, 7}}));

  StringArray strings;
  strings.add("kept");
  // A count and a length far beyond the data must not be trusted.
  std::stringstream huge(
      std::string("\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F"
                  "abc",
                  11));
  Archive hugeIn = Archive::loading(huge);
  EXPECT_FALSE(strings.Serialize(hugeIn));
  // A stream without even a count is a failure too, not an empty array.
  std::stringstream empty;
  Archive emptyIn = Archive::loading(empty);
  EXPECT_FALSE(strings.Serialize(emptyIn));
  EXPECT_EQ(strings.strings(), (std::vector<std::string>{"kept"}));
}

// The comparison is exact and minds the case. Whatever is not an input counts as an output, so an
// item without a label is an output.
TEST(Placed, OnlyTheLabelInMakesADrawItemAnInput) {
  ElementScene scene;
  const struct {
    const char* label;
    int input;
  } cases[] = {{"IN", 1}, {"IN1", 0}, {"in", 0}, {"", 0}, {"OUT", 0}};
  for (const auto& c : cases) {
    DrawItem item(scene.canvas);
    item.setLabel(c.label);
    EXPECT_EQ(item.isInput(), c.input) << c.label;
    EXPECT_EQ(item.isOutput(), 1 - c.input) << c.label;
  }
  DrawItem item(scene.canvas);
  item.setLabel("0123456789AB");
  // Labels are cut to nine characters.
  EXPECT_EQ(item.getLabel(), "012345678");
}

TEST(Placed, ADrawItemIsAFilledSquareItsClicksAreTestedAgainst) {
  ElementScene scene;
  DrawItem item(scene.canvas);
  item.setPosition(20.0f, 30.0f);
  item.setSize(4.0f);
  item.setFillColour(0, 0, 255);
  // With 0 as its first argument drawSquare only works out the rectangle, so it adds nothing to
  // the record and the single call counted below is the item's own.
  const DeviceRect expected = scene.canvas.drawSquare(0, 20.0f, 30.0f, 4.0f);
  EXPECT_EQ(item.draw(), expected);
  EXPECT_EQ(item.getHitRect(), expected);
  const std::vector<DcCall> calls = scene.drawingCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "rectangle");
  EXPECT_EQ(calls[0].pen, qRgb(255, 255, 255));
  EXPECT_EQ(calls[0].brush, qRgb(0, 0, 255));
  // The white pen is gone from the device context after the draw, so it does not leak into what is
  // drawn next.
  EXPECT_EQ(scene.dc().pen(), qRgb(0, 0, 0));
  // Left and top belong to the item, right and bottom do not, so of two items sharing an edge only
  // one is hit there. The test uses the rectangle kept by the last draw.
  EXPECT_EQ(item.hitTest(expected.left, expected.top), &item);
  EXPECT_EQ(item.hitTest(expected.right, expected.top), nullptr);
  EXPECT_EQ(item.hitTest(expected.left, expected.bottom), nullptr);
  EXPECT_EQ(item.getDevicePosition(), scene.canvas.worldToDevice(20.0f, 30.0f));
}

// The aspect is height over width, and the correction only ever shrinks a side. At 400 x 200 it is
// 0.5, so the half width falls from 1 to 0.5 and x runs from 49.5 to 50.5. At 200 x 400 it is 2
// and the half height is divided by it instead.
TEST(Placed, AContactLooksSquareWhateverTheCanvasShape) {
  const struct {
    int width, height;
    WorldRect rect;
  } cases[] = {
      {400, 200, {49.5f, 49.0f, 50.5f, 51.0f}},  // aspect 0.5
      {400, 400, {49.0f, 49.0f, 51.0f, 51.0f}},  // 1
      {200, 400, {49.0f, 49.5f, 51.0f, 50.5f}},  // 2
  };
  for (const auto& c : cases) {
    ElementScene scene(c.width, c.height);
    Contact contact(scene.canvas);
    contact.setPosition(50.0f, 50.0f, 2.0f);
    EXPECT_EQ(contact.getRect(), c.rect) << c.width << " x " << c.height;
    // The correction goes into the rectangle alone; the position and size read back as they were
    // set.
    EXPECT_EQ(contact.getX(), 50.0f);
    EXPECT_EQ(contact.getSize(), 2.0f);
  }
}

}  // namespace
}  // namespace quor
