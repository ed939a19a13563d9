#pragma once
// What lies under the pointer (device points): the node a wire or a probe would take, the I/O cell
// element a click switches, and the object a press picks up.

#include "quor/model/placed/PickedNode.h"

namespace quor {

struct ChipParts;
class IOCellBase;
class PlacedObject;
class oProbe;
class sProbe;

class ChipPicking {
 public:
  explicit ChipPicking(ChipParts& parts);

  // highlight 1 sets the flags of what is hit, 0 clears them, 2 leaves them; toggle 1 switches an
  // I/O cell element under the point. Nodes are picked only while wiring or dragging a probe or
  // a generator.
  PickedNode pickNode(int x, int y, int highlight, int toggle, int redraw);
  PickedNode pickNodeHighlight(int x, int y, int toggle, int redraw);
  PickedNode pickNodeUnhighlight(int x, int y, int toggle, int redraw);
  // Changes nothing.
  PickedNode pickNodeQuery(int x, int y);
  // The last I/O cell whose click area holds the point; toggle 1 switches its elements there (a
  // change of the design, recorded).
  IOCellBase* toggleIOCellElement(int x, int y, int toggle, int redraw);
  void unhighlightNode(const PickedNode& node);
  void redrawNode(const PickedNode& node);
  // Where a wire that ends on the node ends: where a pick on the design file's geometry (768 x
  // 537 at zoom 1) puts it, whatever the zoom and scroll the wire is drawn at, so that a design
  // read and written again gives the same file.
  WorldPoint filePoint(const PickedNode& node) const;
  // Takes every highlight off the ports, pins and Global Wires; whether there was any (the
  // caller draws the placed objects again).
  bool clearHighlights();

  // The probe or generator a pick found.
  struct PickedObject {
    oProbe* probe = nullptr;
    sProbe* generator = nullptr;
  };
  // 1 an oscilloscope probe, 3 a signal generator, 2 a placed IPmodule (now the held one), 0
  // nothing. Nothing is picked up while wiring.
  int pickObjectAt(int x, int y, PickedObject* picked = nullptr);

 private:
  // A node record of an IPmodule port or I/O cell pin at its device point.
  PickedNode contactNode(const PlacedObject& object, int port, DevicePoint point) const;

  ChipParts& parts_;
};

}  // namespace quor
