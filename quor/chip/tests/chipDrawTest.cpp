/*
 * Checks what the chip view leaves on its canvas while wires are pulled, modules are held, the
 * view scrolls or zooms, and the outline is drawn. The fixture tests take a snapshot, run a
 * gesture or drawing call and compare pixels, so an erase has to restore the earlier picture
 * exactly. The outline test builds its own canvas on a recording device context and compares lists
 * of drawing calls instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chipTestSupport.h"
#include "quor/model/circuit/Circuit.h"

namespace quor::testing {
namespace {

class ChipDraw : public ChipTest {};

// Drawing and erasing must each be repeatable: a second draw with the same points may not change
// the picture, and a second erase may not bring the band back.
TEST_F(ChipDraw, RubberBandDrawnOnceAndErasedWithoutATrace) {
  const QImage before = snapshot();
  const DevicePoint start = bench.pinPt("LB", 0);
  const DevicePoint last{400, 300};
  parts().modes.wire().drawRubberBand(start, last);
  const QImage drawn = snapshot();
  EXPECT_FALSE(drawn == before);
  EXPECT_EQ(drawn.pixelColor(300, 300 + (start.y - 300) * 100 / (start.x - 400)).red(), 0)
      << "a band from the pin runs elsewhere";
  parts().modes.wire().drawRubberBand(start, last);
  EXPECT_TRUE(snapshot() == drawn);
  parts().modes.wire().eraseRubberBand(start, last);
  EXPECT_TRUE(snapshot() == before);
  parts().modes.wire().eraseRubberBand(start, last);
  EXPECT_TRUE(snapshot() == before);
}

TEST_F(ChipDraw, EscDuringPlacementDropsTheModule) {
  bench.paint();
  const QImage before = snapshot();
  ASSERT_EQ(chip().beginPlaceIPmodule("Corvane A", "(F07) BandStop LoQ", ""), "");
  EXPECT_FALSE(snapshot() == before);
  // A paint shows the held module where it is.
  bench.paint();
  const QImage held = snapshot();
  EXPECT_FALSE(held == before);

  // Character 27 is Esc. The live count of 0 shows that the held module is gone from the store as
  // well, not just no longer held.
  chip().onChar(27, 1, 0);
  EXPECT_EQ(parts().design.temporaryCircuit(), nullptr);
  EXPECT_EQ(parts().design.store().liveCircuits(), 0);
  EXPECT_EQ(bench.frame.statusText(), "For Help, press F1");
  EXPECT_EQ(bench.host.cursor(), CursorShape::Arrow);
  EXPECT_EQ(parts().simulation->stopRequested(), 1);
  EXPECT_EQ(parts().simulation->runSettings().showEquations, 0);
  EXPECT_TRUE(snapshot() == before);
}

TEST_F(ChipDraw, ScrollErasesTheHeldModule) {
  bench.paint();
  const QImage before = snapshot();
  ASSERT_EQ(chip().beginPlaceIPmodule("Corvane A", "(G01) Inverting Gain", ""), "");
  // The scroll has to take the module off the canvas itself; no paint runs between it and the
  // comparison.
  chip().onScroll();
  EXPECT_TRUE(snapshot() == before);
  // Erased once only: the end of the placement draws nothing more.
  chip().cancelMode();
  EXPECT_TRUE(snapshot() == before);

  // The paint after a scroll shows the held module again, and Esc takes it away.
  ASSERT_EQ(chip().beginPlaceIPmodule("Corvane A", "(G01) Inverting Gain", ""), "");
  chip().onScroll();
  bench.paint();
  EXPECT_FALSE(snapshot() == before);
  chip().onChar(27, 1, 0);
  EXPECT_TRUE(snapshot() == before);
}

TEST_F(ChipDraw, PlacedModulesFollowTheZoom) {
  Circuit* g01 = bench.placeAt("Corvane A", "(G01) Inverting Gain", 2, 2);
  ASSERT_NE(g01, nullptr);
  const DeviceRect atOne = g01->getOutline();
  // The outline is in device units, so it is read again after the new zoom, the updated extents
  // and a paint.
  bench.canvas.setZoom(2.0f);
  bench.canvas.updateExtents();
  bench.paint();
  const DeviceRect atTwo = g01->getOutline();
  EXPECT_EQ(atTwo.right - atTwo.left, 2 * (atOne.right - atOne.left));
}

TEST(ChipDrawOutline, ShowsTheFileNameBelowTheChip) {
  FakeCanvasHost host(768, 537, FakeCanvasHost::DcKind::Recording);
  CCanvas canvas(host);
  canvas.setText(START_DIR);
  canvas.getDC();
  canvas.updateExtents();
  ScriptedChipUi ui;
  QXCA217 model(ui);
  // The model is given the address of the canvas. The canvas is declared first, so it is destroyed
  // after the model.
  model.setCanvas(&canvas);

  model.drawChipOutline();
  const std::vector<std::string> outline = host.recordingDC()->drawing();
  host.recordingDC()->clear();
  model.setPathName("designs/amp.ckt");
  model.drawChipOutline();
  std::vector<std::string> named = host.recordingDC()->drawing();
  host.recordingDC()->clear();
  // The expected text is recorded by drawing it directly, with the directory "designs/" left out.
  // The recorder is cleared before each recording so that the lists don't run together.
  canvas.drawStrokeText(0.0f, 110.0f, 1.5f, "amp.ckt");
  const std::vector<std::string> text = host.recordingDC()->drawing();

  // An empty text list would let the last comparison pass with no name drawn. The size check keeps
  // the iterators below within the named list.
  ASSERT_FALSE(text.empty());
  ASSERT_GE(named.size(), outline.size());
  EXPECT_EQ(std::vector<std::string>(named.begin(), named.begin() + outline.size()), outline);
  EXPECT_EQ(std::vector<std::string>(named.begin() + outline.size(), named.end()), text);
}

}  // namespace
}  // namespace quor::testing
