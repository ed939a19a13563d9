/*
 * Helpers shared by the chip code: counting connections at a port by route class, coding the step
 * between two cells, and converting dividers, hex digits and bits. They keep no state of their
 * own; the connection count reads what it needs from the node's circuit.
 */
#include "quor/chip/chipShared.h"

#include <algorithm>

#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/PickedNode.h"

namespace quor {
namespace {

// Indexed by half the divider, so 32 entries cover dividers 0 to 63, and each entry fits the five
// bits that encodeClockDivider unpacks.
constexpr std::array<std::int32_t, 32> DividerCodes = {31, 0,  16, 24, 12, 6,  19, 9,  20, 26, 13,
                                                       22, 27, 29, 30, 15, 23, 11, 21, 10, 5,  2,
                                                       17, 8,  4,  18, 25, 28, 14, 7,  3,  1};

// Codes 0 to 2 are class 0, 3 to 5 class 1 and 6 to 8 class 2; any other code has no class and
// counts nowhere.
int routeClass(int code) { return code >= 0 && code <= 8 ? code / 3 : -1; }

}  // namespace

// The two vectors are parallel: entry i of both forms one key, so they must grow together. Returns
// false, adding nothing, when the pair is already there.
bool addUniqueKey(std::vector<const void*>& keysA, std::vector<std::int32_t>& keysB, const void* a,
                  std::int32_t b) {
  for (std::size_t i = 0; i < keysA.size() && i < keysB.size(); ++i) {
    if (keysA[i] == a && keysB[i] == b) return false;
  }
  keysA.push_back(a);
  keysB.push_back(b);
  return true;
}

int cellFixedInput(Circuit& circuit, int port) {
  const PortRecord& record = circuit.getPortRecord(port);
  // Asking a cell without a bit stream would show a box.
  const int used = circuit.findUsedCell(record.offsetX, record.offsetY);
  return circuit.getBitstreamLine(used).empty() ? 0 : circuit.loadRamArrays(port);
}

// Returns the largest of three class counts, taken over the ports at the node's position plus the
// proposed code. With a start of 1, ports coded 3 and 4 and a proposed code 5, class 1 reaches 4.
int portConnectionClassCount(const PickedNode& node, int code, ClassStart rule) {
  if (node.kind != NodePort || node.circuit == nullptr) {
    return rule == ClassStart::FixedInput && routeClass(code) >= 0 ? 1 : 0;
  }
  Circuit& circuit = *node.circuit;
  int start = 0;
  if (rule == ClassStart::Linked) {
    start = circuit.getLinkCount(node.port) > 0 ? 1 : 0;
  } else {
    start = cellFixedInput(circuit, node.port) != 0 ? 1 : 0;
  }
  std::array<int, 3> classes{start, start, start};
  const int x = circuit.getPortX(node.port);
  const int y = circuit.getPortY(node.port);
  for (int i = 0; i < circuit.getPortCount(); ++i) {
    // The node's own port passes the position test too, so its present code is counted unless its
    // direction is 0.
    if (circuit.getPortDirection(i) == 0 || circuit.getPortX(i) != x || circuit.getPortY(i) != y) {
      continue;
    }
    const int c = routeClass(circuit.getPortRecord(i).linkIndex);
    if (c >= 0) ++classes[c];
  }
  if (const int c = routeClass(code); c >= 0) ++classes[c];
  return *std::max_element(classes.begin(), classes.end());
}

// The code is the index of the step in the table, so the order of the table matters: from (3,3) to
// (3,4) the step is (0,1), code 1. The same cell, or a step not listed, gives -1.
int relativeCellCode(int x1, int y1, int x2, int y2) {
  struct Step {
    int dx, dy;
  };
  static constexpr std::array<Step, 9> Steps{
      {{-1, -1}, {0, 1}, {1, 0}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-2, 0}, {1, -1}}};
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  for (std::size_t code = 0; code < Steps.size(); ++code) {
    if (Steps[code].dx == dx && Steps[code].dy == dy) return static_cast<int>(code);
  }
  return -1;
}

std::array<std::int32_t, 5> encodeClockDivider(int divider) {
  // Dividers up to 63 index the whole table; the mask keeps any other value inside it.
  const std::int32_t value = DividerCodes[(divider / 2) & 31];
  // Highest bit first: divider 6 picks entry 3, which is 24, and gives 1 1 0 0 0. Divider 7 gives
  // the same.
  std::array<std::int32_t, 5> words{};
  for (int k = 0; k < 5; ++k) words[k] = (value >> (4 - k)) & 1;
  return words;
}

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // One past the largest digit, so callers can detect a bad character with a test for more than
  // 15.
  return 16;
}

std::uint8_t reverseBits(std::uint8_t byte) {
  std::uint8_t out = 0;
  for (int i = 0; i < 8; ++i) {
    if ((byte >> i) & 1) out |= static_cast<std::uint8_t>(1u << (7 - i));
  }
  return out;
}

// Word k supplies bit k, lowest first, so words 1 0 1 followed by zeros give 5. The words are
// expected to be 0 or 1; a larger one would spill into the bits of its neighbours.
std::uint8_t packBitsToByte(std::span<const std::int32_t, 8> words) {
  unsigned out = 0;
  for (int k = 0; k < 8; ++k) out |= (static_cast<unsigned>(words[k]) & 0xFFu) << k;
  return static_cast<std::uint8_t>(out);
}

}  // namespace quor
