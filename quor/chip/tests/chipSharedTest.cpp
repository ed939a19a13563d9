/*
 * Checks the small conversion and bookkeeping helpers that the chip models share. The
 * clock-divider test rebuilds the code table from its shift-register rule and compares the encoder
 * with it for dividers 0 to 63. The byte and key tests work on local data, while the connection
 * count needs a placed circuit from the bench and changes its links step by step, each expectation
 * resting on the calls before it.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "chipTestSupport.h"
#include "quor/chip/chipShared.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/PickedNode.h"

namespace quor::testing {
namespace {

class ChipShared : public ChipTest {};

std::string bits(const std::array<std::int32_t, 5>& words) {
  std::string out;
  for (std::int32_t w : words) out += static_cast<char>('0' + w);
  return out;
}

TEST_F(ChipShared, ClockDividerCodesFollowTheShiftRegister) {
  // Entry 0 is 31; entries 1-31 are the states of a 5-bit register started at 0 that shifts right
  // and takes NOT(bit 0 XOR bit 3) as its new bit 4.
  std::array<int, 32> table{};
  table[0] = 31;
  int state = 0;
  for (int i = 1; i < 32; ++i) {
    table[i] = state;
    const int feedback = ((state & 1) ^ ((state >> 3) & 1)) ^ 1;
    state = (state >> 1) | (feedback << 4);
  }
  for (int divider = 0; divider <= 63; ++divider) {
    // Neighbouring dividers share an entry: 2 and 3 both read entry 1, state 0, code 00000, and 0
    // and 1 both read entry 0, code 11111.
    const int code = table[divider / 2];
    std::string expected;
    // Bit 4 comes first, so word 0 of the encoder's result is the high bit: divider 4 reads entry
    // 2, state 16, written 10000.
    for (int k = 4; k >= 0; --k) expected += static_cast<char>('0' + ((code >> k) & 1));
    EXPECT_EQ(bits(encodeClockDivider(divider)), expected) << "divider " << divider;
  }
  const struct {
    int divider;
    const char* code;
  } known[] = {{2, "00000"}, {4, "10000"}, {1, "11111"}, {63, "00001"}};
  for (const auto& k : known) EXPECT_EQ(bits(encodeClockDivider(k.divider)), k.code);
}

TEST_F(ChipShared, ByteHelpers) {
  EXPECT_EQ(reverseBits(0x13), 0xC8);
  EXPECT_EQ(reverseBits(0x01), 0x80);
  const std::array<std::int32_t, 8> words{1, 0, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(packBitsToByte(words), 0x81);
  const struct {
    char c;
    int value;
  } digits[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'F', 15}, {'g', 16}, {' ', 16}};
  for (const auto& d : digits) EXPECT_EQ(hexDigitValue(d.c), d.value) << d.c;
}

TEST_F(ChipShared, AddUniqueKeyKeepsPairsOnce) {
  std::vector<const void*> objects;
  std::vector<std::int32_t> ports;
  int a = 0;
  int b = 0;
  EXPECT_TRUE(addUniqueKey(objects, ports, &a, 1));
  // The key is the pair: the same object with another port, or the same port on another object, is
  // new.
  EXPECT_TRUE(addUniqueKey(objects, ports, &a, 201));
  EXPECT_TRUE(addUniqueKey(objects, ports, &b, 1));
  EXPECT_FALSE(addUniqueKey(objects, ports, &a, 201));
  EXPECT_EQ(objects.size(), 3u);
  // No fixed capacity.
  for (int i = 0; i < 1500; ++i) EXPECT_TRUE(addUniqueKey(objects, ports, &b, 1000 + i));
  EXPECT_EQ(ports.size(), 1503u);
}

TEST_F(ChipShared, PortConnectionClassCount) {
  Circuit* g01 = bench.placeAt("Corvane A", "(G01) Inverting Gain", 2, 2);
  ASSERT_NE(g01, nullptr);
  PickedNode output;
  output.kind = NodePort;
  output.circuit = g01;
  output.port = 1;
  ASSERT_EQ(g01->getPortDirection(1), 0);

  PickedNode wire = output;
  wire.kind = NodeGlobalWire;
  EXPECT_EQ(portConnectionClassCount(wire, 4), 0);
  // With no links the asked code 4 alone counts, in one class; the link added below makes it 2.
  EXPECT_EQ(portConnectionClassCount(output, 4), 1);
  g01->addLink(1);
  EXPECT_EQ(portConnectionClassCount(output, 4), 2);
  // The input of the same cell on route code 5 shares the class 3-5.
  PortRecord input = g01->getPortRecord(0);
  input.linkIndex = 5;
  g01->setPortRecord(0, input);
  EXPECT_EQ(portConnectionClassCount(output, 4), 3);
  // A code outside 0-8 counts in no class.
  EXPECT_EQ(portConnectionClassCount(output, -1), 2);
}

}  // namespace
}  // namespace quor::testing
