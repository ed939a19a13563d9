// The design written into the cells' switches, and the switches read into the configuration
// image.

#include "quor/chip/ConfigOutput.h"

#include <algorithm>
#include <utility>

#include "platform/ini.h"
#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipLayout.h"
#include "quor/chip/ChipParts.h"
#include "quor/chip/ChipVariant.h"
#include "quor/chip/ConfigImage.h"
#include "quor/chip/chipShared.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/fabric/cell.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/IOCell.h"
#include "quor/model/placed/Wire.h"

namespace quor {
namespace {

void set(SwitchBlock* block, std::int32_t number, std::int32_t on) {
  if (block != nullptr) block->setSwitch(number, on);
}

bool isSet(const SwitchBlock* block, std::int32_t number) {
  return block != nullptr && block->getWord(number - block->base()) != 0;
}

// Ends ordered: one on Global Wires first, else an IPmodule port before an I/O cell pin.
std::pair<PickedNode, PickedNode> orderedEnds(const Wire& wire) {
  PickedNode a = wire.getEndA();
  PickedNode b = wire.getEndB();
  const bool swap = b.kind == NodeGlobalWire ? a.kind != NodeGlobalWire
                                             : a.kind == NodeIOCell && b.kind == NodePort;
  if (swap) std::swap(a, b);
  return {a, b};
}

bool isInput(const PickedNode& port) { return port.circuit->getPortDirection(port.port) != 0; }

// The link words an applied connection left on the port: the sharing code and the path mode.
std::pair<int, int> portLinks(const PickedNode& port) {
  return {port.circuit->getPortLink(port.port), port.circuit->getPortLink2(port.port)};
}

// The four switches a crossing of a horizontal wire (0 or 1) and a vertical one (2 or 3) closes,
// counted down from `first`.
std::int32_t crossingSwitch(std::int32_t first, int h, int v) {
  return first - (h == 1 ? 2 : 0) - (v == 3 ? 1 : 0);
}

const SwitchBlock* imageBlock(const cell& c, ImageBlock block) {
  switch (block) {
    case ImageBlock::CoreRam1:
      return c.getCoreRam1();
    case ImageBlock::CoreRam2:
      return c.getCoreRam2();
    case ImageBlock::LhsIo:
      return c.getLhsIo();
    case ImageBlock::BottIo:
      return c.getBottIo();
    case ImageBlock::RhsIo1:
      return c.getRhsIo1();
    case ImageBlock::RhsIo2:
      return c.getRhsIo2();
    case ImageBlock::TopIo1:
      return c.getTopIo1();
    case ImageBlock::TopIo2:
      return c.getTopIo2();
  }
  return nullptr;
}

// The 5 x 4 grid's copy table: from the bottom row to the top, each core row as a coreRam2 frame
// and a coreRam1 frame with the right-hand I/O block first and the left-hand one last.
std::vector<ImageRun> gridImageRuns() {
  std::vector<ImageRun> runs;
  auto columns = [&](int frame, int row, ImageBlock block) {
    for (int column = 5; column >= 1; --column) {
      runs.push_back({frame, 84 + 104 * (5 - column), column, row, block, 104});
    }
  };
  columns(0, 5, ImageBlock::BottIo);
  for (int row = 4; row >= 1; --row) {
    const int f = 1 + 2 * (4 - row);
    runs.push_back({f, 0, 6, row, ImageBlock::RhsIo2, 84});
    runs.push_back({f + 1, 0, 6, row, ImageBlock::RhsIo1, 84});
    columns(f, row, ImageBlock::CoreRam2);
    columns(f + 1, row, ImageBlock::CoreRam1);
    runs.push_back({f + 1, 604, 0, row, ImageBlock::LhsIo, 15});
  }
  columns(9, 0, ImageBlock::TopIo2);
  columns(10, 0, ImageBlock::TopIo1);
  runs.push_back({9, 604, 0, 0, ImageBlock::TopIo2, 15});
  runs.push_back({10, 604, 0, 0, ImageBlock::TopIo1, 15});
  return runs;
}

}  // namespace

ConfigOutput::ConfigOutput(ChipParts& parts) : parts_(parts) {}

std::string ConfigOutput::buildConfigImage() {
  generateBitstream(1);
  ConfigImage image;
  static const std::vector<ImageRun> grid = gridImageRuns();
  const std::span<const ImageRun> runs =
      parts_.env.variant().imageRuns != nullptr
          ? std::span<const ImageRun>(parts_.env.variant().imageRuns,
                                      parts_.env.variant().imageRunCount)
          : std::span<const ImageRun>(grid);
  // A cell the model's grid lacks copies nothing.
  for (const ImageRun& run : runs) {
    const cell* c = parts_.layout.findCellAt(run.column, run.row);
    const SwitchBlock* block = c != nullptr ? imageBlock(*c, run.block) : nullptr;
    if (block != nullptr) image.placeBlock(run.frame, run.start, block->words(), run.count);
  }

  if (parts_.env.variant().imageHeader != nullptr) {
    std::string text = image.render(parts_.env.variant().imageHeader);
    generateBitstream(0);
    return text;
  }
  bool rejected = false;
  const std::string header = ConfigImage::headerFor(
      platform::readProfileString("Device", "OverrideJTAG", "ERROR", 256, parts_.env.iniPath()),
      rejected);
  if (rejected && jtagWarned_ == 0) {
    jtagWarned_ = 1;
    parts_.env.showError("info", std::string("OverrideJTAG must be 10 hexadecimal digits; using ") +
                                     ConfigImage::DefaultHeader + ".");
  }
  std::string text = image.render(header);
  generateBitstream(0);
  return text;
}

void ConfigOutput::generateBitstream(int on) {
  auto at = [&](int column, int row) { return parts_.layout.findCellAt(column, row); };
  // The bottom row and the right-hand column of the model's grid.
  const int bottom = parts_.env.variant().rows + 1;
  const int right = parts_.env.variant().columns + 1;
  cell* reference = at(1, bottom);
  bottIo* refBlock = reference != nullptr ? reference->getBottIo() : nullptr;

  // Reference enables: the switches are closed while the reference is disabled.
  set(refBlock, 80089, parts_.env.settings().vmrEnable == 0 ? on : 1 - on);
  set(refBlock, 80090, parts_.env.settings().vrefEnable == 0 ? on : 1 - on);
  if (reference != nullptr) {
    for (const auto& g : parts_.layout.globalWires()) {
      if (g->getOriginY() == bottom)
        reference->setBottIoByte(parts_.env.settings().referenceCode, on);
    }
    reference->setBottIoNibble(parts_.env.settings().bias, on);
  }

  // Clock dividers: clocks 1 and 2 on (E,2), 3 and 4 on (E,3); only the code's 1-bits written. A
  // cell the grid lacks takes none.
  auto divider = [&](int column, int row, int clock2, int clock1) {
    cell* c = at(column, row);
    if (c == nullptr) return;
    const auto code2 = encodeClockDivider(parts_.env.settings().dividers[clock2]);
    const auto code1 = encodeClockDivider(parts_.env.settings().dividers[clock1]);
    for (int b = 0; b < 5; ++b) {
      if (code2[b] != 0) set(c->getRhsIo2(), 50063 + b, on);
      if (code1[b] != 0) set(c->getRhsIo1(), 40063 + b, on);
    }
  };
  divider(right, 3, 2, 3);
  divider(right, 2, 0, 1);

  // Every top cell's five clock switches set; the first model then clears the clock routing and
  // connects the clock selected for OUTCLK, the twins close two fixed top switches.
  static constexpr std::int32_t OutclkSwitches[] = {60007, 60031, 60055, 60079, 60103};
  for (int column = 1; column <= parts_.env.variant().columns; ++column) {
    if (cell* c = at(column, 0)) {
      for (std::int32_t s : OutclkSwitches) set(c->getTopIo1(), s, on);
    }
  }
  if (!parts_.env.variant().outclk) {
    if (cell* c = at(0, 0)) set(c->getTopIo2(), 70014, on);
    if (cell* c = at(1, 0)) set(c->getTopIo2(), 70084, on);
  } else {
    writeOutclkSwitches(on);
  }

  // IPmodules, in the order of the cell list.
  for (const auto& c : parts_.layout.cells()) {
    if (c->getCellType() != CoreCell) continue;
    Circuit* circuit = parts_.design.findCircuitByOrigin(c->getCellX(), c->getCellY());
    if (circuit == nullptr) continue;
    for (int i = 0; i < circuit->getUsedCellCount(); ++i) {
      cell* target =
          at(c->getCellX() + circuit->getUsedCellX(i), c->getCellY() + circuit->getUsedCellY(i));
      const std::string text = circuit->getBitstreamLine(i);
      if (text.empty()) {
        if (on != 0) parts_.env.showError("info", "Warning:  Empty CorecellBitStream encountered.");
        continue;
      }
      if (target == nullptr) continue;
      target->loadCellFromBitstream(text, on);
      target->resetSlots();
      for (int j = 0; j < 5; ++j) target->setCapSwitches(j, circuit->getCapValue(i, j), on);
      target->selectCoreRam2Switch(circuit->getCellClock(i), on);
    }
  }

  for (const Wire* wire : parts_.design.wires()) writeWireSwitches(*wire, on);

  // I/O cell toggles; a toggle that is off leaves its switch alone.
  for (const auto& io : parts_.layout.ioCells()) {
    const bool a = io->isStateAOn() != 0;
    const bool b = io->isStateBOn() != 0;
    if (!a && !b) continue;
    cell* c = at(io->getOriginX(), io->getOriginY());
    if (c == nullptr) continue;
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

int ConfigOutput::slotLetter(const Circuit& module, int column, int row, int port) const {
  // The first model always uses letter B.
  if (!parts_.env.variant().twinSlots || port <= 0 || port - 1 >= module.getPortCount()) return 0;
  return module.getPortX(port - 1) == column && module.getPortY(port - 1) == row ? 1 : 0;
}

void ConfigOutput::writeOutclkSwitches(int on) {
  static constexpr std::int32_t OutclkSwitches[] = {60007, 60031, 60055, 60079, 60103};
  auto at = [&](int column, int row) { return parts_.layout.findCellAt(column, row); };
  topIo1* pin = at(3, 0) != nullptr ? at(3, 0)->getTopIo1() : nullptr;
  topIo1* next = at(4, 0) != nullptr ? at(4, 0)->getTopIo1() : nullptr;
  set(next, 60103, 0);
  for (int i = 0; i < 4; ++i) set(pin, OutclkSwitches[i], 0);
  switch (parts_.env.settings().outclk) {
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
  if (parts_.env.settings().outclk != 4) set(pin, 60079, on);
}

void ConfigOutput::writeWireSwitches(const Wire& wire, int on) {
  auto at = [&](int column, int row) { return parts_.layout.findCellAt(column, row); };
  auto [first, second] = orderedEnds(wire);

  if (first.kind == NodePort && second.kind == NodePort) {
    if (first.circuit == nullptr || second.circuit == nullptr) return;
    if (isInput(first)) std::swap(first, second);
    const auto [sharing, mode] = portLinks(second);
    const int x2 = second.circuit->getPortX(second.port);
    const int y2 = second.circuit->getPortY(second.port);
    const int kind = relativeCellCode(x2, y2, first.circuit->getPortX(first.port),
                                      first.circuit->getPortY(first.port));
    // The letter looks at the driving module's port below the driven one's index, as the chip's
    // software always has.
    const int letter = slotLetter(*first.circuit, first.circuit->getPortX(first.port),
                                  first.circuit->getPortY(first.port), second.port);
    if (cell* c = at(x2, y2)) c->assignSlotToPort(letter, kind, sharing, mode, on);
    return;
  }

  if (first.kind == NodePort && second.kind == NodeIOCell) {
    if (first.circuit == nullptr || second.ioCell == nullptr) return;
    const auto [sharing, mode] = portLinks(first);
    const int px = first.circuit->getPortX(first.port);
    const int py = first.circuit->getPortY(first.port);
    const int ix = second.ioCell->getOriginX();
    const int iy = second.ioCell->getOriginY();
    if (isInput(first)) {
      const int letter = slotLetter(*first.circuit, px, py, first.port);
      if (cell* c = at(px, py))
        c->assignSlotToPort(letter, relativeCellCode(px, py, ix, iy), sharing, mode, on);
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
    if (c == nullptr || g < 0 || g > 3) return;
    struct Row {
      SwitchBlock* block;
      std::array<std::int32_t, 4> input;
      std::array<std::int32_t, 4> output;
    };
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
    // The twins test and clear each pair; the first model only its higher switch, and moves 20022.
    const bool pairs = parts_.env.variant().twinSlots;
    auto on2 = [&](std::int32_t s) { return isSet(ram2, s) || (pairs && isSet(ram2, s - 1)); };
    if (r != 1 && !on2(20077)) return;
    auto move = [&](std::int32_t from, std::int32_t to) {
      if (!isSet(ram2, from)) return;
      set(ram2, from, 0);
      set(ram2, to, 1);
    };
    auto movePair = [&](std::int32_t from, std::int32_t to) {
      if (!pairs) return move(from, to);
      if (!on2(from)) return;
      set(ram2, from, 0);
      set(ram2, from - 1, 0);
      set(ram2, to, 1);
    };
    move(20012, t2);
    set(c->getCoreRam1(), 10078, 0);
    if (!pairs) move(20022, t3);
    movePair(20077, t1);
    movePair(20034, t4);
    movePair(20090, t5);
    return;
  }

  if (second.kind != NodeGlobalWire) return;
  // A crossing: the two wires of a junction end, else one wire from each end; the horizontal
  // wire (mode code 0, 1 or the reference wire's 4) gives the row, the vertical one the column.
  GWire* w1 = first.wireA;
  GWire* w2 = first.junction != 0 && first.wireB != nullptr ? first.wireB : second.wireA;
  if (w2 == nullptr) return;
  auto horizontal = [](const GWire* w) {
    const int m = w->getModeCode();
    return m == 0 || m == 1 || m == 4;
  };
  if (!horizontal(w1)) std::swap(w1, w2);
  const int c1 = w1->getModeCode();
  const int c2 = w2->getModeCode();
  const int x = w2->getOriginX();
  const int y = w1->getOriginY();
  const bool pair = (c1 == 0 || c1 == 1) && (c2 == 2 || c2 == 3);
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
    cell* c = at(x == 0 ? 1 : x, 5);
    if (c == nullptr || x < 0 || x > 5) return;
    const std::int32_t base = x == 0 ? 80086 : 80001;
    const std::int32_t s = base - (c2 == 3 ? 1 : 0);
    set(c->getBottIo(), s, on);
    set(c->getBottIo(), s + 2, on);
  }
}

}  // namespace quor
