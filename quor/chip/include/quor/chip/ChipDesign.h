#pragma once
// The design: the store that owns every IPmodule instance and wire, the lists of those placed,
// the module held on the pointer (being placed or moved), the instance counter, and whether a
// design file is being read. Placed modules and wires are drawn from here.

#include <string>
#include <vector>

#include "quor/chip/DesignStore.h"
#include "quor/model/dc/deviceGeometry.h"

namespace quor {

struct ChipParts;
class Circuit;
class Wire;

class ChipDesign {
 public:
  explicit ChipDesign(ChipParts& parts);
  ~ChipDesign();
  ChipDesign(const ChipDesign&) = delete;
  ChipDesign& operator=(const ChipDesign&) = delete;

  DesignStore& store() { return store_; }
  const DesignStore& store() const { return store_; }
  // The store owns modules and wires; the lists point.
  std::vector<Circuit*>& circuits() { return circuits_; }
  const std::vector<Circuit*>& circuits() const { return circuits_; }
  std::vector<Wire*>& wires() { return wires_; }
  const std::vector<Wire*>& wires() const { return wires_; }
  // The module being placed or moved. Its flag A marks it picked up, its flag B that its
  // exclusive-or drag image is on the screen.
  Circuit* temporaryCircuit() const { return temporary_; }
  void setTemporaryCircuit(Circuit* circuit) { temporary_ = circuit; }
  int instanceCounter() const { return instanceCounter_; }
  // The next instance number: a counter of 0 goes to 2, any other one up.
  int nextInstanceNumber();
  // True while a design file is being read.
  bool loading() const { return loading_ != 0; }
  void setLoading(bool on) { loading_ = on ? 1 : 0; }

  Circuit* findCircuitByOrigin(int column, int row) const;
  Circuit* findCircuitUsingCell(int column, int row) const;

  // Frees the object unless the design, the held module or the history still names it.
  void deleteCircuitIfUnreferenced(Circuit* circuit);
  void deleteWireIfUnreferenced(Wire* wire);

  // The information text of placed IPmodule n: its cell, library entry, clock and the desired and
  // realized values of its parameters, after a calculation; "" for no such module.
  std::string getCellInfoText(int n);

  // --- drawing ---
  void layoutAndDrawCircuit(Circuit& circuit, int mode);
  // Placed modules are laid out again, so that they follow zoom and resize; the one in hand is
  // left to its drag image. Within an area, only the modules drawn there before are drawn again.
  void relayoutCircuits(const DeviceRect* within = nullptr);
  void redrawWires();

 private:
  ChipParts& parts_;
  DesignStore store_;
  std::vector<Circuit*> circuits_;
  std::vector<Wire*> wires_;
  Circuit* temporary_ = nullptr;
  int instanceCounter_ = 1;
  int loading_ = 0;
};

}  // namespace quor
