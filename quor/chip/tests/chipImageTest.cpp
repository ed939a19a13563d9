// The configuration image of the first chip model, built from designs made by gestures.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "chipEditSupport.h"
#include "quor/chip/ConfigImage.h"
#include "quor/chip/ConfigOutput.h"
#include "quor/model/fabric/cell.h"

namespace quor::testing {
namespace {

// Builds the configuration image for a series of small designs and compares it frame by frame with
// expected text. EmptyFrames holds the eleven frames of an untouched design, each as its nonzero
// bytes followed by the checksum in brackets, and expectFrames takes just the frames a design
// changes. Designs are drawn through an Editor on a ChipBench, then buildConfigImage turns the
// layout into hex text. Further tests cover the checksum rule, the switches left after a build,
// the settings that reach the image, the header override and a cell without bits.
const std::map<int, std::string> EmptyFrames = {
    {0, "73=80 74=D1 75=01 (9E)"},
    {1, " (4D)"},
    {2, " (4D)"},
    {3, "7=80 (CD)"},
    {4, "8=03 (50)"},
    {5, "7=80 8=0F (DC)"},
    {6, " (4D)"},
    {7, " (4D)"},
    {8, " (4D)"},
    {9, " (4D)"},
    {10,
     "11=08 14=08 17=08 20=08 23=08 24=08 27=08 30=08 33=08 49=08 50=08 53=08 56=08 59=08 "
     "62=08 63=08 66=08 69=08 72=08 75=08 (ED)"},
};

// Every frame but the given ones as in the empty design.
void expectFrames(const std::string& image, std::map<int, std::string> changed) {
  // Two digits a byte: 5 header bytes and 11 frames of 79 make 874 bytes, 1748 digits. A frame is
  // 78 data bytes and a checksum.
  ASSERT_EQ(image.size(), 1748u);
  // The loop runs over the empty design's frames, so an expected text under a number outside 0 to
  // 10 would never be compared. A changed text replaces the whole frame, and must repeat the bytes
  // the empty design already sets there.
  for (const auto& [f, text] : EmptyFrames) {
    const auto it = changed.find(f);
    EXPECT_EQ(frameText(image, f), it != changed.end() ? it->second : text) << "frame " << f;
  }
}

class ConfigImage : public ChipTest {};

TEST_F(ConfigImage, TheEmptyDesignAtFactorySettings) {
  const std::string image = parts().config.buildConfigImage();
  EXPECT_EQ(image.substr(0, 10), "138502B700");
  EXPECT_EQ(image.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  expectFrames(image, {});
  EXPECT_TRUE(bench.sink.shown().empty());
}

TEST(ConfigImageChecksum, CarriesIntoEveryByteButTheFirst) {
  // The sum starts at the first byte, and each later byte adds one more unless the addition before
  // it overflowed: 01, then 01 + 02 + 1 = 04. By the same rule 78 zero bytes give 77, the 4D of
  // the empty frames.
  const std::uint8_t two[] = {0x01, 0x02};
  EXPECT_EQ(quor::ConfigImage::frameChecksum(two), 0x04);
  const std::uint8_t wrap[] = {0xFF, 0x01, 0x00};
  // 0xFF; 0xFF + 1 + 1 passes 255 (0x01, no carry); 0x01 + 0 + 0.
  EXPECT_EQ(quor::ConfigImage::frameChecksum(wrap), 0x01);
}

// A design to draw and the frames in which it differs from the empty one.
struct Variant {
  const char* name;
  std::function<void(Editor&, ChipBench&)> build;
  std::map<int, std::string> frames;
};

void ioWire(Editor& e, ChipBench& b, const char* io, int pin, DevicePoint to) {
  e.wire(b.pinPt(io, pin), to);
}

// The gains show how position maps to the image. One at (1, 1) sets byte 64 of frame 7; a step in
// the first coordinate moves it 13 bytes down, a step in the second two frames down. So (2, 2)
// gives byte 51 of frame 5, and (5, 4) gives byte 64 - 52 = 12 of frame 1.
const std::vector<Variant>& variants() {
  static const std::vector<Variant> list = {
      {"RawCodes",
       [](Editor& e, ChipBench&) { ASSERT_NE(e.place(RAW01, 1, 1), nullptr); },
       {{7, "64=08 (55)"}, {8, "62=80 63=07 64=0A 68=20 69=03 73=50 74=80 75=02 (D2)"}}},
      {"TwoGains",
       [](Editor& e, ChipBench&) {
         // A failed ASSERT leaves the lambda alone; the image is still built and compared
         // afterwards.
         ASSERT_NE(e.G(1, 1), nullptr);
         ASSERT_NE(e.G(2, 1), nullptr);
       },
       {{7, "51=08 64=08 (5D)"},
        {8, "49=C0 50=3F 51=14 55=F0 56=0F 60=50 62=C0 63=3F 64=14 68=F0 69=0F 73=50 (0C)"}}},
      {"TwoGainsWired",
       [](Editor& e, ChipBench&) {
         Circuit* a = e.G(1, 1);
         Circuit* b = e.G(2, 1);
         e.wire(e.out(a), e.in(b));
       },
       {{7, "51=08 54=02 64=08 (5F)"},
        {8, "50=05 51=14 55=F0 56=0F 60=FC 61=03 62=C0 63=3F 64=14 68=F0 69=0F 73=50 (C2)"}}},
      {"CrossingWire",
       [](Editor& e, ChipBench&) { e.wire(e.H(2, 0), e.V(3, 2)); },
       {{5, "7=80 8=0F 37=01 (DD)"}}},
      {"CrossingJunction",
       [](Editor& e, ChipBench&) {
         // A wire that starts and ends on the junction closes the same crossing as the drawn wire
         // above, so the expected frame is identical.
         const DevicePoint j = e.J(hIndex(2, 0), vIndex(3, 2));
         e.wire(j, j);
       },
       {{5, "7=80 8=0F 37=01 (DD)"}}},
      {"LeftPinToRow",
       [](Editor& e, ChipBench& b) { ioWire(e, b, "LB", 0, e.H(3, 0)); },
       {{4, "8=03 76=20 (70)"}}},
      {"BottomPinToColumn",
       [](Editor& e, ChipBench& b) { ioWire(e, b, "D5", 0, e.V(1, 3)); },
       {{0, "63=01 73=80 74=D1 75=01 (9F)"}}},
      {"GainAlone",
       [](Editor& e, ChipBench&) { ASSERT_NE(e.G(1, 1), nullptr); },
       {{7, "64=08 (55)"}, {8, "62=C0 63=3F 64=14 68=F0 69=0F 73=50 (AD)"}}},
      {"GainOutputToColumn",
       [](Editor& e, ChipBench&) {
         Circuit* g = e.G(1, 1);
         e.wire(e.out(g), e.V(1, 2));
       },
       {{7, "64=08 (55)"}, {8, "62=C0 63=3F 64=14 65=08 68=F0 69=0F 73=50 (B5)"}}},
      {"GainInputFromLeftPin",
       [](Editor& e, ChipBench& b) {
         Circuit* g = e.G(2, 2);
         ioWire(e, b, "LC", 1, e.in(g));
       },
       {{5, "7=80 8=0F 51=08 61=01 (E5)"}, {6, "49=C0 50=3F 51=14 55=F0 56=0F 61=40 62=01 (9E)"}}},
      {"GainInTheMiddle",
       [](Editor& e, ChipBench&) { ASSERT_NE(e.G(2, 2), nullptr); },
       {{5, "7=80 8=0F 51=08 (E4)"}, {6, "49=C0 50=3F 51=14 55=F0 56=0F 60=50 (AD)"}}},
      {"GainTopRightToRightPin",
       [](Editor& e, ChipBench& b) {
         Circuit* g = e.G(5, 4);
         e.wire(e.out(g), b.pinPt("RA", 0));
       },
       {{1, "12=08 (55)"}, {2, "10=C4 11=3F 12=14 16=F0 17=0F 21=50 (B1)"}}},
      {"GainTopRight",
       [](Editor& e, ChipBench&) { ASSERT_NE(e.G(5, 4), nullptr); },
       {{1, "12=08 (55)"}, {2, "10=C0 11=3F 12=14 16=F0 17=0F 21=50 (AD)"}}},
      {"Toggles",
       [](Editor& e, ChipBench& b) {
         // The clicks count as buffer switches only while this mode is on, so it is entered first
         // and cancelled after the last one.
         e.chip().enterBufferSwitchMode();
         e.click(b.toggleAPt("LB"));
         e.click(b.toggleBPt("D3"));
         e.click(b.toggleAPt("RA"));
         e.chip().cancelMode();
       },
       {{0, "38=01 73=80 74=D1 75=01 (9F)"}, {2, "9=08 (55)"}, {4, "8=03 76=02 (52)"}}},
  };
  return list;
}

TEST(ConfigImageDesigns, VariantsAndTheSwitchesLeftAfterwards) {
  for (const Variant& v : variants()) {
    SCOPED_TRACE(v.name);
    // A fresh bench for each variant keeps one design's parts out of the next image.
    ChipBench b;
    Editor ed(b);
    v.build(ed, b);
    b.chip().cancelMode();
    expectFrames(b.parts().config.buildConfigImage(), v.frames);
    EXPECT_TRUE(b.sink.shown().empty());
    // The off pass clears every switch but the two reference enables, which hold the flags.
    for (const auto& c : b.parts().layout.cells()) {
      const CellRecord r = c->getCellRecord();
      for (const SwitchBlock* block : std::initializer_list<const SwitchBlock*>{
               r.bankA.top1, r.bankA.top2, r.bankA.lhs, r.bankA.bott, r.bankA.rhs1, r.bankA.rhs2,
               r.bankA.ram1, r.bankA.ram2}) {
        // A cell record has null for the blocks that cell does not have.
        if (block == nullptr) continue;
        for (int i = 0; i < block->size(); ++i) {
          // Words 89 and 90 belong to the bottom block of cell (1, 5) alone, so the block is
          // matched by address as well as by index. They stay at 1 because these designs keep the
          // references on.
          const bool enable =
              block == b.parts().layout.findCellAt(1, 5)->getBottIo() && (i == 89 || i == 90);
          EXPECT_EQ(block->getWord(i), enable ? 1 : 0)
              << "cell " << c->getCellX() << "," << c->getCellY() << " word " << i;
        }
      }
    }
  }
}

TEST(ConfigImageDesigns, TriInputCellAndAFedInput) {
  ChipBenchOptions options;
  options.testLibraries = {testLibrary()};
  for (bool fed : {false, true}) {
    ChipBench b(options);
    Editor ed(b);
    Circuit* tri = ed.place("(TRI01) Three Inputs", 1, 1, "Test Modules");
    ASSERT_NE(tri, nullptr);
    if (fed) ed.wire(ed.H(1, 0), ed.in(tri));
    b.chip().cancelMode();
    // An unfed input sets 04 in byte 72 of frame 8, and the checksum goes from 4D to 51. With a
    // wire on the input that bit is gone and the frame is empty again.
    expectFrames(b.parts().config.buildConfigImage(),
                 {{7, "64=08 (55)"}, {8, fed ? " (4D)" : "72=04 (51)"}});
  }
}

ElectricalParamsResult factory() {
  ElectricalParamsResult r;
  r.ok = true;
  r.masterClockText = "1000";
  return r;
}

TEST_F(ConfigImage, OutclkAndReferenceSettings) {
  const std::string base = EmptyFrames.at(10);
  // The byte of frame 10 that each outclk selection sets, in order of selection.
  static const int Bytes[] = {36, 37, 40, 43};
  for (int selection = 0; selection < 4; ++selection) {
    ElectricalParamsResult r = factory();
    r.outclk = selection;
    bench.ui.answerElectricalParams(r);
    chip().chipSettingsDialog();
    const std::string frame = frameText(parts().config.buildConfigImage(), 10);
    EXPECT_NE(frame.find(std::to_string(Bytes[selection]) + "="), std::string::npos) << frame;
    EXPECT_NE(frame.find("46=08"), std::string::npos) << frame;
    // Each selection adds two bytes of 08, its own and byte 46, to the empty frame, so the
    // checksum is ED + 10 = FD whichever is chosen.
    EXPECT_EQ(frame.substr(frame.size() - 4), "(FD)") << selection;
  }
  ElectricalParamsResult off = factory();
  off.vrefEnable = 0;
  off.vmrEnable = 0;
  bench.ui.answerElectricalParams(off);
  chip().chipSettingsDialog();
  // Turning both references off raises byte 73 from 80 to E0. Frame 10 is expected empty again,
  // since this fresh result carries no outclk selection from the loop.
  expectFrames(parts().config.buildConfigImage(), {{0, "73=E0 74=D1 75=01 (FE)"}});
  // Built with the references off, the enables go back to 0.
  EXPECT_EQ(parts().layout.findCellAt(1, 5)->getBottIo()->getWord(89), 0);
  EXPECT_EQ(parts().layout.findCellAt(1, 5)->getBottIo()->getWord(90), 0);
}

TEST(ConfigImageHeader, OverrideJtag) {
  struct Case {
    const char* value;
    const char* header;
    int boxes;
  };
  // Ten hex digits replace the five header bytes and are put in upper case. ERROR counts as no
  // override and gives the default silently; a wrong length or a non-hex digit gives the default
  // with a message.
  for (const Case& c : {Case{"abcdef0123", "ABCDEF0123", 0}, Case{"ERROR", "138502B700", 0},
                        Case{"12345", "138502B700", 1}, Case{"01234G6789", "138502B700", 1}}) {
    SCOPED_TRACE(c.value);
    ChipBenchOptions options;
    options.quorIni = std::string("[Device]\nOverrideJTAG=") + c.value + "\n";
    ChipBench b(options);
    b.sink.answerFirstButtonWhenUnscripted();
    EXPECT_EQ(b.parts().config.buildConfigImage().substr(0, 10), c.header);
    // The second build must give the same header without a second message, which the box count
    // below relies on.
    EXPECT_EQ(b.parts().config.buildConfigImage().substr(0, 10), c.header);
    ASSERT_EQ(static_cast<int>(b.sink.shown().size()), c.boxes);
    if (c.boxes != 0) {
      EXPECT_EQ(b.sink.shown()[0].text,
                "OverrideJTAG must be 10 hexadecimal digits; using 138502B700.");
      EXPECT_EQ(b.sink.shown()[0].caption, "info");
    }
  }
}

TEST(ConfigImageDesigns, ACellWithoutBitStreamWarnsInTheOnPassOnly) {
  ChipBenchOptions options;
  options.testLibraries = {testLibrary()};
  ChipBench b(options);
  b.sink.answerFirstButtonWhenUnscripted();
  Circuit* module = b.placeAt("Test Modules", "(NOBIT01) No Bit Stream", 2, 3);
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(module->getUsedCellCount(), 1);
  // Counted after placing, so that a box shown by the placement would not be taken for one from
  // the build.
  const std::size_t before = b.sink.shown().size();
  expectFrames(b.parts().config.buildConfigImage(), {});
  ASSERT_EQ(b.sink.shown().size(), before + 1);
  EXPECT_EQ(b.sink.shown().back().text, "Warning:  Empty CorecellBitStream encountered.");
  EXPECT_EQ(b.sink.shown().back().caption, "info");
}

}  // namespace
}  // namespace quor::testing
