// What lies under the pointer: nodes for wiring, I/O cell elements, objects to pick up, and the
// rubber band of a wire being drawn.

#include <vector>

#include "quor/chip/QXCA217.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/IOCell.h"
#include "quor/model/placed/PlacedObject.h"
#include "quor/model/placed/rectContains.h"
#include "quor/sim/oProbe.h"
#include "quor/sim/sProbe.h"

namespace quor {
namespace {

// Mode codes 2 and 3 count as vertical and every other code as horizontal. pickNode uses this
// split to pair crossing wires and to choose which coordinate of the pointer it keeps.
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

// Fills in what circuit ports and I/O pins have in common; kind, owner and result are left to
// pickNode. The world point is derived from the contact's own device point, so a wire that starts
// here ends on the contact and not where the pointer happened to be.
PickedNode QXCA217::contactNode(const PlacedObject& object, int port, DevicePoint point) const {
  PickedNode node;
  node.port = port;
  node.direction = object.getPortDirection(port);
  node.portMark = object.getPortMark(port);
  node.devicePoint = point;
  node.worldPoint = canvas_->deviceToWorld(point.x, point.y);
  return node;
}

// Later hits replace earlier ones: a global wire replaces a circuit port, an I/O pin replaces both
// unless contactOnTop holds, and an I/O element replaces whatever was found. On return, result is
// 1 for a contact or wire and 3 for an element; with no hit it keeps the value a new PickedNode
// has.
PickedNode QXCA217::pickNode(int x, int y, int highlight, int toggle, int redraw) {
  PickedNode node;
  if (canvas_ == nullptr) return node;
  // Outside wire mode and both drags this returns before any flag changes, so a caller that wants
  // highlights cleared must call while one of those modes is still on.
  if (wireMode_ == 0 && probeDrag_ == 0 && generatorDrag_ == 0) return node;
  bool found = false;

  // A dragged generator skips ports and global wires, so it can land on I/O cells alone.
  if (generatorDrag_ == 0) {
    for (Circuit* c : circuits_) {
      const int port = c->portAtPoint(x, y);
      if (port < 0) continue;
      applyHighlight(
          highlight, [&] { c->setPortFlag(port); }, [&] { c->clearPortFlag(port); });
      // The flag is set or cleared first so that this drawing shows it. The loop goes on after a
      // hit: if two circuits have a port here, both are flagged and the later one is returned.
      if (redraw != 0) c->drawPorts(2);
      node = contactNode(*c, port, c->getPortCentre(port));
      node.kind = NodePort;
      node.circuit = c;
      found = true;
    }

    GWire* first = nullptr;
    GWire* second = nullptr;
    bool vertical = false;
    bool horizontal = false;
    // Keeps at most one vertical and one horizontal wire, the first found of each. With hits H1,
    // V1, H2 in that order, first is H1, second is V1 and H2 is skipped, so a second wire is sure
    // to run across the first.
    for (auto& g : globalWires_) {
      if (!rectContains(g->getHitRect(), x, y)) continue;
      // Comes before the check for a wire already taken, so a further parallel wire under the
      // pointer loses its selection too. A query (2) leaves it alone.
      if (highlight != 2) g->deselect();
      bool& taken = isVertical(*g) ? vertical : horizontal;
      if (taken) continue;
      taken = true;
      applyHighlight(
          highlight, [&] { g->select(); }, [&] { g->deselect(); });
      if (redraw != 0) g->draw();
      (first == nullptr ? first : second) = g.get();
    }
    if (first != nullptr) {
      node = PickedNode{};
      node.kind = NodeGlobalWire;
      node.wireA = first;
      node.wireFlagA = first->isFlagged();
      // A point on a wire moves onto its line, across the wire only.
      const DevicePoint p1 = first->getDeviceStart();
      node.devicePoint = isVertical(*first) ? DevicePoint{p1.x, y} : DevicePoint{x, p1.y};
      node.worldPoint = canvas_->deviceToWorld(node.devicePoint.x, node.devicePoint.y);
      if (second != nullptr) {
        node.wireB = second;
        node.wireFlagB = second->isFlagged();
        node.junction = 1;
        // The crossing replaces the point taken from the first wire. The device point is then
        // derived from the world point, so that both name the same spot.
        node.worldPoint = first->crossingPoint(*second);
        node.devicePoint = canvas_->worldToDevice(node.worldPoint.x, node.worldPoint.y);
      }
      found = true;
    }
  }

  // The twins' I/O cells reach over the border cells of the core; a module drawn over them keeps
  // its contacts.
  const bool contactOnTop = variant_->twinRules && found && node.kind == NodePort;
  for (auto& io : ioCells_) {
    if (contactOnTop) break;
    // A generator starts at pin 1, so pin 0 cannot be picked while one is dragged.
    for (int pin = generatorDrag_ != 0 ? 1 : 0; pin < 2; ++pin) {
      // A pin is hit inside its rectangle or exactly at its point, so the point counts even where
      // the rectangle does not cover it.
      if (!rectContains(io->getPinRect(pin), x, y) && io->getPinPoint(pin) != DevicePoint{x, y}) {
        continue;
      }
      applyHighlight(
          highlight, [&] { io->setPortFlag(pin); }, [&] { io->clearPortFlag(pin); });
      if (redraw != 0) drawIOCellPins(*io, 2);
      // This builds a fresh node, so when both pins are hit the returned node describes pin 1 and
      // no longer carries the mark of pin 0.
      node = contactNode(*io, pin, io->getPinPoint(pin));
      node.kind = NodeIOCell;
      node.ioCell = io.get();
      (pin == 0 ? node.pin0 : node.pin1) = 1;
      found = true;
    }
  }
  if (found) node.result = 1;

  if (probeDrag_ == 0 && generatorDrag_ == 0 && !contactOnTop) {
    // Runs last because an element hit outranks a contact. Its result of 3 keeps LBDWireMode from
    // starting a wire there, and with toggle 1 the element has already been switched by this call.
    if (IOCellBase* io = toggleIOCellElement(x, y, toggle, redraw)) {
      node = PickedNode{};
      node.kind = NodeIOCell;
      node.ioCell = io;
      node.element = 1;
      node.result = 3;
      node.devicePoint = {x, y};
      node.worldPoint = canvas_->deviceToWorld(x, y);
    }
  }
  return node;
}

// The wire press passes toggle 1 and the release 0, so one click switches an element once and not
// twice.
PickedNode QXCA217::pickNodeHighlight(int x, int y, int toggle, int redraw) {
  return pickNode(x, y, 1, toggle, redraw);
}

PickedNode QXCA217::pickNodeUnhighlight(int x, int y, int toggle, int redraw) {
  return pickNode(x, y, 0, toggle, redraw);
}

// Highlight 2 and toggle 2 match none of the values that change something and redraw is 0, so this
// looks without altering the chip. The probe and generator drops depend on that.
PickedNode QXCA217::pickNodeQuery(int x, int y) { return pickNode(x, y, 2, 2, 0); }

// Returns the last cell with an element under the point, whatever toggle is, so callers can also
// use it as a plain hit test. Both elements of one cell share a single history entry, their bits
// joined in elements.
IOCellBase* QXCA217::toggleIOCellElement(int x, int y, int toggle, int redraw) {
  if (canvas_ == nullptr) return nullptr;
  IOCellBase* last = nullptr;
  for (auto& io : ioCells_) {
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
    // With a toggle other than 1 no bit is set, so the chip is not marked modified and no history
    // is recorded.
    if (switched == 0) continue;
    if (redraw != 0) drawIOCellFull(*io);
    ui_->setModified(true);
    HistoryEntry entry;
    entry.kind = HistoryEntry::Toggle;
    entry.x = x;
    entry.y = y;
    entry.toggleArg = toggle;
    entry.redrawArg = redraw;
    entry.ioCell = io.get();
    entry.elements = switched;
    recordHistory(entry);
  }
  return last;
}

// Works from the pointers kept in the node, not from coordinates, so it undoes the highlight even
// after the pointer has moved on.
void QXCA217::unhighlightNode(const PickedNode& node) {
  if (canvas_ == nullptr) return;
  if (node.kind == NodePort && node.circuit != nullptr) {
    node.circuit->clearPortFlag(node.port);
    layoutAndDrawCircuit(*node.circuit, 3);
  } else if (node.kind == NodeIOCell && node.ioCell != nullptr) {
    // The pins are cleared here but not drawn; LBUWireMode follows with redrawNode to show the
    // change.
    if (node.pin0 != 0) node.ioCell->clearPortFlag(0);
    if (node.pin1 != 0) node.ioCell->clearPortFlag(1);
  } else if (node.kind == NodeGlobalWire) {
    for (GWire* g : {node.wireA, node.wireB}) {
      if (g == nullptr) continue;
      g->deselect();
      g->draw();
    }
  }
}

void QXCA217::redrawNode(const PickedNode& node) {
  if (canvas_ == nullptr) return;
  if (node.kind == NodePort && node.circuit != nullptr) {
    layoutAndDrawCircuit(*node.circuit, 3);
  } else if (node.kind == NodeIOCell && node.ioCell != nullptr) {
    drawIOCellFull(*node.ioCell);
  } else if (node.kind == NodeGlobalWire) {
    for (GWire* g : {node.wireA, node.wireB}) {
      if (g != nullptr) g->draw();
    }
  }
}

// Returns 1 for a probe, 3 for a generator, 2 for a module and 0 for nothing, and leaves the hit
// in the matching member. Probes and generators are tried first, so one lying over a module is
// picked up instead of the module.
int QXCA217::pickObjectAt(int x, int y) {
  if (canvas_ == nullptr || wireMode_ != 0) return 0;
  for (oProbe* probe : probes_) {
    if (probe->hitTest(x, y) == 0) continue;
    draggedProbe_ = probe;
    return 1;
  }
  for (auto& generator : generators_) {
    if (generator->hitTest(x, y) == 0) continue;
    currentGenerator_ = generator.get();
    return 3;
  }
  for (Circuit* c : circuits_) {
    // A module with flag A set is passed over. The flag is set below on pickup, and endPlaceOrMove
    // clears it when a move is abandoned.
    if (c->hitTestSymbol(x, y) == 0 || c->getFlagA() != 0) continue;
    temporary_ = c;
    layoutAndDrawCircuit(*c, 3);
    c->toggleSelect();
    c->draw(3);
    c->setFlagA();
    return 2;
  }
  return 0;
}

int QXCA217::isOnReferenceWireLabel(int x, int y) const {
  for (const auto& g : globalWires_) {
    if (g->getShowLabel() != 0 && rectContains(g->getLabelRect().normalized(), x, y)) return 1;
  }
  return 0;
}

// Does nothing while a band is visible, so the old one must be erased before a new one is drawn.
// The ends are stored for eraseRubberBand, which ignores its own arguments.
void QXCA217::drawRubberBand(DevicePoint start, DevicePoint last) {
  if (canvas_ == nullptr || rubberBandVisible_ != 0) return;
  drawBandLine(start, last);
  bandStart_ = start;
  bandEnd_ = last;
  rubberBandVisible_ = 1;
}

void QXCA217::eraseRubberBand(DevicePoint, DevicePoint) {
  if (canvas_ == nullptr || rubberBandVisible_ == 0) return;
  // The exclusive-or line goes only by drawing the very line that is on the screen.
  drawBandLine(bandStart_, bandEnd_);
  rubberBandVisible_ = 0;
}

void QXCA217::drawBandLine(DevicePoint start, DevicePoint last) {
  CCanvas& c = *canvas_;
  // The previous drawing mode is put back at the end; otherwise whatever is drawn next on this
  // canvas would be combined by exclusive-or as well.
  const int rop = c.setROP(rop2::XorPen);
  c.setPenColor(255, 0, 0);
  const WorldPoint a = c.deviceToWorld(start.x, start.y);
  const WorldPoint b = c.deviceToWorld(last.x, last.y);
  c.moveTo(a.x, a.y);
  c.lineTo(b.x, b.y);
  c.setROP(rop);
}

}  // namespace quor
