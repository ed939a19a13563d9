/*
 * Holds the on/off switches of one hardware block as an array of words, addressed either by switch
 * number or by index. A switch number minus the base from the spec gives the index. The two core
 * RAM blocks add exchanges of the word ranges that belong to two slots. The block keeps only a
 * pointer to its spec, which must therefore outlive it.
 */
#include "quor/model/fabric/SwitchBlock.h"

#include <algorithm>
#include <utility>

#include "platform/messages.h"

namespace quor {
namespace {

// The coreRam1 words of each slot: multiplexer first (it stays behind under sharing code 2), then
// the capacitor byte, the group of 4 and the group of 2.
constexpr WordRange CoreRam1Slots[3][4] = {
    {{76, 3}, {86, 8}, {60, 4}, {68, 2}},
    {{28, 3}, {2, 8}, {39, 4}, {37, 2}},
    {{79, 3}, {96, 8}, {70, 4}, {74, 2}},
};

constexpr WordRange CoreRam2Slots[3] = {{75, 13}, {32, 13}, {88, 13}};

void info(const char* text) {
  platform::showMessage(platform::MessageOwner::mainWindow(), "info", text);
}

}  // namespace

SwitchBlock::SwitchBlock(const SwitchBlockSpec& spec) : spec_(&spec), words_(spec.words, 0) {}

bool SwitchBlock::hasSwitch(std::int32_t number) const {
  // Widened before subtracting, so that no 32-bit switch number can overflow.
  const long long index = static_cast<long long>(number) - spec_->base;
  return index >= 0 && index < spec_->words;
}

int SwitchBlock::setSwitch(std::int32_t number, std::int32_t on) {
  if (!hasSwitch(number)) {
    info(spec_->message);
    return 0;
  }
  words_[number - spec_->base] = on != 0 ? 1 : 0;
  return 1;
}

void SwitchBlock::copyFrom(std::span<const std::int32_t> image) {
  // A short image leaves the remaining words as they were, and a long one is cut off.
  std::copy_n(image.begin(), std::min(image.size(), words_.size()), words_.begin());
}

std::int32_t SwitchBlock::getWord(int index) const {
  if (index < 0 || index >= spec_->words) return 0;
  return words_[index];
}

// Indexes are not checked here: both ranges must lie inside the block and must not overlap.
void SwitchBlock::swapWords(int a, int b, int count) {
  for (int i = 0; i < count; ++i) std::swap(words_[a + i], words_[b + i]);
}

void coreRam1::swapSlots(int p, int q, int sharing) {
  // For slots 0 and 1, words 76 to 78 trade with 28 to 30, then 86 to 93 with 2 to 9, and so on.
  // Sharing code 2 starts at the second range.
  for (int r = sharing == 2 ? 1 : 0; r < 4; ++r) {
    swapWords(CoreRam1Slots[p][r].first, CoreRam1Slots[q][r].first, CoreRam1Slots[p][r].count);
  }
}

std::int32_t coreRam2::getSwitch(std::int32_t number) const {
  if (!hasSwitch(number)) {
    info("Named SWITCH not found");
    return 0;
  }
  return getWord(number - base());
}

void coreRam2::swapSlots(int p, int q) {
  swapWords(CoreRam2Slots[p].first, CoreRam2Slots[q].first, CoreRam2Slots[p].count);
}

}  // namespace quor
