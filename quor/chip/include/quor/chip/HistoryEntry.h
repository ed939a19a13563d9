#pragma once
// One undo or redo record of the first chip model: which object an edit added or removed (or
// which I/O cell element a click switched), whether it is now out of the design, and the group of
// edits one user action made. Entries only point at their objects; the design store owns them.

#include <cstdint>

namespace quor {

class Circuit;
class IOCellBase;
class Wire;

struct HistoryEntry {
  // Kinds.
  static constexpr std::int32_t IPmodule = 0;
  static constexpr std::int32_t WireEdit = 1;
  static constexpr std::int32_t Toggle = 2;
  // Elements of a toggle, as bits.
  static constexpr std::int32_t ElementA = 1;
  static constexpr std::int32_t ElementB = 2;

  std::int32_t kind = IPmodule;
  Circuit* circuit = nullptr;  // kind 0
  Wire* wire = nullptr;        // kind 1
  // Kind 2: the click that switched the element and its arguments.
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t toggleArg = 0;
  std::int32_t redrawArg = 0;
  std::int32_t grouped = 0;
  std::int32_t group = 0;    // 0 for an entry that stands alone
  std::int32_t removed = 0;  // 1: the object is out of the design
  std::int32_t loaded = 0;   // recorded while a design file was read
  // Kind 2: the I/O cell and the elements switched (ElementA, ElementB), so that undo switches
  // them again whatever the view's zoom and scroll are by then.
  IOCellBase* ioCell = nullptr;
  std::int32_t elements = 0;

  bool operator==(const HistoryEntry&) const = default;
};

}  // namespace quor
