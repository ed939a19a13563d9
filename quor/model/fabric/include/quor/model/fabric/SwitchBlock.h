#pragma once
// The configuration sub-blocks of a chip cell. Every block is an array of 0/1 switch words, and
// one global number space names every switch: each kind of block owns the 10000 numbers from its
// base, of which only the first (word count) exist. The eight kinds differ only in their table
// row, so they share one implementation; the two RAM blocks of a core cell add the slot exchanges.

#include <cstdint>
#include <span>
#include <vector>

namespace quor {

struct SwitchBlockSpec {
  const char* name;
  std::int32_t base;
  int words;
  // Shown (caption "info") when a number outside the block is set.
  const char* message;
};

class SwitchBlock {
 public:
  virtual ~SwitchBlock() = default;

  // Stores 1 for any nonzero `on`, else 0, into the word of that number and returns 1. A number
  // the block does not have is refused with the block's message; nothing changes and the result
  // is 0.
  int setSwitch(std::int32_t number, std::int32_t on);
  // Copies the image word for word, unchanged (an image is not normalised to 0/1).
  void copyFrom(std::span<const std::int32_t> image);

  std::int32_t getWord(int index) const;  // 0 outside the block
  std::span<const std::int32_t> words() const { return words_; }
  std::int32_t base() const { return spec_->base; }
  int size() const { return spec_->words; }
  bool hasSwitch(std::int32_t number) const;

 protected:
  explicit SwitchBlock(const SwitchBlockSpec& spec);
  // Exchanges words a .. a+count-1 with b .. b+count-1, word for word in that order.
  void swapWords(int a, int b, int count);

 private:
  const SwitchBlockSpec* spec_;
  std::vector<std::int32_t> words_;
};

// One range of words that belongs to a slot of a core cell.
struct WordRange {
  int first;
  int count;
};

class coreRam1 : public SwitchBlock {
 public:
  static constexpr SwitchBlockSpec Spec{"coreRam1", 10000, 104, "Coreram1 received illegal switch"};
  coreRam1() : SwitchBlock(Spec) {}

  // Exchange the two slots' multiplexer, capacitor byte, group of 4 and group of 2. With sharing
  // code 2 the multiplexer switches stay with their slot.
  void swapSlots01(int sharing) { swapSlots(0, 1, sharing); }
  void swapSlots02(int sharing) { swapSlots(0, 2, sharing); }
  void swapSlots12(int sharing) { swapSlots(1, 2, sharing); }

 private:
  void swapSlots(int p, int q, int sharing);
};

class coreRam2 : public SwitchBlock {
 public:
  static constexpr SwitchBlockSpec Spec{"coreRam2", 20000, 104, "coreRam2 received illegal switch"};
  coreRam2() : SwitchBlock(Spec) {}

  // The word of that number; an unknown number shows "Named SWITCH not found" and reads 0.
  std::int32_t getSwitch(std::int32_t number) const;

  // Exchange the two slots' blocks of 13 switches.
  void swapSlots01() { swapSlots(0, 1); }
  void swapSlots02() { swapSlots(0, 2); }
  void swapSlots12() { swapSlots(1, 2); }

 private:
  void swapSlots(int p, int q);
};

class lhsIo : public SwitchBlock {
 public:
  static constexpr SwitchBlockSpec Spec{"lhsIo", 30000, 15, "LHSIO received illegal switch"};
  lhsIo() : SwitchBlock(Spec) {}
};

class rhsIo1 : public SwitchBlock {
 public:
  static constexpr SwitchBlockSpec Spec{"rhsIo1", 40000, 84, "rhsIo1 received illegal switch"};
  rhsIo1() : SwitchBlock(Spec) {}
};

class rhsIo2 : public SwitchBlock {
 public:
  static constexpr SwitchBlockSpec Spec{"rhsIo2", 50000, 84, "rhsIo2 received illegal switch"};
  rhsIo2() : SwitchBlock(Spec) {}
};

class topIo1 : public SwitchBlock {
 public:
  static constexpr SwitchBlockSpec Spec{"topIo1", 60000, 104, "topIo1 received illegal switch"};
  topIo1() : SwitchBlock(Spec) {}
};

class topIo2 : public SwitchBlock {
 public:
  static constexpr SwitchBlockSpec Spec{"topIo2", 70000, 104, "topIo2 received illegal switch"};
  topIo2() : SwitchBlock(Spec) {}
};

class bottIo : public SwitchBlock {
 public:
  static constexpr SwitchBlockSpec Spec{"bottIo", 80000, 104, "Bottio received illegal switch..."};
  bottIo() : SwitchBlock(Spec) {}
};

}  // namespace quor
