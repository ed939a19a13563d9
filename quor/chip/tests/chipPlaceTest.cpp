/*
 * Starts placing library modules and asks the layout where they may go. A started module is held
 * apart from the placed ones in design.temporaryCircuit() until it is dropped or cancelled. The
 * geometry tests pass that held module, with a device point from bench.cellPt, to the fit, overlap
 * and highlight calls. Serial numbers follow the design's instance counter, so the expected
 * numbers depend on how many placements came before in the same test.
 */
#include <gtest/gtest.h>

#include <array>

#include "chipTestSupport.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/ZoneMarker.h"

namespace quor::testing {
namespace {

class ChipPlace : public ChipTest {
 protected:
  // Starts placing the entry and returns the module held.
  Circuit* hold(const char* entry) {
    // An empty string means success. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value, so callers check the pointer themselves.
    EXPECT_EQ(chip().beginPlaceIPmodule("Corvane A", entry, ""), "");
    return parts().design.temporaryCircuit();
  }
};

TEST_F(ChipPlace, BeginPlaceHoldsANumberedModuleAtTheCentre) {
  Circuit* g01 = hold("(G01) Inverting Gain");
  ASSERT_NE(g01, nullptr);
  EXPECT_EQ(g01->getSerial(), 2);
  EXPECT_EQ(g01->getX(), 50.0f);
  EXPECT_EQ(g01->getY(), 50.0f);
  EXPECT_EQ(g01->isSelected(), 1);
  EXPECT_EQ(g01->getLibraryName(), "Corvane A");
  EXPECT_EQ(g01->getLibraryEntry(), "(G01) Inverting Gain");
  // Master clock 1000 over the factory dividers 1, 2, 4 and 8.
  const std::array<float, 4> clocks{g01->getClockFrequency(0), g01->getClockFrequency(1),
                                    g01->getClockFrequency(2), g01->getClockFrequency(3)};
  EXPECT_EQ(clocks, (std::array<float, 4>{1000.0f, 500.0f, 250.0f, 125.0f}));
  EXPECT_TRUE(parts().design.circuits().empty());

  // Cancelling destroys the held module, so g01 must not be used afterwards. Its number 2 is not
  // given back: the next module gets 3.
  chip().cancelMode();
  EXPECT_EQ(parts().design.temporaryCircuit(), nullptr);
  EXPECT_EQ(parts().design.store().liveCircuits(), 0);
  EXPECT_EQ(hold("(G01) Inverting Gain")->getSerial(), 3);
}

TEST_F(ChipPlace, AMissingEntryReturnsTheReadersText) {
  bench.sink.answerFirstButtonWhenUnscripted();
  const std::string message = chip().beginPlaceIPmodule("Corvane A", "(X99) Nothing", "");
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(message.substr(message.size() - 2), "\r\n");
  EXPECT_EQ(parts().design.temporaryCircuit(), nullptr);
  EXPECT_EQ(parts().design.store().liveCircuits(), 0);
  // A failed lookup uses up no number: the counter stays at 1 and the next module gets 2.
  EXPECT_EQ(parts().design.instanceCounter(), 1);
  EXPECT_EQ(hold("(G01) Inverting Gain")->getSerial(), 2);
}

// The core has 5 columns and 4 rows. F07 covers two columns by two rows, so its origin can go no
// further than (4, 3); G06 covers two rows of one column, so (5, 3) still fits.
TEST_F(ChipPlace, FitsOnChipOnlyInsideTheCore) {
  const struct {
    const char* entry;
    int column, row;
    int fits;
  } cases[] = {
      {"(F07) BandStop LoQ", 5, 1, 0},   {"(F07) BandStop LoQ", 1, 4, 0},
      {"(F07) BandStop LoQ", 4, 3, 1},   {"(G06) Sum Two Inputs", 1, 4, 0},
      {"(G06) Sum Two Inputs", 5, 3, 1}, {"(G01) Inverting Gain", 5, 4, 1},
  };
  for (const auto& c : cases) {
    // Nothing is cancelled between rows, so a placement must be able to start while another module
    // is held.
    Circuit* module = hold(c.entry);
    ASSERT_NE(module, nullptr);
    const DevicePoint p = bench.cellPt(c.column, c.row);
    EXPECT_EQ(parts().layout.fitsOnChip(p.x, p.y, *module), c.fits)
        << c.entry << " at " << c.column << ", " << c.row;
  }
}

TEST_F(ChipPlace, OverlapWithPlacedModules) {
  ASSERT_NE(bench.placeAt("Corvane A", "(G01) Inverting Gain", 2, 2), nullptr);
  EXPECT_EQ(parts().design.findCircuitByOrigin(2, 2), parts().design.circuits()[0]);
  EXPECT_EQ(parts().design.findCircuitUsingCell(2, 2), parts().design.circuits()[0]);
  EXPECT_EQ(parts().layout.zoneMarkerAt(2, 2)->isHighlighted(), 1);
  Circuit* f07 = hold("(F07) BandStop LoQ");
  ASSERT_NE(f07, nullptr);
  // From (1, 1) F07 reaches cell (2, 2), which G01 occupies; from (3, 1) it covers columns 3 and 4
  // and misses it.
  const DevicePoint at11 = bench.cellPt(1, 1);
  const DevicePoint at31 = bench.cellPt(3, 1);
  EXPECT_EQ(parts().layout.overlapsOtherCircuit(at11.x, at11.y, *f07, false), 1);
  EXPECT_EQ(parts().layout.overlapsOtherCircuit(at31.x, at31.y, *f07, false), 0);
}

TEST_F(ChipPlace, ZonesOfAnotherModuleStayMarked) {
  Circuit* g01 = bench.placeAt("Corvane A", "(G01) Inverting Gain", 2, 2);
  Circuit* f07 = hold("(F07) BandStop LoQ");
  ASSERT_NE(g01, nullptr);
  ASSERT_NE(f07, nullptr);
  const DevicePoint at11 = bench.cellPt(1, 1);
  parts().layout.highlightZones(at11.x, at11.y, *f07);
  EXPECT_EQ(parts().layout.zoneMarkerAt(1, 2)->isHighlighted(), 1);
  // F07's area includes (2, 2), yet only the zones no placed module uses may lose their mark.
  parts().layout.unhighlightZones(at11.x, at11.y, *f07);
  EXPECT_EQ(parts().layout.zoneMarkerAt(1, 2)->isHighlighted(), 0);
  EXPECT_EQ(parts().layout.zoneMarkerAt(2, 2)->isHighlighted(), 1);
}

TEST_F(ChipPlace, NearestZoneMarkerFirstOfEquals) {
  // (165, 161) lies halfway between the markers of (1, 1) and (1, 2).
  const ZoneMarker* marker = parts().layout.nearestZoneMarker(165, 161);
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->getOriginX(), 1);
  EXPECT_EQ(marker->getOriginY(), 1);
  const ZoneMarker* far = parts().layout.nearestZoneMarker(760, 530);
  EXPECT_EQ(far->getOriginX(), 5);
  EXPECT_EQ(far->getOriginY(), 4);
}

}  // namespace
}  // namespace quor::testing
