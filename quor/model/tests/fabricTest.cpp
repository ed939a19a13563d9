// The chip fabric: switch numbers and their refusals, bit-stream loading, capacitor, clock and
// routing switches, and the slots of a core cell with their exchanges and locks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/recordingMessageSink.h"
#include "quor/model/fabric/SwitchBlock.h"
#include "quor/model/fabric/cell.h"
#include "quor/model/fabric/coreCellBitstream.h"

namespace quor {
namespace {

using platform::testing::ScopedRecordingSink;
using Words = std::vector<std::int32_t>;

// Makes a copy, so an image taken before a call can be compared with the block after it.
Words wordsOf(const SwitchBlock& block) { return {block.words().begin(), block.words().end()}; }

void expectInfo(const ScopedRecordingSink& sink, const std::string& text) {
  // A failed ASSERT leaves only this helper, not the calling test. That is enough to keep front()
  // away from an empty list.
  ASSERT_EQ(sink.shown().size(), 1u);
  const platform::MessageBox& box = sink.shown().front();
  EXPECT_EQ(box.caption, "info");
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.icon, platform::MessageIcon::None);
  EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
}

struct BlockKind {
  std::function<std::unique_ptr<SwitchBlock>()> make;
  // The switch number of word 0. A number is this base plus the word index, so 60005 is word 5 of
  // topIo1.
  std::int32_t base;
  int words;
  const char* message;
};

const BlockKind Kinds[] = {
    {[] { return std::make_unique<coreRam1>(); }, 10000, 104, "Coreram1 received illegal switch"},
    {[] { return std::make_unique<coreRam2>(); }, 20000, 104, "coreRam2 received illegal switch"},
    {[] { return std::make_unique<lhsIo>(); }, 30000, 15, "LHSIO received illegal switch"},
    {[] { return std::make_unique<rhsIo1>(); }, 40000, 84, "rhsIo1 received illegal switch"},
    {[] { return std::make_unique<rhsIo2>(); }, 50000, 84, "rhsIo2 received illegal switch"},
    {[] { return std::make_unique<topIo1>(); }, 60000, 104, "topIo1 received illegal switch"},
    {[] { return std::make_unique<topIo2>(); }, 70000, 104, "topIo2 received illegal switch"},
    {[] { return std::make_unique<bottIo>(); }, 80000, 104, "Bottio received illegal switch..."},
};

TEST(Fabric, EveryBlockTakesOnlyItsOwnNumbers) {
  for (const BlockKind& kind : Kinds) {
    SCOPED_TRACE(kind.base);
    std::unique_ptr<SwitchBlock> block = kind.make();
    ASSERT_EQ(block->size(), kind.words);
    EXPECT_THAT(wordsOf(*block), ::testing::Each(0));
    // The cases sit on both edges of the range. For coreRam1, with 104 words, 10000 and 10103 are
    // taken while 9999 and 10104 are refused. The last case, 19999, is the number just below the
    // next block's base.
    const struct {
      std::int32_t number;
      int result;
    } cases[] = {{kind.base - 1, 0},
                 {kind.base, 1},
                 {kind.base + kind.words - 1, 1},
                 {kind.base + kind.words, 0},
                 {kind.base + 9999, 0}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.number);
      // A new sink for each number, because expectInfo wants exactly one box and would otherwise
      // count those of earlier refusals.
      ScopedRecordingSink sink;
      sink.answerFirstButtonWhenUnscripted();
      const Words before = wordsOf(*block);
      EXPECT_EQ(block->setSwitch(c.number, 1), c.result);
      if (c.result == 1) {
        EXPECT_TRUE(sink.shown().empty());
        EXPECT_EQ(block->getWord(c.number - kind.base), 1);
      } else {
        expectInfo(sink, kind.message);
        EXPECT_EQ(wordsOf(*block), before);
      }
    }
  }
}

TEST(Fabric, SetSwitchStoresOneForAnyNonzeroValueButCopyKeepsTheImage) {
  bottIo block;
  const struct {
    std::int32_t on;
    std::int32_t stored;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {-1, 1}};
  for (const auto& c : cases) {
    // Puts the opposite of the expected value in first, so that a call which wrote nothing would
    // be noticed. For 2 the word starts at 0 and must become 1.
    block.setSwitch(80050, 1 - c.stored);
    EXPECT_EQ(block.setSwitch(80050, c.on), 1);
    EXPECT_EQ(block.getWord(50), c.stored) << "on " << c.on;
  }
  Words image(104, 0);
  image[3] = 2;
  image[7] = -1;
  block.copyFrom(image);
  EXPECT_EQ(wordsOf(block), image);
}

TEST(Fabric, CoreRam2ReadsSwitchesByNumber) {
  coreRam2 block;
  block.setSwitch(20005, 1);
  EXPECT_EQ(block.getSwitch(20005), 1);
  EXPECT_EQ(block.getSwitch(20006), 0);
  ScopedRecordingSink sink;
  sink.answerFirstButtonWhenUnscripted();
  // A refused read returns 0, just like a switch that is off; only the box tells the two apart.
  EXPECT_EQ(block.getSwitch(19999), 0);
  expectInfo(sink, "Named SWITCH not found");
}

TEST(Fabric, ConstructionGivesEachTypeItsBlocksInBothBanks) {
  cell core(CoreCell, 3, 2);
  const CellRecord record = core.getCellRecord();
  EXPECT_EQ(record.type, 4);
  EXPECT_EQ(record.column, 3);
  EXPECT_EQ(record.row, 2);
  EXPECT_EQ(record.inUse, 1);
  ASSERT_NE(record.bankA.ram1, nullptr);
  ASSERT_NE(record.bankA.ram2, nullptr);
  EXPECT_NE(record.bankB.ram1, nullptr);
  // The banks own separate blocks. getCoreRam1() hands out the one in bank A, which is why
  // switches set through it leave bank B alone.
  EXPECT_NE(record.bankB.ram1, record.bankA.ram1);
  EXPECT_EQ(record.bankA.top1, nullptr);
  EXPECT_EQ(record.bankA.bott, nullptr);
  EXPECT_EQ(core.getCoreRam1(), record.bankA.ram1);
  EXPECT_EQ(core.getSlotLetter(0), 'B');
  EXPECT_EQ(core.getSlotLetter(1), 'C');
  EXPECT_EQ(core.getSlotLetter(2), 'D');
  // The bitwise OR is 0 only if all three lock words are 0.
  EXPECT_EQ(core.getSlotWord(0) | core.getSlotWord(1) | core.getSlotWord(2), 0);

  cell right(RightIoCell, 6, 1);
  EXPECT_NE(right.getRhsIo1(), nullptr);
  EXPECT_NE(right.getRhsIo2(), nullptr);
  EXPECT_EQ(right.getCoreRam1(), nullptr);
  // A type number without blocks of its own is accepted and leaves both banks equal to an empty
  // CellBank.
  cell odd(7, 0, 0);
  EXPECT_EQ(odd.getCellRecord().bankA, CellBank{});
  EXPECT_EQ(odd.getCellRecord().bankB, CellBank{});
}

TEST(Fabric, LoadBothBanksFillsBankBButSwitchesOnlyEverWriteBankA) {
  cell top(TopIoCell, 1, 0);
  Words one(104, 0);
  Words two(104, 0);
  one[1] = 1;
  two[2] = 1;
  top.loadBothBanks(one, two);
  // The record holds pointers to the blocks, not their contents, so bank B can be read through it
  // again after the later calls.
  const CellRecord record = top.getCellRecord();
  EXPECT_EQ(wordsOf(*record.bankB.top1), one);
  EXPECT_EQ(wordsOf(*record.bankB.top2), two);
  EXPECT_EQ(wordsOf(*top.getTopIo1()), one);
  EXPECT_EQ(wordsOf(*top.getTopIo2()), two);
  top.getTopIo1()->setSwitch(60005, 1);
  top.loadBankA(two, one);
  EXPECT_EQ(wordsOf(*top.getTopIo1()), two);
  EXPECT_EQ(wordsOf(*record.bankB.top1), one);
}

TEST(Fabric, ValuesBecomeSwitchesBitZeroFirst) {
  cell core(CoreCell, 1, 1);
  for (int first : {10040, 10012}) {
    // Starts from ones, so the zero bits of the value have to be written as well and not just
    // skipped.
    for (int i = 0; i < 8; ++i) core.getCoreRam1()->setSwitch(first + i, 1);
    core.writeCoreRam1Byte(first, 0xA5, 1);
    const int index = first - 10000;
    EXPECT_THAT(Words(core.getCoreRam1()->words().begin() + index,
                      core.getCoreRam1()->words().begin() + index + 8),
                ::testing::ElementsAre(1, 0, 1, 0, 0, 1, 0, 1));
    core.writeCoreRam1Byte(first, 0xFF, 0);
    EXPECT_THAT(Words(core.getCoreRam1()->words().begin() + index,
                      core.getCoreRam1()->words().begin() + index + 8),
                ::testing::Each(0));
  }
  core.setCapSwitches(0, 0x81, 1);
  // Index 4 starts at word 48, and its two lowest bits go to words 48 and 49. This value shows the
  // bit order, since 0xA5 and 0x81 read the same from either end.
  core.setCapSwitches(4, 0x03, 1);
  EXPECT_EQ(core.getCoreRam1()->getWord(12), 1);
  EXPECT_EQ(core.getCoreRam1()->getWord(19), 1);
  EXPECT_EQ(core.getCoreRam1()->getWord(48), 1);
  EXPECT_EQ(core.getCoreRam1()->getWord(49), 1);

  cell bottom(BottomIoCell, 1, 5);
  bottom.setBottIoByte(0x5A, 1);
  bottom.setBottIoNibble(0x9, 1);
  Words words = wordsOf(*bottom.getBottIo());
  EXPECT_THAT(Words(words.begin() + 91, words.begin() + 99),
              ::testing::ElementsAre(0, 1, 0, 1, 1, 0, 1, 0));
  EXPECT_THAT(Words(words.begin() + 99, words.begin() + 103), ::testing::ElementsAre(1, 0, 0, 1));
  bottom.setBottIoNibble(0x9, 0);
  words = wordsOf(*bottom.getBottIo());
  EXPECT_THAT(Words(words.begin() + 99, words.begin() + 103), ::testing::Each(0));
  // Clearing the nibble in words 99 to 102 must not touch the byte next to it: words 91 to 93
  // still hold 0, 1, 0.
  EXPECT_EQ(words[91] + words[92] + words[93], 1);
}

TEST(Fabric, ClockSelectionClearsTheFourAndSetsOne) {
  cell core(CoreCell, 1, 1);
  coreRam2& ram2 = *core.getCoreRam2();
  // Words 15 to 18 are the four choices. Switching on the first beforehand makes the next call
  // prove that it clears the old choice before setting word 17.
  ram2.setSwitch(20015, 1);
  core.selectCoreRam2Switch(2, 1);
  EXPECT_THAT(Words(ram2.words().begin() + 15, ram2.words().begin() + 19),
              ::testing::ElementsAre(0, 0, 1, 0));
  for (int clock : {4, -1}) {
    // A choice outside 0 to 3 returns before the clearing step, so the current selection survives.
    core.selectCoreRam2Switch(clock, 1);
    EXPECT_THAT(Words(ram2.words().begin() + 15, ram2.words().begin() + 19),
                ::testing::ElementsAre(0, 0, 1, 0));
  }
  core.selectCoreRam2Switch(1, 0);
  EXPECT_THAT(Words(ram2.words().begin() + 15, ram2.words().begin() + 19), ::testing::Each(0));
}

TEST(Fabric, RoutingSwitchesGoOnlyToTheBlocksTheCellHas) {
  // kind -> switch word, per block.
  const std::map<int, int> lhs = {{8, 12}, {2, 11}, {5, 10}};
  const std::map<int, int> rhs1 = {{0, 83}, {3, 82}, {6, 81}, {7, 80}};
  const std::map<int, int> bott = {{0, 6}, {4, 7}, {8, 8}};
  for (int type = 0; type <= 4; ++type) {
    for (int kind = -1; kind <= 9; ++kind) {
      SCOPED_TRACE("type " + std::to_string(type) + " kind " + std::to_string(kind));
      cell c(type, 1, 1);
      c.setIoRouteSwitch(kind, 1);
      const CellBank bank = c.getCellRecord().bankA;
      // Skips blocks this cell type lacks. A null table means that no kind may touch the block, so
      // its image must stay zero; otherwise the one word listed for the kind is 1 and the rest are
      // 0.
      auto expect = [&](const SwitchBlock* block, const std::map<int, int>* table) {
        if (block == nullptr) return;
        Words expected(block->size(), 0);
        if (table != nullptr && table->contains(kind)) expected[table->at(kind)] = 1;
        EXPECT_EQ(wordsOf(*block), expected);
      };
      expect(bank.lhs, &lhs);
      expect(bank.rhs1, &rhs1);
      expect(bank.bott, &bott);
      expect(bank.rhs2, nullptr);
      expect(bank.top1, nullptr);
      expect(bank.top2, nullptr);
      expect(bank.ram1, nullptr);
      expect(bank.ram2, nullptr);
    }
  }
}

TEST(Fabric, CoreOperationsOnOtherCellsDoNothing) {
  ScopedRecordingSink sink;
  cell top(TopIoCell, 1, 0);
  top.setCapSwitches(1, 0xFF, 1);
  top.writeCoreRam1Byte(10000, 0xFF, 1);
  top.selectCoreRam2Switch(0, 1);
  top.assignSlotToPort(0, 4, 0, 0, 1);
  top.programSlotGroup(0, 0, 1, 0, 1);
  top.exchangeSlots01(1, 0, 0, 4, 1);
  top.setBottIoByte(0xFF, 1);
  EXPECT_THAT(wordsOf(*top.getTopIo1()), ::testing::Each(0));
  EXPECT_THAT(wordsOf(*top.getTopIo2()), ::testing::Each(0));
  EXPECT_EQ(top.getSlotWord(0) | top.getSlotWord(1) | top.getSlotWord(2), 0);
  EXPECT_EQ(top.getSlotLetter(0), 'B');
  // These calls return silently on a cell without the needed blocks; unlike a bad switch number,
  // this is not reported.
  EXPECT_TRUE(sink.shown().empty());
}

// --- bit streams ---

std::string stream(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

// Gives the 104 words distinct values, so a moved, cleared or overwritten word can be traced to
// its origin.
Words sequence(std::int32_t from) {
  Words w(104);
  for (int i = 0; i < 104; ++i) w[i] = from + i;
  return w;
}

TEST(Fabric, BitStreamFillsCoreRam1FromTheTopThenCoreRam2) {
  cell core(CoreCell, 1, 1);
  core.loadBothBanks(sequence(1000), sequence(2000));
  // Thirteen words of 16 bits give 208 bits, exactly two blocks of 104. The top bit of the first
  // word goes to coreRam1 word 103 and the order runs downward, so the seventh word is split
  // between the blocks and the lowest bit of the last one ends in coreRam2 word 0.
  std::vector<std::string> words(13, "0000");
  words[0] = "8000";
  words[12] = "0001";
  core.loadCellFromBitstream(stream(words), 1);
  Words ram1(104, 0);
  Words ram2(104, 0);
  ram1[103] = 1;
  ram2[0] = 1;
  EXPECT_EQ(wordsOf(*core.getCoreRam1()), ram1);
  EXPECT_EQ(wordsOf(*core.getCoreRam2()), ram2);

  core.loadBothBanks(sequence(1000), sequence(2000));
  // With 0 as second argument both blocks are cleared and the text is not decoded; otherwise this
  // one would be refused.
  core.loadCellFromBitstream("whatever", 0);
  EXPECT_THAT(wordsOf(*core.getCoreRam1()), ::testing::Each(0));
  EXPECT_THAT(wordsOf(*core.getCoreRam2()), ::testing::Each(0));
}

TEST(Fabric, ABitStreamThatDoesNotDecodeLeavesBankAAsItWas) {
  const std::string twelve = stream(std::vector<std::string>(12, "FFFF"));
  std::vector<std::string> badDigit(13, "FFFF");
  badDigit[5] = "00G0";
  std::vector<std::string> shortWord(13, "FFFF");
  shortWord[12] = "FFF";
  // Too few words are reported with the whole text, a bad word with that word alone. A word needs
  // at least four characters, all hexadecimal digits, so 0x10 fails on its x although strtol in
  // base 16 would take it.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {twelve, "Missing corecellbitstream fields:  " + twelve},
      {"", "Missing corecellbitstream fields:  "},
      {stream(badDigit), "Error in IPmodule Lib corecellbitstream data:  00G0"},
      {stream(shortWord), "Error in IPmodule Lib corecellbitstream data:  FFF"},
      {stream(std::vector<std::string>(13, "0x10")),
       "Error in IPmodule Lib corecellbitstream data:  0x10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ScopedRecordingSink sink;
    sink.answerFirstButtonWhenUnscripted();
    cell core(CoreCell, 1, 1);
    // The bad word may come sixth or even last, after good ones. Known images in the blocks show
    // that nothing is stored until the whole text has decoded.
    core.loadBothBanks(sequence(1000), sequence(2000));
    core.loadCellFromBitstream(c.text, 1);
    expectInfo(sink, c.message);
    EXPECT_TRUE(sink.shown().front().foreground);
    EXPECT_EQ(wordsOf(*core.getCoreRam1()), sequence(1000));
    EXPECT_EQ(wordsOf(*core.getCoreRam2()), sequence(2000));
  }
}

TEST(Fabric, BitStreamWordsAndSeparators) {
  std::array<std::int32_t, 104> one{};
  std::array<std::int32_t, 104> two{};
  // Tabs and line feeds separate too, digits may be lower case, and a longer word gives its low
  // 16 bits.
  std::string text = "1c001\t0000\n0000";
  for (int i = 3; i < 12; ++i) text += " 0000";
  text += " fFfF";
  ASSERT_EQ(parseCoreCellBitstream(text, one, two), 1);
  EXPECT_THAT(Words(one.end() - 16, one.end()),
              ::testing::ElementsAre(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1));
  EXPECT_THAT(Words(two.begin(), two.begin() + 16), ::testing::Each(1));

  // Only the first 255 characters count: the thirteenth word lies beyond them.
  ScopedRecordingSink sink;
  sink.answerFirstButtonWhenUnscripted();
  // Twelve words and eleven blanks take 59 characters, and with 200 more blanks the last word
  // starts at offset 259. The message still repeats the full text, not the part that was read.
  std::string late = stream(std::vector<std::string>(12, "0000")) + std::string(200, ' ') + "0000";
  EXPECT_EQ(parseCoreCellBitstream(late, one, two), 0);
  expectInfo(sink, "Missing corecellbitstream fields:  " + late);
}

// --- slots ---

// A core cell whose coreRam1 word i holds 1000 + i and coreRam2 word i 2000 + i, so that every
// move shows.
class Slots : public ::testing::Test {
 protected:
  void SetUp() override { core.loadBothBanks(sequence(1000), sequence(2000)); }

  static void swap(Words& w, int a, int b, int count) {
    for (int i = 0; i < count; ++i) std::swap(w[a + i], w[b + i]);
  }
  Words ram1() const { return wordsOf(*core.getCoreRam1()); }
  Words ram2() const { return wordsOf(*core.getCoreRam2()); }
  std::string letters() const {
    return {core.getSlotLetter(0), core.getSlotLetter(1), core.getSlotLetter(2)};
  }
  Words slotWords() const {
    return {core.getSlotWord(0), core.getSlotWord(1), core.getSlotWord(2)};
  }

  // The coreRam1 and coreRam2 images after slots 0 and 1 changed places.
  static Words swapped01Ram1(bool multiplexerToo) {
    // The runs pair the words of slot 0 with those of slot 1 and do not overlap: the multiplexer
    // at 76 and 28, the capacitor byte at 86 and 2, then two shorter runs. The multiplexer moves
    // only if the sharing code lets it.
    Words w = sequence(1000);
    if (multiplexerToo) swap(w, 76, 28, 3);
    swap(w, 86, 2, 8);
    swap(w, 60, 39, 4);
    swap(w, 68, 37, 2);
    return w;
  }
  static Words swapped01Ram2() {
    Words w = sequence(2000);
    swap(w, 75, 32, 13);
    return w;
  }

  cell core{CoreCell, 1, 1};
};

TEST_F(Slots, APortLetterInAnotherSlotSwapsTheSlots) {
  // Letter index 0 is B and kind 4 belongs to group 1, so B has to sit in slot 1. It is in slot 0,
  // so slots 0 and 1 change places, the letters read CBD, and slot 1 is locked against later
  // exchanges.
  core.assignSlotToPort(0, 4, 0, 0, 1);
  EXPECT_EQ(letters(), "CBD");
  EXPECT_EQ(slotWords(), (Words{0, 1, 0}));
  EXPECT_EQ(ram1(), swapped01Ram1(true));
  Words ram2Expected = swapped01Ram2();
  // The kind is programmed after the exchange, in the slot's new place. Words 35 to 37 had just
  // received 2078 to 2080 and are overwritten with 0, 1, 0.
  ram2Expected[35] = 0;
  ram2Expected[36] = 1;
  ram2Expected[37] = 0;
  EXPECT_EQ(ram2(), ram2Expected);
}

TEST_F(Slots, ALockedSlotRefusesTheExchange) {
  core.setSlotWord(1, 1);
  ScopedRecordingSink sink;
  sink.answerFirstButtonWhenUnscripted();
  core.assignSlotToPort(0, 4, 0, 0, 1);
  expectInfo(sink, "Slot 0 or 1 lock violation");
  EXPECT_EQ(letters(), "BCD");
  EXPECT_EQ(slotWords(), (Words{0, 1, 0}));
  EXPECT_EQ(ram1(), sequence(1000));
  EXPECT_EQ(ram2(), sequence(2000));

  // The other pairs name their own slots.
  core.setSlotWord(2, 1);
  ScopedRecordingSink second;
  second.answerFirstButtonWhenUnscripted();
  // D sits in slot 2 and kind 1 wants slot 0, so the message names 0 and 2. One locked slot of the
  // pair is enough to refuse. The newest sink receives the box, which keeps the counts apart.
  core.assignSlotToPort(2, 1, 0, 0, 1);
  expectInfo(second, "Slot 0 or 2 lock violation");
  ScopedRecordingSink third;
  third.answerFirstButtonWhenUnscripted();
  core.assignSlotToPort(1, 7, 0, 0, 1);
  expectInfo(third, "Slot 1 or 2 lock violation");
}

TEST_F(Slots, SharingCodeTwoLeavesTheMultiplexerBehind) {
  core.assignSlotToPort(0, 4, 2, 2, 1);
  EXPECT_EQ(letters(), "CBD");
  EXPECT_EQ(slotWords(), (Words{0, 1, 0}));
  // Words 76 to 78 and 28 to 30 keep their own values here, while the rest of the two slots moves
  // as in a full exchange.
  EXPECT_EQ(ram1(), swapped01Ram1(false));
  Words ram2Expected = swapped01Ram2();
  ram2Expected[35] = 0;
  ram2Expected[36] = 1;
  ram2Expected[37] = 0;
  EXPECT_EQ(ram2(), ram2Expected);
}

TEST_F(Slots, ASharedInputProgramsTheGroupWithoutExchangeOrLock) {
  core.setSlotWord(1, 1);  // no lock check for a shared input
  ScopedRecordingSink sink;
  core.assignSlotToPort(0, 4, 1, 0, 1);
  EXPECT_EQ(letters(), "BCD");
  EXPECT_EQ(slotWords(), (Words{0, 1, 0}));
  Words ram1Expected = sequence(1000);
  // Kind 4 sets the middle one of its group's three multiplexer words. B stays in slot 0, and the
  // lock on slot 1 is the one set at the start.
  ram1Expected[28] = 0;
  ram1Expected[29] = 1;
  ram1Expected[30] = 0;
  EXPECT_EQ(ram1(), ram1Expected);
  Words ram2Expected = sequence(2000);
  ram2Expected[34] = 1;
  EXPECT_EQ(ram2(), ram2Expected);

  // Path mode 1 clears all three groups' multiplexers and locks the group's slot.
  core.assignSlotToPort(0, 3, 1, 1, 1);
  EXPECT_EQ(slotWords(), (Words{0, 1, 0}));
  // Word 30 is left out of this list because kind 3 sets it again after the clearing.
  for (int w : {76, 77, 78, 28, 29, 79, 80, 81}) EXPECT_EQ(ram1()[w], 0) << w;
  EXPECT_EQ(ram1()[30], 1);

  // Any other path mode with a shared input does nothing.
  const Words before1 = ram1();
  const Words before2 = ram2();
  core.assignSlotToPort(0, 4, 1, 3, 1);
  EXPECT_EQ(ram1(), before1);
  EXPECT_EQ(ram2(), before2);
  EXPECT_TRUE(sink.shown().empty());
}

TEST_F(Slots, TheSlotHoldingALetterTakesItsCapacitorByte) {
  core.assignSlotToPort(1, 7, 0, 0, 1);
  EXPECT_EQ(letters(), "BDC");
  EXPECT_EQ(slotWords(), (Words{0, 0, 1}));
  const Words before = ram1();
  // Index 2 stands for letter C, not for slot 2 as such. The exchange took C to slot 2, whose byte
  // is words 96 to 103; before it, the same call would have written words 2 to 9.
  core.setCapSwitches(2, 0xA5, 1);
  Words expected = before;
  const Words bits = {1, 0, 1, 0, 0, 1, 0, 1};
  std::copy(bits.begin(), bits.end(), expected.begin() + 96);
  EXPECT_EQ(ram1(), expected);
  core.setCapSwitches(3, 0x01, 1);  // D now lives in slot 1
  EXPECT_EQ(ram1()[2], 1);
  const Words settled = ram1();
  core.setCapSwitches(5, 0xFF, 1);
  core.setCapSwitches(-1, 0xFF, 1);
  EXPECT_EQ(ram1(), settled);
}

TEST_F(Slots, SwappingTwiceRestoresAndSharedWordsNeverMove) {
  using Swap = void (cell::*)(int);
  for (Swap swap : {&cell::swapCoreSlots01, &cell::swapCoreSlots02, &cell::swapCoreSlots12}) {
    for (int sharing : {0, 2}) {
      (core.*swap)(sharing);
      EXPECT_NE(ram1(), sequence(1000));
      // These words belong to the cell and not to a slot: the bytes of capacitor indexes 0 and 4,
      // and in coreRam2 the four clock switches.
      for (int w = 12; w < 20; ++w) EXPECT_EQ(ram1()[w], 1000 + w);
      for (int w = 48; w < 56; ++w) EXPECT_EQ(ram1()[w], 1000 + w);
      for (int w = 15; w < 19; ++w) EXPECT_EQ(ram2()[w], 2000 + w);
      (core.*swap)(sharing);
      // Equality here also readies the next round, which compares against the same starting
      // images.
      EXPECT_EQ(ram1(), sequence(1000));
      EXPECT_EQ(ram2(), sequence(2000));
    }
  }
  core.selectCoreRam2Switch(4, 1);
  EXPECT_EQ(ram2(), sequence(2000));
}

TEST_F(Slots, KindsOutsideTheTableCountAsGroupZeroAndSetNoKindSwitch) {
  // B is already in slot 0, so nothing is exchanged. Path mode 1 clears the nine multiplexer words
  // and locks slot 0, but 9 has no switch to set afterwards. Compare kind 3 in the shared-input
  // test, which sets word 30.
  core.assignSlotToPort(0, 9, 0, 1, 1);
  EXPECT_EQ(slotWords(), (Words{1, 0, 0}));
  Words expected = sequence(1000);
  for (int w : {76, 77, 78, 28, 29, 30, 79, 80, 81}) expected[w] = 0;
  EXPECT_EQ(ram1(), expected);

  // Letter indexes outside 0..2 do nothing.
  core.assignSlotToPort(3, 4, 0, 0, 1);
  core.assignSlotToPort(-1, 4, 0, 0, 1);
  EXPECT_EQ(ram1(), expected);
  EXPECT_EQ(letters(), "BCD");
}

TEST_F(Slots, ResetSlotsRestoresLettersAndUnlocks) {
  // Kind 7 belongs to group 2, so B trades places with D and slot 2 is locked. Both the order and
  // the lock then have something to be reset from.
  core.assignSlotToPort(0, 7, 0, 0, 1);
  EXPECT_EQ(letters(), "DCB");
  EXPECT_EQ(slotWords(), (Words{0, 0, 1}));
  core.resetSlots();
  EXPECT_EQ(letters(), "BCD");
  EXPECT_EQ(slotWords(), (Words{0, 0, 0}));
}

}  // namespace
}  // namespace quor
