#pragma once
// Small operations the chip models share.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quor {

class Circuit;
struct PickedNode;

// The fixed input of the port's cell (loadRamArrays); 0 when the cell has no bit stream.
int cellFixedInput(Circuit& circuit, int port);

// Appends the pair (a, b) to the two parallel key lists unless it is there already; whether it
// was added.
bool addUniqueKey(std::vector<const void*>& keysA, std::vector<std::int32_t>& keysB, const void* a,
                  std::int32_t b);

// What the classes of an input start from: the port being linked already, or its cell's fixed
// input (then any other node counts `code` alone).
enum class ClassStart { Linked, FixedInput };

// For an IPmodule port node (any other kind counts 0): route codes fall into the classes 0-2,
// 3-5 and 6-8; each class starts at 1 by the start rule, every input port of the same module on
// the same cell adds 1 to the class of its own route code (its link index; -1 and codes above 8
// count in no class), `code` adds 1 to its class; the largest class count.
int portConnectionClassCount(const PickedNode& node, int code,
                             ClassStart start = ClassStart::Linked);

// The route code from cell (x1, y1) to cell (x2, y2): 0-8 for the neighbours a connection can
// reach, -1 for any other.
int relativeCellCode(int x1, int y1, int x2, int y2);

// The 5-bit code of a clock divider, most significant bit first, each word 0 or 1.
std::array<std::int32_t, 5> encodeClockDivider(int divider);

// 0-15 for a hexadecimal digit of either case, 16 for any other character.
int hexDigitValue(char c);

// Bit i becomes bit 7 - i.
std::uint8_t reverseBits(std::uint8_t byte);

// Bit k is the low byte of word k shifted left by k, ORed over the eight words.
std::uint8_t packBitsToByte(std::span<const std::int32_t, 8> words);

}  // namespace quor
