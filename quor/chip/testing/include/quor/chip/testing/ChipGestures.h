#pragma once
// Gestures on a ChipBench as the view would send them, and short names for the places they go:
// G(c, r) places a G01 at a cell, H(r, k) and V(c, k) are the Global Wires of a row or column by
// their mode code, J a junction of two of them.

#include <string>

#include "quor/chip/testing/ChipBench.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/IOCell.h"

namespace quor::testing {

inline constexpr const char* Library = "Corvane A";
inline constexpr const char* G01 = "(G01) Inverting Gain";
inline constexpr const char* G06 = "(G06) Sum Two Inputs";
inline constexpr const char* F07 = "(F07) BandStop LoQ";
inline constexpr const char* RAW01 = "(RAW01) Direct Capacitor Codes";
inline constexpr int Left = 1;
inline constexpr int Right = 2;
inline constexpr int Ctrl = 8;

// Global Wire list indices: row r code k (0, 1) at 2r + k; column c code k (2, 3) at
// 11 + 2c + k - 2.
inline int hIndex(int row, int code) { return 2 * row + code; }
inline int vIndex(int column, int code) { return 11 + 2 * column + code - 2; }

class ChipGestures {
 public:
  explicit ChipGestures(ChipBench& bench) : bench_(bench) {}

  ChipModel& chip() { return bench_.chip(); }

  ChipParts& parts() { return bench_.parts(); }
  Circuit* G(int column, int row) { return bench_.placeAt(Library, G01, column, row); }
  DevicePoint in(const Circuit* c, int port = 0) { return bench_.portPt(*c, port); }
  DevicePoint out(const Circuit* c) { return bench_.portPt(*c, c->getPortCount() - 1); }
  DevicePoint H(int row, int code) { return bench_.gwPt(hIndex(row, code)); }
  DevicePoint V(int column, int code) { return bench_.gwPt(vIndex(column, code)); }
  DevicePoint J(int hi, int vi) { return bench_.junctionPt(hi, vi); }

  // Starts placing the library entry and drops it with its reference cell at (column, row): the
  // module placed, or null when the drop was refused.
  Circuit* place(const char* entry, int column, int row, const char* library = Library) {
    if (!chip().beginPlaceIPmodule(library, entry, "").empty()) return nullptr;
    const DevicePoint p = bench_.cellPt(column, row);
    move(p);
    const std::size_t before = parts().design.circuits().size();
    click(p);
    return parts().design.circuits().size() > before ? parts().design.circuits().back() : nullptr;
  }

  void press(DevicePoint p, int flags = Left) { chip().onLButtonDown(flags, p.x, p.y); }
  void move(DevicePoint p, int flags = 0) { chip().onMouseMove(flags, p.x, p.y); }
  void release(DevicePoint p, int flags = 0) { chip().onLButtonUp(flags, p.x, p.y); }
  void click(DevicePoint p, int flags = Left) {
    press(p, flags);
    release(p, flags);
  }
  // A press at a, a move out of the 3-pixel box in both axes, and the release at b.
  void drag(DevicePoint a, DevicePoint b, int flags = Left) {
    press(a, flags);
    move({a.x + 20, a.y + 20}, flags);
    move(b, flags);
    release(b, flags);
  }
  // A wire by a drag in wire mode, which stays on.
  void wire(DevicePoint a, DevicePoint b) {
    chip().cancelMode();
    chip().enterWireMode();
    drag(a, b);
  }

  // The status text the last rule showed, before the release put the prompt back.
  std::string lastRule() const {
    const auto& calls = bench_.frame.calls();
    int seen = 0;
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      if (it->rfind("setStatusText(", 0) != 0) continue;
      if (++seen == 2) return it->substr(14, it->size() - 15);
    }
    return {};
  }

 private:
  ChipBench& bench_;
};

// Every link counted on Global Wires, I/O cell pins and module ports.
inline int totalLinks(ChipModel& chip) {
  int n = 0;
  for (const auto& g : partsOf(chip).layout.globalWires()) n += g->getLinkCount(0);
  for (const auto& io : partsOf(chip).layout.ioCells())
    n += io->getLinkCount(0) + io->getLinkCount(1);
  for (const Circuit* c : partsOf(chip).design.circuits()) {
    for (int p = 0; p < c->getPortCount(); ++p) n += c->getLinkCount(p);
  }
  return n;
}

}  // namespace quor::testing
