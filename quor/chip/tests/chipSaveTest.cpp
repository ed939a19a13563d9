// A save writes the design as it stands on the chip. While a module is in hand: a module being
// moved, or kept in hand after a refused drop, is written at the cell it holds, and one being
// placed is not written at all; the file reads back into a fresh model without load errors, and
// the configuration image agrees with it. At any zoom and scroll: a wire's ends are written where
// its nodes are, so the file is the one drawn at zoom 1, and reading it and saving again gives the
// same bytes.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "chipFamilies.h"
#include "chipTestSupport.h"
#include "quor/chip/testing/ChipGestures.h"

namespace quor::testing {
namespace {

enum class Held { MidMove, AfterRefusedDrop, Placing };

const char* heldName(Held held) {
  switch (held) {
    case Held::MidMove:
      return "in the middle of a move";
    case Held::AfterRefusedDrop:
      return "after a refused drop";
    default:
      return "while placing";
  }
}

struct SaveCase {
  Family family;
  Held held;
};

class SaveWhileHeld : public ::testing::TestWithParam<SaveCase> {};

// G01 at its cell with a wire into it and one out of it; the first model and the QXCA459 have a
// second G01 beside it that the first's output feeds.
Circuit* wiredDesign(ChipBench& bench, ChipGestures& e, Family family) {
  const bool single = family == Family::Model384;
  Circuit* a = e.place(G01, 1, 1);
  bench.chip().cancelMode();
  EXPECT_NE(a, nullptr);
  if (a == nullptr) return nullptr;
  if (single) {
    e.wire(bench.ioPinPt(0, 1), e.in(a));
    e.wire(e.out(a), bench.ioPinPt(1, 0));
  } else {
    Circuit* b = e.place(G01, 2, 1);
    bench.chip().cancelMode();
    EXPECT_NE(b, nullptr);
    if (b == nullptr) return nullptr;
    e.wire(family == Family::First ? e.H(1, 0) : bench.ioPinPt(0, 1), e.in(a));
    e.wire(e.out(a), e.in(b));
  }
  bench.chip().cancelMode();
  EXPECT_EQ(bench.parts().design.wires().size(), 2u);
  return a;
}

TEST_P(SaveWhileHeld, WritesTheDesignAsItStands) {
  const Family family = GetParam().family;
  const Held held = GetParam().held;
  SCOPED_TRACE(std::string(familyName(family)) + ", " + heldName(held));
  ChipBench bench({}, maker(family));
  ChipGestures e(bench);
  ASSERT_NE(wiredDesign(bench, e, family), nullptr);
  const std::string before = writeDesign(bench.chip());
  const std::string image = bench.parts().config.buildConfigImage();
  bench.paint();

  const DevicePoint a = bench.cellPt(1, 1);
  switch (held) {
    case Held::MidMove:
      e.press(a);
      e.move({a.x + 30, a.y + 25}, Left);
      break;
    case Held::AfterRefusedDrop:
      if (family == Family::Model384) {
        // Its one cell takes no module of two cells.
        ASSERT_EQ(bench.chip().beginPlaceIPmodule(Library, G06, ""), "");
        e.move(a);
        e.click(a);
      } else {
        // Dropped onto its neighbour: the twins keep it in hand, the first model puts it back.
        const DevicePoint b = bench.cellPt(2, 1);
        e.press(a);
        e.move({a.x + 20, a.y + 20}, Left);
        e.move(b, Left);
        e.release(b);
      }
      e.move({a.x + 45, a.y + 35});
      break;
    case Held::Placing:
      ASSERT_EQ(bench.chip().beginPlaceIPmodule(Library, G01, ""), "");
      e.move({a.x + 45, a.y + 35});
      break;
  }

  const std::string written = writeDesign(bench.chip());
  EXPECT_EQ(written, before);
  EXPECT_EQ(bench.parts().config.buildConfigImage(), image);

  ChipBench fresh({}, maker(family));
  const std::string path = fresh.startDirectory() + "/held.ckt";
  writeText(path, written);
  readDesign(fresh, path);
  EXPECT_TRUE(fresh.ui.loadErrorTexts().empty());
  EXPECT_EQ(fresh.parts().design.wires().size(), 2u);
  EXPECT_EQ(writeDesign(fresh.chip()), before);
}

INSTANTIATE_TEST_SUITE_P(EachChip, SaveWhileHeld,
                         ::testing::Values(SaveCase{Family::First, Held::MidMove},
                                           SaveCase{Family::First, Held::AfterRefusedDrop},
                                           SaveCase{Family::First, Held::Placing},
                                           SaveCase{Family::Model384, Held::MidMove},
                                           SaveCase{Family::Model384, Held::AfterRefusedDrop},
                                           SaveCase{Family::Model384, Held::Placing},
                                           SaveCase{Family::Model459, Held::MidMove},
                                           SaveCase{Family::Model459, Held::AfterRefusedDrop},
                                           SaveCase{Family::Model459, Held::Placing}),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                           std::string name = std::string(familyName(info.param.family)) + "_" +
                                              heldName(info.param.held);
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

class SaveAtAnyZoom : public ::testing::TestWithParam<Family> {};

TEST_P(SaveAtAnyZoom, AWireDrawnZoomedWritesTheFileOfZoomOne) {
  const Family family = GetParam();
  auto build = [family](float zoom) {
    ChipBench bench({}, maker(family));
    ChipGestures e(bench);
    if (zoom != 1.0f) {
      bench.zoomTo(zoom);
      bench.scrollTo(100, 80);
    }
    Circuit* a = e.place(G01, 1, 1);
    bench.chip().cancelMode();
    EXPECT_NE(a, nullptr);
    if (a == nullptr) return std::string();
    if (family == Family::Model384) {
      e.wire(e.out(a), bench.ioPinPt(1, 0));
    } else {
      Circuit* b = e.place(G01, 2, 1);
      bench.chip().cancelMode();
      EXPECT_NE(b, nullptr);
      if (b == nullptr) return std::string();
      e.wire(e.out(a), e.in(b));
      // The first model's wire from a Global Wire, off its junctions.
      if (family == Family::First) e.wire(e.H(1, 0), e.in(a));
    }
    bench.chip().cancelMode();
    EXPECT_EQ(bench.parts().design.wires().size(), family == Family::First ? 2u : 1u);
    return writeDesign(bench.chip());
  };
  const std::string atOne = build(1.0f);
  for (float zoom : {1.5f, 2.0f}) {
    SCOPED_TRACE(zoom);
    const std::string zoomed = build(zoom);
    EXPECT_EQ(zoomed, atOne);
    ChipBench fresh({}, maker(family));
    const std::string path = fresh.startDirectory() + "/zoomed.ckt";
    writeText(path, zoomed);
    readDesign(fresh, path);
    EXPECT_TRUE(fresh.ui.loadErrorTexts().empty());
    EXPECT_EQ(writeDesign(fresh.chip()), zoomed);
  }
}

INSTANTIATE_TEST_SUITE_P(EachChip, SaveAtAnyZoom,
                         ::testing::Values(Family::First, Family::Model384, Family::Model459),
                         [](const ::testing::TestParamInfo<Family>& info) {
                           return std::string(familyName(info.param));
                         });

}  // namespace
}  // namespace quor::testing
