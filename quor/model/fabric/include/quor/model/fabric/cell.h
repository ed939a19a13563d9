#pragma once
// One cell of the chip grid with the configuration blocks of its type, and the operations the
// chip models' configuration output turns a placed design into switches with: loading a core
// cell from an IPmodule's bit stream, capacitor bytes, clock selection, I/O routing switches, and
// the three interchangeable slots of a core cell that serve the port letters B, C and D.
//
// Bank A is the working configuration that every switch operation writes and the configuration
// image reads. Bank B only receives the images the layout builder loads into both banks.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "quor/model/fabric/SwitchBlock.h"

namespace quor {

// Cell types.
inline constexpr std::int32_t TopIoCell = 0;
inline constexpr std::int32_t LeftIoCell = 1;
inline constexpr std::int32_t BottomIoCell = 2;
inline constexpr std::int32_t RightIoCell = 3;
inline constexpr std::int32_t CoreCell = 4;

// The blocks of one bank, in bank order; null where the type has no such block.
struct CellBank {
  topIo1* top1 = nullptr;
  topIo2* top2 = nullptr;
  lhsIo* lhs = nullptr;
  bottIo* bott = nullptr;
  rhsIo1* rhs1 = nullptr;
  rhsIo2* rhs2 = nullptr;
  coreRam1* ram1 = nullptr;
  coreRam2* ram2 = nullptr;
  bool operator==(const CellBank&) const = default;
};

struct CellRecord {
  std::int32_t type = 0;
  std::int32_t column = 0;
  std::int32_t row = 0;
  std::int32_t inUse = 0;
  CellBank bankA;
  CellBank bankB;
};

class cell {
 public:
  // Type 0 top I/O, 1 left I/O, 2 bottom I/O, 3 right I/O, 4 core; a type above 4 has no blocks.
  cell(std::int32_t type, std::int32_t column, std::int32_t row);
  ~cell();
  cell(const cell&) = delete;
  cell& operator=(const cell&) = delete;

  std::int32_t getCellType() const { return type_; }
  std::int32_t getCellX() const { return column_; }
  std::int32_t getCellY() const { return row_; }
  CellRecord getCellRecord() const;

  // Bank A's blocks.
  topIo1* getTopIo1() const { return bankA_.top1.get(); }
  topIo2* getTopIo2() const { return bankA_.top2.get(); }
  lhsIo* getLhsIo() const { return bankA_.lhs.get(); }
  bottIo* getBottIo() const { return bankA_.bott.get(); }
  rhsIo1* getRhsIo1() const { return bankA_.rhs1.get(); }
  rhsIo2* getRhsIo2() const { return bankA_.rhs2.get(); }
  coreRam1* getCoreRam1() const { return bankA_.ram1.get(); }
  coreRam2* getCoreRam2() const { return bankA_.ram2.get(); }

  // Image 1 goes to the type's first block, image 2 to its second (type 0: topIo1, topIo2;
  // 1: lhsIo; 2: bottIo; 3: rhsIo1, rhsIo2; 4: coreRam1, coreRam2).
  void loadBankA(std::span<const std::int32_t> image1, std::span<const std::int32_t> image2);
  void loadBothBanks(std::span<const std::int32_t> image1, std::span<const std::int32_t> image2);
  // Enable 0 loads two all-zero images; otherwise the decoded bit stream, and when it cannot be
  // decoded bank A stays as it was.
  void loadCellFromBitstream(std::string_view text, std::int32_t enable);

  // Slots 0..2; other slots read 0 and change nothing.
  std::int32_t getSlotWord(int slot) const;
  void setSlotWord(int slot, std::int32_t value);
  char getSlotLetter(int slot) const;
  void setSlotLetter(int slot, char letter);
  void resetSlots();

  // Position 0 at 10012, 4 at 10048; 1, 2, 3 are the letters B, C, D at the capacitor byte of the
  // slot that holds the letter.
  void setCapSwitches(int position, int value, std::int32_t on);
  // Switches first .. first+7 of coreRam1, bit 0 first; on 0 clears all eight.
  void writeCoreRam1Byte(std::int32_t first, int value, std::int32_t on);
  void setBottIoByte(int value, std::int32_t on);
  void setBottIoNibble(int value, std::int32_t on);
  // Clears 20015..20018 and, when on, sets 20015 + clock. A clock outside 0..3 does nothing.
  void selectCoreRam2Switch(int clock, std::int32_t on);
  void setIoRouteSwitch(int kind, std::int32_t on);

  void programSlotGroup(int group, int sharing, int mode, int kind, std::int32_t on);
  void clearSlotMuxSwitches();
  void swapCoreSlots01(int sharing) { swapCoreSlots(0, 1, sharing); }
  void swapCoreSlots02(int sharing) { swapCoreSlots(0, 2, sharing); }
  void swapCoreSlots12(int sharing) { swapCoreSlots(1, 2, sharing); }
  void exchangeSlots01(int group, int sharing, int mode, int kind, std::int32_t on) {
    exchangeSlots(0, 1, group, sharing, mode, kind, on);
  }
  void exchangeSlots02(int group, int sharing, int mode, int kind, std::int32_t on) {
    exchangeSlots(0, 2, group, sharing, mode, kind, on);
  }
  void exchangeSlots12(int group, int sharing, int mode, int kind, std::int32_t on) {
    exchangeSlots(1, 2, group, sharing, mode, kind, on);
  }
  // Puts a component of route kind `kind` on the port letter B, C or D (index 0, 1, 2).
  void assignSlotToPort(int letterIndex, int kind, int sharing, int mode, std::int32_t on);

 private:
  struct Bank {
    std::unique_ptr<topIo1> top1;
    std::unique_ptr<topIo2> top2;
    std::unique_ptr<lhsIo> lhs;
    std::unique_ptr<bottIo> bott;
    std::unique_ptr<rhsIo1> rhs1;
    std::unique_ptr<rhsIo2> rhs2;
    std::unique_ptr<coreRam1> ram1;
    std::unique_ptr<coreRam2> ram2;
    CellBank pointers() const;
  };

  bool isCore() const { return bankA_.ram1 && bankA_.ram2; }
  static void loadBank(Bank& bank, std::span<const std::int32_t> image1,
                       std::span<const std::int32_t> image2);
  void writeBits(SwitchBlock* block, std::int32_t first, int bits, int value, std::int32_t on);
  void swapCoreSlots(int p, int q, int sharing);
  void exchangeSlots(int p, int q, int group, int sharing, int mode, int kind, std::int32_t on);

  std::array<std::int32_t, 3> slotWords_{};
  std::int32_t type_;
  std::int32_t column_;
  std::int32_t row_;
  std::int32_t inUse_ = 1;
  Bank bankA_;
  Bank bankB_;
  std::array<char, 3> slotLetters_{'B', 'C', 'D'};
};

}  // namespace quor
