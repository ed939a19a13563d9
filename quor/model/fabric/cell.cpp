/*
 * Keeps the switches of one cell in two banks of blocks, whose kinds depend on the cell type, and
 * turns route, capacitor, clock and slot choices into switch writes. Images can be loaded into
 * both banks or into bank A alone; the switch edits here go to bank A. In core cells, slotLetters_
 * tells which of the letters B, C and D sits in each slot, and a nonzero slotWords_ entry locks a
 * slot against exchange. assignSlotToPort finds the letter's slot, exchanges it with the slot the
 * route kind needs, and programs the multiplexers.
 */
#include "quor/model/fabric/cell.h"

#include <string>

#include "platform/messages.h"
#include "quor/model/fabric/coreCellBitstream.h"

namespace quor {
namespace {

// Two images of 104 switches take 208 bits, which is 13 words of 16 bits in the bit stream.
constexpr int ImageWords = 104;

// Route kinds come in three groups of three, one group per slot. Each group has three
// multiplexer switches per RAM block, listed for kinds 3g+2, 3g+1, 3g, and a single coreRam2
// switch.
struct SlotGroup {
  // Kind 4 lies in group 1 and uses switch 10028 + (2 - 4 % 3) = 10029 here, or 20036 in coreRam2.
  std::int32_t ram1Mux;  // the switch of kind 3g+2; the next two serve 3g+1 and 3g
  std::int32_t ram2Mux;
  std::int32_t ram2Single;
};
constexpr SlotGroup SlotGroups[3] = {
    {10076, 20078, 20077},
    {10028, 20035, 20034},
    {10079, 20091, 20090},
};

// The coreRam1 capacitor byte of each slot.
constexpr std::int32_t SlotCapacitorByte[3] = {10086, 10002, 10096};
constexpr std::int32_t CapacitorA = 10012;
constexpr std::int32_t CapacitorI = 10048;

constexpr std::int32_t ClockSwitches = 20015;
constexpr std::int32_t BottIoByte = 80091;
constexpr std::int32_t BottIoNibble = 80099;

struct RouteSwitch {
  int kind;
  std::int32_t number;
};
constexpr RouteSwitch LhsIoRoutes[] = {{8, 30012}, {2, 30011}, {5, 30010}};
constexpr RouteSwitch RhsIo1Routes[] = {{0, 40083}, {3, 40082}, {6, 40081}, {7, 40080}};
constexpr RouteSwitch BottIoRoutes[] = {{0, 80006}, {4, 80007}, {8, 80008}};

// The lower bound matters because integer division rounds towards zero: -1 / 3 is 0 and would pass
// for group 0.
bool kindInGroup(int kind, int group) { return kind >= 0 && kind <= 8 && kind / 3 == group; }

// The multiplexer switch of a kind, counted from the group's first switch (kind 3g+2).
std::int32_t muxSwitch(std::int32_t first, int kind) { return first + (2 - kind % 3); }

template <std::size_t N>
void setRoute(SwitchBlock* block, const RouteSwitch (&routes)[N], int kind, std::int32_t on) {
  // A block is null when the cell is of another type. A kind that is not in the table writes
  // nothing.
  if (block == nullptr) return;
  for (const RouteSwitch& r : routes) {
    if (r.kind == kind) block->setSwitch(r.number, on);
  }
}

}  // namespace

// The pointers are borrowed from the bank and are null for blocks that this cell type does not
// have.
CellBank cell::Bank::pointers() const {
  return {top1.get(), top2.get(), lhs.get(),  bott.get(),
          rhs1.get(), rhs2.get(), ram1.get(), ram2.get()};
}

cell::cell(std::int32_t type, std::int32_t column, std::int32_t row)
    : type_(type), column_(column), row_(row) {
  // Both banks get the same blocks. An unknown type leaves them empty, which is why the loading
  // and I/O writes below accept null blocks.
  for (Bank* bank : {&bankB_, &bankA_}) {
    switch (type) {
      case TopIoCell:
        bank->top1 = std::make_unique<topIo1>();
        bank->top2 = std::make_unique<topIo2>();
        break;
      case LeftIoCell:
        bank->lhs = std::make_unique<lhsIo>();
        break;
      case BottomIoCell:
        bank->bott = std::make_unique<bottIo>();
        break;
      case RightIoCell:
        bank->rhs1 = std::make_unique<rhsIo1>();
        bank->rhs2 = std::make_unique<rhsIo2>();
        break;
      case CoreCell:
        bank->ram1 = std::make_unique<coreRam1>();
        bank->ram2 = std::make_unique<coreRam2>();
        break;
      default:
        break;
    }
  }
}

cell::~cell() = default;

CellRecord cell::getCellRecord() const {
  return {type_, column_, row_, inUse_, bankA_.pointers(), bankB_.pointers()};
}

// --- loading ---

void cell::loadBank(Bank& bank, std::span<const std::int32_t> image1,
                    std::span<const std::int32_t> image2) {
  // The first image serves the first block of a type and the second image the second, so types
  // with a single block ignore the second image.
  auto load = [](SwitchBlock* block, std::span<const std::int32_t> image) {
    if (block != nullptr) block->copyFrom(image);
  };
  load(bank.top1.get(), image1);
  load(bank.top2.get(), image2);
  load(bank.lhs.get(), image1);
  load(bank.bott.get(), image1);
  load(bank.rhs1.get(), image1);
  load(bank.rhs2.get(), image2);
  load(bank.ram1.get(), image1);
  load(bank.ram2.get(), image2);
}

void cell::loadBankA(std::span<const std::int32_t> image1, std::span<const std::int32_t> image2) {
  loadBank(bankA_, image1, image2);
}

void cell::loadBothBanks(std::span<const std::int32_t> image1,
                         std::span<const std::int32_t> image2) {
  loadBank(bankB_, image1, image2);
  loadBankA(image1, image2);
}

void cell::loadCellFromBitstream(std::string_view text, std::int32_t enable) {
  std::array<std::int32_t, ImageWords> image1{};
  std::array<std::int32_t, ImageWords> image2{};
  // A parse can fail after filling part of the images, so the bank is loaded only on success and
  // otherwise keeps its switches. With enable at 0 the text is not read and the zeroed images
  // clear the bank.
  if (enable != 0 && parseCoreCellBitstream(text, image1, image2) == 0) return;
  loadBankA(image1, image2);
}

// --- slots ---

std::int32_t cell::getSlotWord(int slot) const {
  return slot >= 0 && slot < 3 ? slotWords_[slot] : 0;
}

void cell::setSlotWord(int slot, std::int32_t value) {
  if (slot >= 0 && slot < 3) slotWords_[slot] = value;
}

char cell::getSlotLetter(int slot) const { return slot >= 0 && slot < 3 ? slotLetters_[slot] : 0; }

void cell::setSlotLetter(int slot, char letter) {
  if (slot >= 0 && slot < 3) slotLetters_[slot] = letter;
}

// Restores the starting order and releases the locks, but leaves the RAM switches alone.
void cell::resetSlots() {
  slotLetters_ = {'B', 'C', 'D'};
  slotWords_ = {0, 0, 0};
}

// --- switches written as values ---

void cell::writeBits(SwitchBlock* block, std::int32_t first, int bits, int value, std::int32_t on) {
  if (block == nullptr) return;
  for (int b = 0; b < bits; ++b) {
    // Bit b goes to switch first + b, lowest bit first: value 5 over four bits turns on first and
    // first + 2 and turns the other two off. With on at 0 all of them are turned off.
    block->setSwitch(first + b, on != 0 && ((value >> b) & 1) != 0 ? on : 0);
  }
}

void cell::writeCoreRam1Byte(std::int32_t first, int value, std::int32_t on) {
  if (!isCore()) return;
  writeBits(bankA_.ram1.get(), first, 8, value, on);
}

void cell::setBottIoByte(int value, std::int32_t on) {
  writeBits(bankA_.bott.get(), BottIoByte, 8, value, on);
}

void cell::setBottIoNibble(int value, std::int32_t on) {
  writeBits(bankA_.bott.get(), BottIoNibble, 4, value, on);
}

void cell::setCapSwitches(int position, int value, std::int32_t on) {
  if (!isCore()) return;
  if (position == 0) {
    writeCoreRam1Byte(CapacitorA, value, on);
  } else if (position == 4) {
    writeCoreRam1Byte(CapacitorI, value, on);
  } else if (position >= 1 && position <= 3) {
    // Positions 1 to 3 name the letters B to D, not slots, so the byte follows its letter through
    // exchanges. Once slots 0 and 1 have been exchanged the letters are C, B, D, and position 1
    // writes the byte at 10002.
    const char letter = static_cast<char>('B' + position - 1);
    for (int s = 0; s < 3; ++s) {
      if (slotLetters_[s] == letter) {
        writeCoreRam1Byte(SlotCapacitorByte[s], value, on);
        return;
      }
    }
  }
}

void cell::selectCoreRam2Switch(int clock, std::int32_t on) {
  if (!isCore() || clock < 0 || clock > 3) return;
  coreRam2& ram2 = *bankA_.ram2;
  // All four are cleared first so that at most one clock stays selected; clock 2 turns on 20017.
  for (int n = 0; n < 4; ++n) ram2.setSwitch(ClockSwitches + n, 0);
  if (on != 0) ram2.setSwitch(ClockSwitches + clock, 1);
}

void cell::setIoRouteSwitch(int kind, std::int32_t on) {
  // A cell has at most one of these three blocks, so at most one call has an effect. Kind 8, for
  // example, sets 30012 on the left or 80008 at the bottom, and nothing on the right.
  setRoute(bankA_.lhs.get(), LhsIoRoutes, kind, on);
  setRoute(bankA_.rhs1.get(), RhsIo1Routes, kind, on);
  setRoute(bankA_.bott.get(), BottIoRoutes, kind, on);
}

// --- slot programming ---

void cell::clearSlotMuxSwitches() {
  if (!isCore()) return;
  for (const SlotGroup& g : SlotGroups) {
    for (int i = 0; i < 3; ++i) bankA_.ram1->setSwitch(g.ram1Mux + i, 0);
  }
}

void cell::programSlotGroup(int group, int sharing, int mode, int kind, std::int32_t on) {
  if (!isCore() || group < 0 || group > 2) return;
  coreRam1& ram1 = *bankA_.ram1;
  coreRam2& ram2 = *bankA_.ram2;
  const SlotGroup& g = SlotGroups[group];
  // A kind from another group still has the old multiplexer switches cleared, but none is turned
  // on.
  const bool ownKind = kindInGroup(kind, group);
  if (sharing != 0 && mode == 0) {
    // A shared input: only the multiplexer and the group's single switch, the slot stays free.
    for (int i = 0; i < 3; ++i) ram1.setSwitch(g.ram1Mux + i, 0);
    if (ownKind) ram1.setSwitch(muxSwitch(g.ram1Mux, kind), on);
    ram2.setSwitch(g.ram2Single, on);
    return;
  }
  // A nonzero value locks the slot, so exchangeSlots will refuse to move it; zero releases it.
  slotWords_[group] = on;
  if (mode == 1) {
    // Mode 1 clears the coreRam1 multiplexers of all three groups, not just this one, so a single
    // route is left there. The other modes touch only this group's coreRam2 multiplexer.
    clearSlotMuxSwitches();
    if (ownKind) ram1.setSwitch(muxSwitch(g.ram1Mux, kind), on);
  } else {
    for (int i = 0; i < 3; ++i) ram2.setSwitch(g.ram2Mux + i, 0);
    if (ownKind) ram2.setSwitch(muxSwitch(g.ram2Mux, kind), on);
  }
}

void cell::swapCoreSlots(int p, int q, int sharing) {
  if (type_ != CoreCell || !isCore()) return;
  coreRam1& ram1 = *bankA_.ram1;
  coreRam2& ram2 = *bankA_.ram2;
  // The lower slot must come first: only (0, 1) and (0, 2) are matched, and any other pair takes
  // the last branch.
  if (p == 0 && q == 1) {
    ram1.swapSlots01(sharing);
    ram2.swapSlots01();
  } else if (p == 0 && q == 2) {
    ram1.swapSlots02(sharing);
    ram2.swapSlots02();
  } else {
    ram1.swapSlots12(sharing);
    ram2.swapSlots12();
  }
}

void cell::exchangeSlots(int p, int q, int group, int sharing, int mode, int kind,
                         std::int32_t on) {
  if (!isCore()) return;
  // A shared input in modes 0 and 1 is programmed where it is, without moving slots or looking at
  // the locks. Of the shared cases only mode 2 goes on to the exchange.
  if (sharing != 0 && mode != 2) {
    if (mode == 0 || mode == 1) programSlotGroup(group, sharing, mode, kind, on);
    return;
  }
  // Both slots must be free, since an exchange would move the switches of a locked one too. On
  // refusal nothing has been changed.
  if (slotWords_[p] != 0 || slotWords_[q] != 0) {
    const std::string text =
        "Slot " + std::to_string(p) + " or " + std::to_string(q) + " lock violation";
    platform::showMessage(platform::MessageOwner::mainWindow(), "info", text);
    return;
  }
  // The RAM words and the letters have to move together, or setCapSwitches would write to the
  // wrong slot's byte.
  swapCoreSlots(p, q, sharing);
  std::swap(slotLetters_[p], slotLetters_[q]);
  if (group >= 0 && group < 3) slotWords_[group] = on;
  programSlotGroup(group, sharing, sharing != 0 ? 2 : mode, kind, on);
}

void cell::assignSlotToPort(int letterIndex, int kind, int sharing, int mode, std::int32_t on) {
  if (!isCore() || letterIndex < 0 || letterIndex > 2) return;
  // The group is also the slot the port needs. With the letters B, C, D, letter index 0 and kind
  // 4, B sits in slot 0 but group 1 is wanted, so slots 0 and 1 are exchanged. A kind outside 0 to
  // 8 falls to group 0, where kindInGroup rejects it.
  const int group = kind >= 0 && kind <= 8 ? kind / 3 : 0;
  const char letter = static_cast<char>('B' + letterIndex);
  // The exchanges move the letters, so the slot is found among the letters as they were.
  const std::array<char, 3> letters = slotLetters_;
  // If the loop read the live letters, a letter moved from slot 0 to slot 1 would be found again
  // on the next pass and programmed twice.
  for (int s = 0; s < 3; ++s) {
    if (letters[s] != letter) continue;
    if (s == group) {
      programSlotGroup(group, sharing, mode, kind, on);
    } else if ((s == 0 && group == 1) || (s == 1 && group == 0)) {
      exchangeSlots01(group, sharing, mode, kind, on);
    } else if ((s == 0 && group == 2) || (s == 2 && group == 0)) {
      exchangeSlots02(group, sharing, mode, kind, on);
    } else {
      exchangeSlots12(group, sharing, mode, kind, on);
    }
  }
}

}  // namespace quor
