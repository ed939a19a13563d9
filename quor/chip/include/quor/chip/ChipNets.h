#pragma once
// The connection rules and the nets: whether two nodes may be joined by a wire (with the twins'
// rules where the ChipVariant says so), the links a joining adds to each node, and the nets the
// placed wires form.

#include <vector>

#include "quor/model/placed/PickedNode.h"

namespace quor {

struct ChipParts;
class Wire;

class ChipNets {
 public:
  explicit ChipNets(ChipParts& parts);

  // 0 refused, 1 allowed, 2 allowed and exactly one node is driven. With apply, an allowed
  // connection adds a link to each node. Shows the rule that decided.
  int checkConnection(PickedNode& a, PickedNode& b, int apply);
  int nodeLinkCount(const PickedNode& node) const;
  void nodeAddLink(const PickedNode& node);
  void nodeRemoveLink(const PickedNode& node);
  // The wires of the node's net, traced through the ends' net keys.
  std::vector<Wire*> findConnectedWires(const PickedNode& node) const;
  // The end record of the net's driver, or null.
  const PickedNode* findNetDriver(const PickedNode& node) const;
  void setNetMarked(const PickedNode& node, int on);
  Wire* findWireAt(int x, int y) const;
  bool wireExists(const PickedNode& a, const PickedNode& b) const;

 private:
  // The link words of a port end: set by an applied connection, cleared with its last link.
  void setPortLinkWords(const PickedNode& node, int routeCode);
  void refreshFixedInput(const PickedNode& node);
  void setTwinLinkWords(const PickedNode& node, int routeCode, int classCount);

  ChipParts& parts_;
};

}  // namespace quor
