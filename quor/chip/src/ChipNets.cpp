// Whether two nodes may be joined by a wire, the links that joining adds, and the nets the wires
// form.

#include "quor/chip/ChipNets.h"

#include <algorithm>
#include <string>

#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipParts.h"
#include "quor/chip/chipShared.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/canvas/FramePort.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/IOCellBase.h"
#include "quor/model/placed/Wire.h"

namespace quor {
namespace {

constexpr const char* NoWay = "There is no way to directly connect these nodes";
constexpr const char* NoWayTwo = "There is no way to directly connect these two nodes";
constexpr const char* OnlyOneInput = "Sorry, only one connection is allowed to an input contact";
constexpr const char* TwoOfAKind = "Cannot connect two inputs or two outputs";
constexpr const char* ToJunction = "Cannot connect to/from a Global Wire junction";
constexpr const char* DirectlyToJunction = "Cannot connect directly to/from a Global Wire junction";

bool isVertical(const GWire& g) {
  // checkConnection compares this answer for two wires to learn whether they cross; codes other
  // than 2 and 3 count as horizontal.
  const int code = g.getModeCode();
  return code == 2 || code == 3;
}

// The grid position of a port or pin: an IPmodule port at its module's origin plus its offset, an
// I/O cell at its origin (its pins hold the origin as their offsets).
struct GridPos {
  int column;
  int row;
};

// Meant for ports and I/O cells. Another kind would fall through to ioCell, which must not be null
// here.
GridPos gridPos(const PickedNode& node) {
  if (node.kind == NodePort)
    return {node.circuit->getPortX(node.port), node.circuit->getPortY(node.port)};
  return {node.ioCell->getOriginX(), node.ioCell->getOriginY()};
}

// The object and number by which a node joins a net. A junction counts by its first Global Wire
// only, so nets do not join through junctions.
struct NetKey {
  const void* object = nullptr;
  int number = 0;
  bool operator==(const NetKey&) const = default;
};

NetKey netKey(const PickedNode& node) {
  const void* object = nullptr;
  if (node.kind == NodeGlobalWire) object = node.wireA;
  if (node.kind == NodePort) object = node.circuit;
  if (node.kind == NodeIOCell) object = node.ioCell;
  // The direction is folded into the number so that an input and an output with the same port
  // number stay apart: port 7 gives 7 for direction 0 and 207 for direction 1. This holds while
  // port numbers stay below 200.
  return {object, node.port + 200 * node.direction};
}

// Stricter than netKey, since it compares both wires and the pin choice. The picked point and the
// pick result are ignored, so two clicks on the same object match.
bool sameNode(const PickedNode& a, const PickedNode& b) {
  return a.kind == b.kind && a.circuit == b.circuit && a.ioCell == b.ioCell && a.port == b.port &&
         a.pin0 == b.pin0 && a.pin1 == b.pin1 && a.wireA == b.wireA && a.wireB == b.wireB;
}

}  // namespace

ChipNets::ChipNets(ChipParts& parts) : parts_(parts) {}

int ChipNets::nodeLinkCount(const PickedNode& node) const {
  switch (node.kind) {
    case NodeGlobalWire:
      // A junction is counted by its first wire, although adding and removing links touches both.
      return node.wireA != nullptr ? node.wireA->getLinkCount(0) : 0;
    case NodePort:
      return node.circuit != nullptr ? node.circuit->getLinkCount(node.port) : 0;
    case NodeIOCell:
      if (node.ioCell == nullptr) return 0;
      // An I/O node may cover one or both pins, and the counts of the chosen pins are added
      // together.
      return (node.pin0 != 0 ? node.ioCell->getLinkCount(0) : 0) +
             (node.pin1 != 0 ? node.ioCell->getLinkCount(1) : 0);
    default:
      return 0;
  }
}

void ChipNets::nodeAddLink(const PickedNode& node) {
  switch (node.kind) {
    case NodeGlobalWire:
      // Both wires of a junction get a link. nodeRemoveLink walks the same pair, and the two must
      // stay matched or the counts drift.
      for (GWire* g : {node.wireA, node.wireB}) {
        if (g != nullptr) g->addLink(0);
      }
      break;
    case NodePort:
      if (node.circuit != nullptr) node.circuit->addLink(node.port);
      break;
    case NodeIOCell:
      if (node.ioCell == nullptr) break;
      if (node.pin0 != 0) node.ioCell->addLink(0);
      if (node.pin1 != 0) node.ioCell->addLink(1);
      break;
    default:
      break;
  }
}

void ChipNets::nodeRemoveLink(const PickedNode& node) {
  switch (node.kind) {
    case NodeGlobalWire:
      for (GWire* g : {node.wireA, node.wireB}) {
        if (g != nullptr) g->removeLink(0);
      }
      break;
    case NodePort: {
      Circuit* c = node.circuit;
      if (c == nullptr) break;
      // Read before removeLink so that it can be written back below, whatever removeLink does to
      // the record.
      const int route = c->getPortRecord(node.port).linkIndex;
      c->removeLink(node.port);
      // The last link takes the port's link words with it, which returns the port to its
      // unconnected state.
      if (c->getLinkCount(node.port) == 0) {
        c->clearPortLink(node.port);
        c->setPortLink2(node.port, 0);
        if (parts_.env.variant().twinRules) {
          // The twins' route code goes with the last link.
          PortRecord record = c->getPortRecord(node.port);
          record.linkIndex = -1;
          c->setPortRecord(node.port, record);
        }
      } else {
        // A port with links left keeps its route code.
        PortRecord record = c->getPortRecord(node.port);
        record.linkIndex = route;
        c->setPortRecord(node.port, record);
      }
      break;
    }
    case NodeIOCell:
      if (node.ioCell == nullptr) break;
      if (node.pin0 != 0) node.ioCell->removeLink(0);
      if (node.pin1 != 0) node.ioCell->removeLink(1);
      break;
    default:
      break;
  }
}

void ChipNets::setPortLinkWords(const PickedNode& node, int routeCode) {
  if (node.kind != NodePort || node.circuit == nullptr) return;
  Circuit& c = *node.circuit;
  const PortRecord& port = c.getPortRecord(node.port);
  // The first word gets the fixed input of the port's cell and the second is reset, so setting the
  // words again does not pile up old values.
  c.setPortLink(node.port, cellFixedInput(c, node.port));
  c.setPortLink2(node.port, 0);
  // Route codes belong to inputs; for an output the code passed in is ignored.
  if (port.direction != 0) {
    PortRecord record = c.getPortRecord(node.port);
    record.linkIndex = routeCode;
    c.setPortRecord(node.port, record);
  }
}

// The fixed input of a port's cell (its loadRamArrays value) fills both link words before any
// rule is tested.
void ChipNets::refreshFixedInput(const PickedNode& node) {
  if (node.kind != NodePort || node.circuit == nullptr) return;
  Circuit& c = *node.circuit;
  const int fixed = cellFixedInput(c, node.port);
  // Zero means that the cell has no fixed input, and the words already stored are kept.
  if (fixed == 0) return;
  c.setPortLink(node.port, fixed);
  c.setPortLink2(node.port, fixed);
}

// An applied join of the input A: its route code is the join's, and an input that fills a second
// slot of its class without a fixed input switches to the path mode.
void ChipNets::setTwinLinkWords(const PickedNode& node, int routeCode, int classCount) {
  if (node.kind != NodePort || node.circuit == nullptr) return;
  Circuit& c = *node.circuit;
  PortRecord record = c.getPortRecord(node.port);
  record.linkIndex = routeCode;
  c.setPortRecord(node.port, record);
  if (classCount == 2 && cellFixedInput(c, node.port) == 0) c.setPortLink2(node.port, 1);
}

// Returns 0 for a refused join, 1 for an allowed one and 2 for an allowed one where exactly one
// side is driven. With apply at 0 no links are added, so the same rules serve for a test during a
// gesture and for the final join. The verdict also goes to the status text.
int ChipNets::checkConnection(PickedNode& nodeA, PickedNode& nodeB, int apply) {
  setStatusText("");
  int result = 1;
  const char* message = nullptr;
  auto refuse = [&](const char* text) {
    result = 0;
    message = text;
  };
  bool linked = false;
  auto link = [&](int routeA, int routeB, PickedNode& a, PickedNode& b) {
    if (apply == 0) return;
    nodeAddLink(a);
    nodeAddLink(b);
    setPortLinkWords(a, routeA);
    setPortLinkWords(b, routeB);
    // Remembered because the driver test at the end can still refuse the join, and must then take
    // these links back.
    linked = true;
  };

  PickedNode* a = &nodeA;
  PickedNode* b = &nodeB;
  if (nodeA.result != 1 || nodeB.result != 1) {
    refuse("Cannot connect here");
  } else {
    // Swapping the pointers puts a global wire first and an I/O cell last, which halves the number
    // of cases below. nodeA and nodeB themselves keep their order for the caller.
    if ((a->kind != NodeGlobalWire && b->kind == NodeGlobalWire) ||
        (a->kind == NodeIOCell && b->kind != NodeIOCell)) {
      std::swap(a, b);
    }
    if (a->kind == NodeGlobalWire && b->kind == NodeGlobalWire) {
      if (a->junction != 0) {
        // Both picks name the same junction, so the join ties its two wires together where they
        // cross.
        if (b->junction != 0 && a->wireA == b->wireA && a->wireB == b->wireB) {
          if (apply != 0) b->worldPoint = a->worldPoint = a->wireA->crossingPoint(*a->wireB);
          link(-1, -1, *a, *b);
        } else if (b->junction != 0) {
          refuse("Cannot connect two Global Wire junctions");
        } else {
          refuse(ToJunction);
        }
      } else if (b->junction != 0) {
        refuse(ToJunction);
      } else if (a->wireA != b->wireA && isVertical(*a->wireA) != isVertical(*b->wireA)) {
        // The click may be off the crossing, so both ends are moved to the exact point.
        if (apply != 0) b->worldPoint = a->worldPoint = a->wireA->crossingPoint(*b->wireA);
        link(-1, -1, *a, *b);
      } else {
        refuse("Cannot directly connect two horizontal or two vertical wires");
      }
    } else if (a->kind == NodeGlobalWire && b->kind == NodePort) {
      const GWire& g = *a->wireA;
      const GridPos p = gridPos(*b);
      // A wire holds a row or a column and has -1 for the other, so one match is enough to show
      // that it runs past the port.
      const bool inLine = g.getOriginX() == p.column || g.getOriginY() == p.row;
      const int code = g.getModeCode();
      if (a->junction != 0) {
        refuse(DirectlyToJunction);
      } else if (b->direction == 0) {
        // An output may go to a wire of either parity, unlike an input.
        if (inLine && code >= 0 && code <= 3) {
          link(-1, -1, *a, *b);
        } else {
          refuse(NoWay);
        }
      } else {
        // Inputs reach half of the wires, chosen like the squares of a chessboard. A port at (2,
        // 3) has the odd sum 5 and takes codes 1 and 3; one at (2, 2) takes codes 0 and 2.
        const bool even = (p.column + p.row) % 2 == 0;
        const bool rightCode = even ? (code == 0 || code == 2) : (code == 1 || code == 3);
        if (inLine && rightCode) {
          if (nodeLinkCount(*b) == 0) {
            link(-1, -1, *a, *b);
          } else {
            refuse(OnlyOneInput);
          }
        } else {
          refuse(NoWay);
        }
      }
    } else if (a->kind == NodeGlobalWire && b->kind == NodeIOCell) {
      const GWire& g = *a->wireA;
      const GridPos p = gridPos(*b);
      const int code = g.getModeCode();
      // Side cells reach the row wires of their own row, and bottom cells the upright wires of
      // their own column. With 5 columns and 4 rows, these are columns 0 and 6 and row 5.
      const bool sideRow = (p.column == 0 || p.column == parts_.env.variant().columns + 1) &&
                           g.getOriginY() == p.row && (code == 0 || code == 1);
      const bool bottom = p.row == parts_.env.variant().rows + 1 && g.getOriginX() == p.column &&
                          (code == 2 || code == 3);
      if (a->junction != 0) {
        // Tested before the geometry, so an occupied input reports that reason even where the wire
        // could not reach it.
        refuse(DirectlyToJunction);
      } else if (b->direction != 0 && nodeLinkCount(*b) > 0) {
        refuse(OnlyOneInput);
      } else if (sideRow || bottom) {
        link(-1, -1, *a, *b);
      } else {
        refuse(NoWay);
      }
    } else if (a->kind == NodeIOCell && b->kind == NodeIOCell) {
      refuse(parts_.env.variant().twinRules ? "Cannot connect two IO Cell connectors" : TwoOfAKind);
    } else {
      // A port and a port, or a port and a pin: the input is A.
      const bool pins = b->kind == NodeIOCell;
      // Swapping makes the input A when the directions differ. Two inputs or two outputs pass
      // through here and are refused below.
      if (pins ? b->direction != 0 : (b->direction != 0)) std::swap(a, b);
      if (!pins && a->circuit == b->circuit && a->port == b->port) {
        refuse("Cannot connect a circuit contact to itself");
      } else if ((a->direction != 0) == (b->direction != 0)) {
        refuse(TwoOfAKind);
      } else {
        const GridPos p1 = gridPos(*a);
        const GridPos p2 = gridPos(*b);
        const int dc = std::abs(p2.column - p1.column);
        const int dr = std::abs(p2.row - p1.row);
        // True when the input lies to the right of the output, which is what a link across two
        // columns needs.
        const bool forward = (a->direction != 0 && p2.column < p1.column) ||
                             (b->direction != 0 && p1.column < p2.column);
        // Direct neighbours fit, diagonals included. An output at (2, 3) also reaches an input at
        // (4, 3), while an output at (4, 3) does not reach an input at (2, 3).
        const bool fits = (dc <= 1 && dr <= 1) || (p1.row == p2.row && dc == 2 && forward);
        const int code = relativeCellCode(p1.column, p1.row, p2.column, p2.row);
        // Must come before the counts, because the twins' class count starts from the fixed input.
        // It runs for a plain test as well.
        if (parts_.env.variant().twinRules) refreshFixedInput(*a);
        const int n = nodeLinkCount(*a);
        const int k = portConnectionClassCount(
            *a, code, parts_.env.variant().twinRules ? ClassStart::FixedInput : ClassStart::Linked);
        // Three limits apply together: fewer than three in the input's connection class, no link
        // on the input yet, and cells close enough.
        if (k < 3 && n < 1 && fits) {
          if (parts_.env.variant().twinRules) {
            if (apply != 0) {
              nodeAddLink(*a);
              nodeAddLink(*b);
              setTwinLinkWords(*a, code, k);
              linked = true;
            }
          } else {
            link(a->direction != 0 ? code : -1, b->direction != 0 ? code : -1, *a, *b);
          }
        } else if (fits && (pins ? k < 3 : true)) {
          refuse(OnlyOneInput);
        } else {
          refuse(pins ? NoWayTwo : NoWay);
        }
      }
    }
  }
  if (nodeA.result == 3 || nodeB.result == 3) refuse("Cannot connect here");

  // Direct joins of ports and pins already pair one output with one input. A global wire has no
  // direction, so its driver has to be searched for.
  if (result != 0 && (nodeA.kind == NodeGlobalWire || nodeB.kind == NodeGlobalWire)) {
    auto driven = [this](const PickedNode& node) {
      if (node.kind == NodePort) {
        // An input counts as driven when its mark is set, since its net then already carries an
        // output.
        return node.direction == 0 || node.circuit->getPortMark(node.port) != 0;
      }
      if (node.kind == NodeIOCell) {
        return node.direction == 0 || (node.pin0 != 0 && node.ioCell->getPortMark(0) != 0) ||
               (node.pin1 != 0 && node.ioCell->getPortMark(1) != 0);
      }
      for (const GWire* g : {node.wireA, node.wireB}) {
        if (g == nullptr) continue;
        if (g->isReferenceLevelWire() || g->isFlagged() != 0) return true;
        for (const Wire* w : parts_.design.wires()) {
          // A wire is also driven when a placed wire touches it with a marked end. The second wire
          // of a junction counts too.
          for (const PickedNode* end : {&w->getEndA(), &w->getEndB()}) {
            if (end->portMark != 0 && (end->wireA == g || end->wireB == g)) return true;
          }
        }
      }
      return false;
    };
    const bool drivenA = driven(nodeA);
    const bool drivenB = driven(nodeB);
    // Two drivers on one net would oppose each other, so a join that passed the geometry is
    // refused here.
    if (drivenA && drivenB) {
      refuse("Output node to Output node connection not allowed...");
      if (linked) {
        nodeRemoveLink(nodeA);
        nodeRemoveLink(nodeB);
      }
    } else if (drivenA != drivenB) {
      result = 2;
    }
  }

  setStatusText(result != 0 ? "Connection allowed" : message);
  return result;
}

// Collects the wires reachable from a node by spreading from key to key. With wires P-G and G-Q,
// starting at P gives the keys P, G, Q and a net of both wires. A node that no wire touches gives
// an empty net.
std::vector<Wire*> ChipNets::findConnectedWires(const PickedNode& node) const {
  const NetKey seed = netKey(node);
  std::vector<Wire*> net;
  std::vector<NetKey> keys{seed};
  auto isKnown = [&keys](const NetKey& k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
  };
  const bool any = std::any_of(
      parts_.design.wires().begin(), parts_.design.wires().end(),
      [&](const Wire* w) { return netKey(w->getEndA()) == seed || netKey(w->getEndB()) == seed; });
  if (!any) return net;
  // The list grows while it is walked, so the loop uses an index and copies the key; push_back
  // could invalidate an iterator or a reference.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const NetKey key = keys[i];
    for (Wire* w : parts_.design.wires()) {
      const NetKey ka = netKey(w->getEndA());
      const NetKey kb = netKey(w->getEndB());
      if (ka == key && !isKnown(kb)) {
        keys.push_back(kb);
      } else if (kb == key && !isKnown(ka)) {
        keys.push_back(ka);
      } else if (!(ka == key || kb == key)) {
        continue;
      }
      // A wire is met once from each of its ends, and in a loop both ends may already be known, so
      // it is added just the first time.
      if (std::find(net.begin(), net.end(), w) == net.end()) net.push_back(w);
    }
  }
  return net;
}

// Returns the first output or reference level wire found on the net. A node without wires gives
// null, even if it is an output itself. The pointer refers to an end stored in a wire and must not
// be kept after that wire is deleted.
const PickedNode* ChipNets::findNetDriver(const PickedNode& node) const {
  for (const Wire* w : findConnectedWires(node)) {
    for (const PickedNode* end : {&w->getEndA(), &w->getEndB()}) {
      if ((end->kind == NodePort || end->kind == NodeIOCell) && end->direction == 0) return end;
      if (end->kind != NodeGlobalWire) continue;
      for (const GWire* g : {end->wireA, end->wireB}) {
        if (g != nullptr && g->isReferenceLevelWire()) return end;
      }
    }
  }
  return nullptr;
}

void ChipNets::setNetMarked(const PickedNode& node, int on) {
  const std::vector<Wire*> net = findConnectedWires(node);
  // A node left without wires has no net to carry a mark, so its own marks are cleared even when
  // on is set. This tidies up after its last wire has gone.
  if (net.empty()) {
    for (GWire* g : {node.wireA, node.wireB}) {
      if (g != nullptr) g->clearFlag();
    }
    if (node.kind == NodePort && node.circuit != nullptr) node.circuit->clearPortMark(node.port);
    if (node.kind == NodeIOCell && node.ioCell != nullptr) {
      if (node.pin0 != 0) node.ioCell->clearPortMark(0);
      if (node.pin1 != 0) node.ioCell->clearPortMark(1);
    }
    return;
  }
  for (Wire* w : net) {
    if (on != 0) {
      w->markEnds();
    } else {
      w->unmarkEnds();
    }
  }
}

Wire* ChipNets::findWireAt(int x, int y) const {
  if (parts_.env.canvas() == nullptr) return nullptr;
  for (Wire* w : parts_.design.wires()) {
    // Where wires overlap, the one earlier in the design's list is returned.
    if (w->hitTest(x, y) != 0) return w;
  }
  return nullptr;
}

bool ChipNets::wireExists(const PickedNode& a, const PickedNode& b) const {
  return std::any_of(parts_.design.wires().begin(), parts_.design.wires().end(),
                     [&](const Wire* w) {
                       // The ends are compared both ways round, so a wire drawn from B to A counts
                       // as the same connection as one from A to B.
                       return (sameNode(w->getEndA(), a) && sameNode(w->getEndB(), b)) ||
                              (sameNode(w->getEndA(), b) && sameNode(w->getEndB(), a));
                     });
}

}  // namespace quor
