// The first chip model's configuration output: the design written into the cells' switches, and
// the switches read into the configuration image.

#include <algorithm>
#include <utility>

#include "platform/ini.h"
#include "quor/chip/ConfigImage.h"
#include "quor/chip/QXCA217.h"
#include "quor/chip/chipShared.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/fabric/cell.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/IOCell.h"
#include "quor/model/placed/Wire.h"

namespace quor {
namespace {

// A missing block is skipped, so callers can pass the result of a cell's getter without testing
// it.
void set(SwitchBlock* block, std::int32_t number, std::int32_t on) {
  if (block != nullptr) block->setSwitch(number, on);
}

bool isSet(const SwitchBlock* block, std::int32_t number) {
  // getWord() counts from the start of the block while switch numbers are absolute, hence the
  // subtraction. A missing block reads as open.
  return block != nullptr && block->getWord(number - block->base()) != 0;
}

// Ends ordered: one on Global Wires first, else an IPmodule port before an I/O cell pin.
std::pair<PickedNode, PickedNode> orderedEnds(const Wire& wire) {
  PickedNode a = wire.getEndA();
  PickedNode b = wire.getEndB();
  // Thanks to this order writeWireSwitches() needs no mirrored cases: a port and a Global Wire
  // come back as Global Wire, port, and an I/O cell and a port as port, I/O cell. Two ends of the
  // same kind keep their order.
  const bool swap = b.kind == NodeGlobalWire ? a.kind != NodeGlobalWire
                                             : a.kind == NodeIOCell && b.kind == NodePort;
  if (swap) std::swap(a, b);
  return {a, b};
}

// Follows port.circuit without a test, so callers must have ruled out null.
bool isInput(const PickedNode& port) { return port.circuit->getPortDirection(port.port) != 0; }

// The link words an applied connection left on the port: the sharing code and the path mode.
std::pair<int, int> portLinks(const PickedNode& port) {
  return {port.circuit->getPortLink(port.port), port.circuit->getPortLink2(port.port)};
}

// The four switches a crossing of a horizontal wire (0 or 1) and a vertical one (2 or 3) closes,
// counted down from `first`.
std::int32_t crossingSwitch(std::int32_t first, int h, int v) {
  // With first 20004, wires 0 and 2 give 20004, 0 and 3 give 20003, 1 and 2 give 20002, and 1 and
  // 3 give 20001.
  return first - (h == 1 ? 2 : 0) - (v == 3 ? 1 : 0);
}

}  // namespace

// Writes the design into the cells' switch blocks, copies those blocks into the frames of the
// image and renders it as text. Frame 0 takes the bottom row, frames 1 to 8 the rows 4 to 1 with
// two frames each, and frames 9 and 10 the top row.
std::string QXCA217::buildConfigImage() {
  generateBitstream(1);
  ConfigImage image;
  auto at = [&](int column, int row) { return findCellAt(column, row); };
  auto place = [&](int frame, int start, const SwitchBlock* block, int count) {
    if (block != nullptr) image.placeBlock(frame, start, block->words(), count);
  };
  auto columns = [&](int frame, int row, auto block) {
    // Columns run from right to left in a frame. Column 5 starts at 84, just after the 84 words of
    // the right edge, and column 1 at 500, so it ends at 604, where the 15 words of the left edge
    // begin.
    for (int column = 5; column >= 1; --column) {
      if (cell* c = at(column, row)) place(frame, 84 + 104 * (5 - column), (c->*block)(), 104);
    }
  };
  columns(0, 5, &cell::getBottIo);
  for (int row = 4; row >= 1; --row) {
    // Row 4 gives frames 1 and 2, row 1 frames 7 and 8. The first frame of each pair takes the
    // blocks numbered 2, the second those numbered 1 and the left edge.
    const int f = 1 + 2 * (4 - row);
    if (cell* right = at(6, row)) {
      place(f, 0, right->getRhsIo2(), 84);
      place(f + 1, 0, right->getRhsIo1(), 84);
    }
    columns(f, row, &cell::getCoreRam2);
    columns(f + 1, row, &cell::getCoreRam1);
    if (cell* left = at(0, row)) place(f + 1, 604, left->getLhsIo(), 15);
  }
  columns(9, 0, &cell::getTopIo2);
  columns(10, 0, &cell::getTopIo1);
  if (cell* corner = at(0, 0)) {
    place(9, 604, corner->getTopIo2(), 15);
    place(10, 604, corner->getTopIo1(), 15);
  }

  bool rejected = false;
  const std::string header = ConfigImage::headerFor(
      platform::readProfileString("Device", "OverrideJTAG", "ERROR", 256, iniPath_), rejected);
  // jtagWarned_ outlives the call, so a bad entry is reported once and not at every build.
  if (rejected && jtagWarned_ == 0) {
    jtagWarned_ = 1;
    showError("info", std::string("OverrideJTAG must be 10 hexadecimal digits; using ") +
                          ConfigImage::DefaultHeader + ".");
  }
  std::string text = image.render(header);
  // Runs after render(), so the text holds the switches as the first pass set them, not as this
  // pass with 0 leaves them.
  generateBitstream(0);
  return text;
}

// Runs over the whole design, with on as 1 to write it and 0 for the pass that follows the output.
// Modules must come before wires, because a wire to a module's input tests and moves switches that
// the module's bit stream has set.
void QXCA217::generateBitstream(int on) {
  auto at = [&](int column, int row) { return findCellAt(column, row); };
  cell* reference = at(1, 5);
  bottIo* refBlock = reference != nullptr ? reference->getBottIo() : nullptr;

  // Reference enables: the switches are closed while the reference is disabled.
  set(refBlock, 80089, settings_.vmrEnable == 0 ? on : 1 - on);
  set(refBlock, 80090, settings_.vrefEnable == 0 ? on : 1 - on);
  if (reference != nullptr) {
    // The reference code is written only if some Global Wire has its origin in row 5; the bias
    // below does not depend on that.
    for (const auto& g : globalWires_) {
      if (g->getOriginY() == 5) reference->setBottIoByte(settings_.referenceCode, on);
    }
    reference->setBottIoNibble(settings_.bias, on);
  }

  // Clock dividers: clocks 1 and 2 on (6,2), 3 and 4 on (6,3); only the code's 1-bits written.
  auto divider = [&](int column, int row, int clock2, int clock1) {
    cell* c = at(column, row);
    if (c == nullptr) return;
    const auto code2 = encodeClockDivider(settings_.dividers[clock2]);
    const auto code1 = encodeClockDivider(settings_.dividers[clock1]);
    // Bit b goes to switch 50063 + b or 40063 + b, so bit 3 lands on 50066 or 40066. A 0 bit
    // writes nothing and leaves the switch as it was.
    for (int b = 0; b < 5; ++b) {
      if (code2[b] != 0) set(c->getRhsIo2(), 50063 + b, on);
      if (code1[b] != 0) set(c->getRhsIo1(), 40063 + b, on);
    }
  };
  // The last two arguments are indexes into the dividers, counted from 0: index 2 goes to the
  // cell's RhsIo2 block and index 3 to its RhsIo1 block.
  divider(6, 3, 2, 3);
  divider(6, 2, 0, 1);

  // OUTCLK: every top cell's five switches set, then the clock routing cleared and the selected
  // clock connected.
  static constexpr std::int32_t OutclkSwitches[] = {60007, 60031, 60055, 60079, 60103};
  for (int column = 1; column <= 5; ++column) {
    if (cell* c = at(column, 0)) {
      for (std::int32_t s : OutclkSwitches) set(c->getTopIo1(), s, on);
    }
  }
  topIo1* pin = at(3, 0) != nullptr ? at(3, 0)->getTopIo1() : nullptr;
  topIo1* next = at(4, 0) != nullptr ? at(4, 0)->getTopIo1() : nullptr;
  set(next, 60103, 0);
  // Clears the first four switches of cell (3,0); its 60103 keeps the value from the loop above.
  // The selection below must come after this, or it would be wiped.
  for (int i = 0; i < 4; ++i) set(pin, OutclkSwitches[i], 0);
  switch (settings_.outclk) {
    case 0:
      set(next, 60103, on);
      break;
    case 1:
      set(pin, 60007, on);
      break;
    case 2:
      set(pin, 60031, on);
      break;
    case 3:
      set(pin, 60055, on);
      break;
  }
  // Code 4 leaves the cleared switches open. With code 1 and on as 1, cell (3,0) ends with 60007
  // and 60079 closed and 60031 and 60055 open.
  if (settings_.outclk != 4) set(pin, 60079, on);

  // IPmodules, in the order of the cell list.
  for (const auto& c : cells_) {
    if (c->getCellType() != CoreCell) continue;
    // A module is found by its origin cell alone, so it is handled once; its other cells are
    // reached through the offsets below.
    Circuit* circuit = findCircuitByOrigin(c->getCellX(), c->getCellY());
    if (circuit == nullptr) continue;
    for (int i = 0; i < circuit->getUsedCellCount(); ++i) {
      cell* target =
          at(c->getCellX() + circuit->getUsedCellX(i), c->getCellY() + circuit->getUsedCellY(i));
      const std::string text = circuit->getBitstreamLine(i);
      if (text.empty()) {
        // Reported in the writing pass only, so that one build does not show the same box twice.
        if (on != 0) showError("info", "Warning:  Empty CorecellBitStream encountered.");
        continue;
      }
      if (target == nullptr) continue;
      target->loadCellFromBitstream(text, on);
      // The slots are reset before the wires are written further down, since assignSlotToPort()
      // runs there for this cell.
      target->resetSlots();
      for (int j = 0; j < 5; ++j) target->setCapSwitches(j, circuit->getCapValue(i, j), on);
      target->selectCoreRam2Switch(circuit->getCellClock(i), on);
    }
  }

  for (const Wire* wire : wires_) writeWireSwitches(*wire, on);

  // I/O cell toggles; a toggle that is off leaves its switch alone.
  for (const auto& io : ioCells_) {
    const bool a = io->isStateAOn() != 0;
    const bool b = io->isStateBOn() != 0;
    if (!a && !b) continue;
    cell* c = at(io->getOriginX(), io->getOriginY());
    if (c == nullptr) continue;
    // Cell types without a case here get no toggle switches.
    switch (c->getCellType()) {
      case LeftIoCell:
        if (b) set(c->getLhsIo(), 30004, on);
        if (a) set(c->getLhsIo(), 30005, on);
        break;
      case RightIoCell:
        if (b) set(c->getRhsIo1(), 40074, on);
        if (a) set(c->getRhsIo1(), 40075, on);
        break;
      case BottomIoCell:
        if (b) set(c->getBottIo(), 80012, on);
        if (a) set(c->getBottIo(), 80009, on);
        break;
    }
  }
}

// Sorts the wire by the kinds of its two ends, put in order first, and writes the switches in the
// cell concerned. Ends without their object, and pairs without a branch, write nothing.
void QXCA217::writeWireSwitches(const Wire& wire, int on) {
  auto at = [&](int column, int row) { return findCellAt(column, row); };
  auto [first, second] = orderedEnds(wire);

  if (first.kind == NodePort && second.kind == NodePort) {
    if (first.circuit == nullptr || second.circuit == nullptr) return;
    // Puts the output first, so that second is the input. The link words, the cell and the slot
    // are all taken from the input's side, and kind tells where the output's cell lies as seen
    // from there.
    if (isInput(first)) std::swap(first, second);
    const auto [sharing, mode] = portLinks(second);
    const int x2 = second.circuit->getPortX(second.port);
    const int y2 = second.circuit->getPortY(second.port);
    const int kind = relativeCellCode(x2, y2, first.circuit->getPortX(first.port),
                                      first.circuit->getPortY(first.port));
    if (cell* c = at(x2, y2)) c->assignSlotToPort(0, kind, sharing, mode, on);
    return;
  }

  if (first.kind == NodePort && second.kind == NodeIOCell) {
    if (first.circuit == nullptr || second.ioCell == nullptr) return;
    const auto [sharing, mode] = portLinks(first);
    const int px = first.circuit->getPortX(first.port);
    const int py = first.circuit->getPortY(first.port);
    const int ix = second.ioCell->getOriginX();
    const int iy = second.ioCell->getOriginY();
    // For an input the slot is set in the port's own cell, facing the I/O cell. For an output the
    // switch is in the I/O cell and faces the port, so the coordinates change places.
    if (isInput(first)) {
      if (cell* c = at(px, py))
        c->assignSlotToPort(0, relativeCellCode(px, py, ix, iy), sharing, mode, on);
    } else if (cell* c = at(ix, iy)) {
      c->setIoRouteSwitch(relativeCellCode(ix, iy, px, py), on);
    }
    return;
  }

  if (first.kind != NodeGlobalWire || first.wireA == nullptr) return;
  const int g = first.wireA->getModeCode();

  if (second.kind == NodeIOCell) {
    if (second.ioCell == nullptr) return;
    cell* c = at(second.ioCell->getOriginX(), second.ioCell->getOriginY());
    // g indexes the four-entry tables below, so other codes, such as the reference wire's 4, must
    // stop here.
    if (c == nullptr || g < 0 || g > 3) return;
    struct Row {
      SwitchBlock* block;
      std::array<std::int32_t, 4> input;
      std::array<std::int32_t, 4> output;
    };
    // A 0 in a table means that this side has no switch for that wire: left and right cells serve
    // codes 0 and 1, bottom cells 2 and 3. Code 1 at a left cell, for example, gives 30008 for
    // input and 30006 for output.
    Row row{};
    switch (c->getCellType()) {
      case LeftIoCell:
        row = {c->getLhsIo(), {30009, 30008, 0, 0}, {30007, 30006, 0, 0}};
        break;
      case BottomIoCell:
        row = {c->getBottIo(), {0, 0, 80005, 80004}, {0, 0, 80010, 80011}};
        break;
      case RightIoCell:
        row = {c->getRhsIo1(), {40079, 40078, 0, 0}, {40077, 40076, 0, 0}};
        break;
      default:
        return;
    }
    if (second.ioCell->getLinkCount(0) > 0 && second.pin0 != 0 && row.input[g] != 0) {
      set(row.block, row.input[g], on);
    }
    if (second.ioCell->getLinkCount(1) > 0 && second.pin1 != 0 && row.output[g] != 0) {
      set(row.block, row.output[g], on);
    }
    return;
  }

  if (second.kind == NodePort) {
    if (second.circuit == nullptr) return;
    Circuit& circuit = *second.circuit;
    cell* c = at(circuit.getPortX(second.port), circuit.getPortY(second.port));
    if (c == nullptr) return;
    if (!isInput(second)) {
      // Indexed by mode code, and not in ascending order: code 0 is 10022 and code 1 is 10021.
      static constexpr std::int32_t Outputs[] = {10022, 10021, 10023, 10024};
      if (g >= 0 && g <= 3) set(c->getCoreRam1(), Outputs[g], on);
      return;
    }
    if (g < 0 || g > 3) return;
    // A cell without a bit stream uses none of the port's switches; asking would show a box.
    const PortRecord& port = circuit.getPortRecord(second.port);
    const int used = circuit.findUsedCell(port.offsetX, port.offsetY);
    const int r = circuit.getBitstreamLine(used).empty() ? 0 : circuit.loadRamArrays(second.port);
    coreRam2* ram2 = c->getCoreRam2();
    // Horizontal wires, codes 0 and 1, take the higher number of each pair below, vertical ones
    // the lower.
    const bool row = g <= 1;
    const std::int32_t t1 = row ? 20082 : 20081;
    const std::int32_t t2 = row ? 20014 : 20013;
    const std::int32_t t3 = row ? 20025 : 20024;
    const std::int32_t t4 = row ? 20039 : 20038;
    const std::int32_t t5 = row ? 20095 : 20094;
    if (isSet(ram2, 20080)) {
      set(ram2, 20080, 0);
      set(ram2, t1, on);
    }
    // The rest applies only if loadRamArrays() returned 1 or switch 20077 is closed.
    if (r != 1 && !isSet(ram2, 20077)) return;
    // Hands a closed switch over to another and does nothing if the first is open. For code 2, a
    // closed 20012 is opened and 20013 closed. No target below is also a source, so one move
    // cannot feed another.
    auto move = [&](std::int32_t from, std::int32_t to) {
      if (!isSet(ram2, from)) return;
      set(ram2, from, 0);
      set(ram2, to, 1);
    };
    move(20012, t2);
    set(c->getCoreRam1(), 10078, 0);
    move(20022, t3);
    move(20077, t1);
    move(20034, t4);
    move(20090, t5);
    return;
  }

  if (second.kind != NodeGlobalWire) return;
  // A crossing: the two wires of a junction end, else one wire from each end; the horizontal
  // wire (mode code 0, 1 or the reference wire's 4) gives the row, the vertical one the column.
  GWire* w1 = first.wireA;
  // An end on a junction already names both wires, so the other end is not needed to find the
  // crossing.
  GWire* w2 = first.junction != 0 && first.wireB != nullptr ? first.wireB : second.wireA;
  if (w2 == nullptr) return;
  auto horizontal = [](const GWire* w) {
    const int m = w->getModeCode();
    return m == 0 || m == 1 || m == 4;
  };
  // From here w1 is meant to be the horizontal wire. Two wires of the same direction pass none of
  // the tests below and write nothing.
  if (!horizontal(w1)) std::swap(w1, w2);
  const int c1 = w1->getModeCode();
  const int c2 = w2->getModeCode();
  const int x = w2->getOriginX();
  const int y = w1->getOriginY();
  const bool pair = (c1 == 0 || c1 == 1) && (c2 == 2 || c2 == 3);
  // This test and the two after it cover separate areas, the left edge, the top row and the core,
  // so a crossing matches at most one of them.
  if (pair && x == 0 && y >= 1 && y <= 4) {
    if (cell* c = at(0, y)) set(c->getLhsIo(), crossingSwitch(30003, c1, c2), on);
  }
  if (pair && x >= 0 && x <= 5 && y == 0) {
    if (cell* c = at(x, 0)) set(c->getTopIo2(), crossingSwitch(70003, c1, c2), on);
  }
  if (pair && x >= 1 && x <= 5 && y >= 1 && y <= 4) {
    if (cell* c = at(x, y)) set(c->getCoreRam2(), crossingSwitch(20004, c1, c2), on);
  }
  if (y == 5 && c1 == 4 && (c2 == 2 || c2 == 3)) {
    // Column 0 has its reference crossing in cell (1,5), under switch numbers of its own.
    cell* c = at(x == 0 ? 1 : x, 5);
    if (c == nullptr || x < 0 || x > 5) return;
    const std::int32_t base = x == 0 ? 80086 : 80001;
    // Each crossing closes two switches, two numbers apart: in column 0 code 3 gives 80085 and
    // 80087, in columns 1 to 5 code 2 gives 80001 and 80003.
    const std::int32_t s = base - (c2 == 3 ? 1 : 0);
    set(c->getBottIo(), s, on);
    set(c->getBottIo(), s + 2, on);
  }
}

}  // namespace quor
