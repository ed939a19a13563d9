// What lies under the pointer: nodes for wiring, I/O cell elements, and objects to pick up.

#include "quor/chip/ChipPicking.h"

#include <algorithm>
#include <array>
#include <vector>

#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEdits.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipLayout.h"
#include "quor/chip/ChipParts.h"
#include "quor/chip/ChipSimulation.h"
#include "quor/chip/EditDispatcher.h"
#include "quor/chip/HistoryEntry.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/circuit/outlineGeometry.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/IOCellBase.h"
#include "quor/model/placed/rectContains.h"
#include "quor/sim/oProbe.h"
#include "quor/sim/sProbe.h"

namespace quor {
namespace {

// Either entry may be null, as when a node lies on a single wire, so code that walks the pair must
// test both entries first.
std::array<const GWire*, 2> nodeWires(const PickedNode& node) { return {node.wireA, node.wireB}; }

// Codes 2 and 3 count as vertical and every other code as horizontal. filePoint relies on this
// split to know which stored values of a wire are its ends: values 2 and 4 for a vertical wire, 1
// and 3 for a horizontal one.
bool isVertical(const GWire& g) {
  const int code = g.getModeCode();
  return code == 2 || code == 3;
}

// Sets (1) or clears (0) a flag; 2 leaves it.
template <class Set, class Clear>
void applyHighlight(int highlight, Set&& set, Clear&& clear) {
  if (highlight == 1) set();
  if (highlight == 0) clear();
}

}  // namespace

ChipPicking::ChipPicking(ChipParts& parts) : parts_(parts) {}

// Fills the fields that circuit ports and I/O cell pins share; the caller adds the kind and the
// owner. The canvas must not be null here, which pickNode has checked before it calls.
PickedNode ChipPicking::contactNode(const PlacedObject& object, int port, DevicePoint point) const {
  PickedNode node;
  node.port = port;
  node.direction = object.getPortDirection(port);
  node.portMark = object.getPortMark(port);
  node.devicePoint = point;
  node.worldPoint = parts_.env.canvas()->deviceToWorld(point.x, point.y);
  return node;
}

// Searches circuit ports, then global wires, then I/O cell pins, and a later hit replaces an
// earlier one. A point inside a port and on a global wire therefore comes back as NodeGlobalWire,
// though the port's flag was changed as well. Result is set to 1 for a contact and 3 for a cell's
// element, which replaces any contact found.
PickedNode ChipPicking::pickNode(int x, int y, int highlight, int toggle, int redraw) {
  PickedNode node;
  if (parts_.env.canvas() == nullptr) return node;
  if (!parts_.modes.picksNodes()) return node;
  bool found = false;

  // During a generator drag the ports and global wires are passed over, and of each I/O cell just
  // pin 1 is tested.
  const bool generatorDrag = parts_.modes.isDraggingGenerator();
  if (!generatorDrag) {
    for (Circuit* c : parts_.design.circuits()) {
      const int port = c->portAtPoint(x, y);
      if (port < 0) continue;
      applyHighlight(
          highlight, [&] { c->setPortFlag(port); }, [&] { c->clearPortFlag(port); });
      if (redraw != 0) c->drawPorts(2);
      // The loop goes on after a hit, so where circuits overlap, each one under the point has its
      // flag changed and the last in the list is returned.
      node = contactNode(*c, port, c->getPortCentre(port));
      node.kind = NodePort;
      node.circuit = c;
      found = true;
    }

    // The pair follows the order of the layout's list, not the direction: wireA can be the
    // vertical or the horizontal wire.
    GWire* first = nullptr;
    GWire* second = nullptr;
    std::vector<const GWire*> touched;
    bool vertical = false;
    bool horizontal = false;
    for (auto& g : parts_.layout.globalWires()) {
      if (!rectContains(g->getHitRect(), x, y)) continue;
      touched.push_back(g.get());
      // This comes before the direction test so that a wire skipped below still loses an old
      // selection. It is in the touched list too, so the redraw covers it.
      if (highlight != 2) g->deselect();
      // One wire per direction is kept, since two parallel wires have no crossing. With two
      // verticals and one horizontal under the point, the first vertical and the horizontal form
      // the junction.
      bool& taken = isVertical(*g) ? vertical : horizontal;
      if (taken) continue;
      taken = true;
      applyHighlight(
          highlight, [&] { g->select(); }, [&] { g->deselect(); });
      (first == nullptr ? first : second) = g.get();
    }
    if (first != nullptr && redraw != 0) {
      parts_.layout.redrawGlobalWires(touched);
    }
    if (first != nullptr) {
      // A fresh record drops the circuit and port number that the port search may have left
      // behind.
      node = PickedNode{};
      node.kind = NodeGlobalWire;
      node.wireA = first;
      node.wireFlagA = first->isFlagged();
      // A point on a wire moves onto its line, across the wire only.
      const DevicePoint p1 = first->getDeviceStart();
      // With a vertical wire starting at device x 40 and the pointer at (42, 100), the node lands
      // on (40, 100).
      node.devicePoint = isVertical(*first) ? DevicePoint{p1.x, y} : DevicePoint{x, p1.y};
      node.worldPoint = parts_.env.canvas()->deviceToWorld(node.devicePoint.x, node.devicePoint.y);
      if (second != nullptr) {
        node.wireB = second;
        node.wireFlagB = second->isFlagged();
        node.junction = 1;
        // At a junction the world point is worked out first and the device point follows from it,
        // the reverse of the single-wire case.
        node.worldPoint = first->crossingPoint(*second);
        node.devicePoint = parts_.env.canvas()->worldToDevice(node.worldPoint.x, node.worldPoint.y);
      }
      found = true;
    }
  }

  // The twins' I/O cells reach over the border cells of the core; a module drawn over them keeps
  // its contacts.
  const bool contactOnTop = parts_.env.variant().twinRules && found && node.kind == NodePort;
  for (auto& io : parts_.layout.ioCells()) {
    if (contactOnTop) break;
    for (int pin = generatorDrag ? 1 : 0; pin < 2; ++pin) {
      // The pin's exact point counts as a hit even where its rectangle does not contain it.
      if (!rectContains(io->getPinRect(pin), x, y) && io->getPinPoint(pin) != DevicePoint{x, y}) {
        continue;
      }
      applyHighlight(
          highlight, [&] { io->setPortFlag(pin); }, [&] { io->clearPortFlag(pin); });
      if (redraw != 0) parts_.layout.drawIOCellPins(*io, 2);
      node = contactNode(*io, pin, io->getPinPoint(pin));
      node.kind = NodeIOCell;
      node.ioCell = io.get();
      (pin == 0 ? node.pin0 : node.pin1) = 1;
      found = true;
    }
  }
  if (found) node.result = 1;

  // A probe or generator drag must not switch a cell's state as it passes over, so the element
  // test is left out for both.
  if (!parts_.modes.isDraggingProbe() && !generatorDrag && !contactOnTop) {
    if (IOCellBase* io = toggleIOCellElement(x, y, toggle, redraw)) {
      node = PickedNode{};
      node.kind = NodeIOCell;
      node.ioCell = io;
      node.element = 1;
      node.result = 3;
      node.devicePoint = {x, y};
      node.worldPoint = parts_.env.canvas()->deviceToWorld(x, y);
    }
  }
  return node;
}

PickedNode ChipPicking::pickNodeHighlight(int x, int y, int toggle, int redraw) {
  return pickNode(x, y, 1, toggle, redraw);
}

PickedNode ChipPicking::pickNodeUnhighlight(int x, int y, int toggle, int redraw) {
  return pickNode(x, y, 0, toggle, redraw);
}

// The 2 for highlight leaves flags and selections alone, the 2 for toggle switches no element, and
// the 0 draws nothing, so the lookup has no side effects on the design.
PickedNode ChipPicking::pickNodeQuery(int x, int y) { return pickNode(x, y, 2, 2, 0); }

// Returns the last cell with an element under the point even when toggle is not 1, which is how a
// query can report an element without switching it.
IOCellBase* ChipPicking::toggleIOCellElement(int x, int y, int toggle, int redraw) {
  if (parts_.env.canvas() == nullptr) return nullptr;
  IOCellBase* last = nullptr;
  for (auto& io : parts_.layout.ioCells()) {
    std::int32_t switched = 0;
    if (rectContains(io->getRectA(), x, y)) {
      last = io.get();
      if (toggle == 1) {
        io->toggleStateA();
        switched |= HistoryEntry::ElementA;
      }
    }
    if (rectContains(io->getRectB(), x, y)) {
      last = io.get();
      if (toggle == 1) {
        io->toggleStateB();
        switched |= HistoryEntry::ElementB;
      }
    }
    // Without a switch there is nothing to draw or undo, and the design must not be marked as
    // modified.
    if (switched == 0) continue;
    if (redraw != 0) parts_.layout.drawIOCellFull(*io);
    parts_.env.ui().setModified(true);
    HistoryEntry entry;
    entry.kind = HistoryEntry::Toggle;
    entry.x = x;
    entry.y = y;
    entry.toggleArg = toggle;
    entry.redrawArg = redraw;
    entry.ioCell = io.get();
    // If the point lies in both rectangles, both bits are set, and one history entry covers both
    // switches of the cell.
    entry.elements = switched;
    parts_.edits.record(entry);
  }
  return last;
}

// The port and wire branches draw as well as clear; the I/O cell branch changes flags alone, and
// redrawNode is the method that draws the cell.
void ChipPicking::unhighlightNode(const PickedNode& node) {
  if (parts_.env.canvas() == nullptr) return;
  if (node.kind == NodePort && node.circuit != nullptr) {
    node.circuit->clearPortFlag(node.port);
    parts_.design.layoutAndDrawCircuit(*node.circuit, 3);
  } else if (node.kind == NodeIOCell && node.ioCell != nullptr) {
    if (node.pin0 != 0) node.ioCell->clearPortFlag(0);
    if (node.pin1 != 0) node.ioCell->clearPortFlag(1);
  } else if (node.kind == NodeGlobalWire) {
    for (GWire* g : {node.wireA, node.wireB}) {
      if (g != nullptr) g->deselect();
    }
    parts_.layout.redrawGlobalWires(nodeWires(node));
  }
}

// Junctions and I/O cell nodes keep their world point, and a port uses the centre of its
// rectangle. A point on a single wire is put on the wire's line, then moved clear of crossing
// wires.
WorldPoint ChipPicking::filePoint(const PickedNode& node) const {
  CCanvas* canvas = parts_.env.canvas();
  // A junction is the crossing of its wires; a pin's end is stored as the pin's offset.
  if (canvas == nullptr || node.junction != 0 || node.kind == NodeIOCell) return node.worldPoint;
  // The object needs a name: it lives until the method returns, so the conversions below all run
  // during its lifetime, while a temporary would end on this line.
  const CCanvas::FixedClientSize fixed(*canvas);
  if (node.kind == NodePort && node.circuit != nullptr) {
    const DevicePoint centre =
        rectCentre(node.circuit->portRect(node.port, parts_.env.factorX(), parts_.env.factorY()));
    return canvas->deviceToWorld(centre.x, centre.y);
  }
  if (node.kind != NodeGlobalWire || node.wireA == nullptr) return node.worldPoint;
  // On the wire's own line and within its ends, wherever the pointer's pixel put it.
  const GWire& wire = *node.wireA;
  const bool vertical = isVertical(wire);
  WorldPoint point = node.worldPoint;
  if (vertical) {
    // For a vertical wire at x 5 with ends at y 10 and y 2, a node at (5.3, 12) becomes (5, 10).
    // The ends may be stored in either order, and clamp needs the smaller bound first.
    point.x = wire.getValue1();
    point.y = std::clamp(point.y, std::min(wire.getValue2(), wire.getValue4()),
                         std::max(wire.getValue2(), wire.getValue4()));
  } else {
    point.y = wire.getValue2();
    point.x = std::clamp(point.x, std::min(wire.getValue1(), wire.getValue3()),
                         std::max(wire.getValue1(), wire.getValue3()));
  }
  DevicePoint device = canvas->worldToDevice(point.x, point.y);
  // Read back, the point is picked on the file's geometry, where the wires reach further: within
  // the reach of a wire across this one it would become their junction. It moves along this wire
  // out of that reach, to the side it lies on.
  for (const auto& other : parts_.layout.globalWires()) {
    if (isVertical(*other) == vertical) continue;
    const DeviceRect reach = other->currentHitRect();
    if (!rectContains(reach, device.x, device.y)) continue;
    if (vertical) {
      // With a reach from 100 to 110, y 103 gives 206 < 210 and moves to 99, while y 105 is not
      // below the middle and moves to 110. The bottom edge itself is treated as already outside.
      device.y = 2 * device.y < reach.top + reach.bottom ? reach.top - 1 : reach.bottom;
    } else {
      device.x = 2 * device.x < reach.left + reach.right ? reach.left - 1 : reach.right;
    }
  }
  return canvas->deviceToWorld(device.x, device.y);
}

// Draws nothing; the return value tells the caller whether any flag or selection was really
// cleared.
bool ChipPicking::clearHighlights() {
  bool any = false;
  auto clearPorts = [&any](PlacedObject& object, int count) {
    for (int port = 0; port < count; ++port) {
      if (object.getPortFlag(port) == 0) continue;
      object.clearPortFlag(port);
      any = true;
    }
  };
  for (Circuit* c : parts_.design.circuits()) clearPorts(*c, c->getPortCount());
  for (auto& io : parts_.layout.ioCells()) clearPorts(*io, 2);
  for (auto& g : parts_.layout.globalWires()) {
    if (g->isSelected() == 0) continue;
    g->deselect();
    any = true;
  }
  return any;
}

void ChipPicking::redrawNode(const PickedNode& node) {
  if (parts_.env.canvas() == nullptr) return;
  if (node.kind == NodePort && node.circuit != nullptr) {
    parts_.design.layoutAndDrawCircuit(*node.circuit, 3);
  } else if (node.kind == NodeIOCell && node.ioCell != nullptr) {
    parts_.layout.drawIOCellFull(*node.ioCell);
  } else if (node.kind == NodeGlobalWire) {
    parts_.layout.redrawGlobalWires(nodeWires(node));
  }
}

// Returns 1 for a probe, 3 for a generator, 2 for a circuit and 0 for nothing. Probes and
// generators are tested first, so they win over a circuit beneath them.
int ChipPicking::pickObjectAt(int x, int y, PickedObject* picked) {
  if (parts_.env.canvas() == nullptr || parts_.modes.isWiring()) return 0;
  if (ChipSimulation* simulation = parts_.simulation) {
    for (oProbe* probe : simulation->probes()) {
      if (probe->hitTest(x, y) == 0) continue;
      if (picked != nullptr) picked->probe = probe;
      return 1;
    }
    for (auto& generator : simulation->generators()) {
      if (generator->hitTest(x, y) == 0) continue;
      if (picked != nullptr) picked->generator = generator.get();
      return 3;
    }
  }
  for (Circuit* c : parts_.design.circuits()) {
    // A circuit with flag A set is passed over, and a pick sets that flag below, so the same
    // circuit is not picked twice while the flag stands. The circuit is handed over through
    // setTemporaryCircuit; picked is left untouched.
    if (c->hitTestSymbol(x, y) == 0 || c->getFlagA() != 0) continue;
    parts_.design.setTemporaryCircuit(c);
    parts_.design.layoutAndDrawCircuit(*c, 3);
    c->toggleSelect();
    c->draw(3);
    c->setFlagA();
    return 2;
  }
  return 0;
}

}  // namespace quor
