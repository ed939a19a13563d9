#pragma once
// The one owner of the IPmodule instances and wires of a design. The chip model's lists, its
// temporary IPmodule and the history entries only point into it, so that an object taken out of
// the design for undo stays alive, and every object is freed exactly once.

#include <memory>
#include <vector>

namespace quor {

class Circuit;
class Wire;

class DesignStore {
 public:
  DesignStore();
  ~DesignStore();
  DesignStore(const DesignStore&) = delete;
  DesignStore& operator=(const DesignStore&) = delete;

  Circuit& adopt(std::unique_ptr<Circuit> circuit);
  Wire& adopt(std::unique_ptr<Wire> wire);
  // Frees the object when the store holds it; nothing otherwise.
  void free(const Circuit* circuit);
  void free(const Wire* wire);
  bool holds(const Circuit* circuit) const;
  bool holds(const Wire* wire) const;

  int liveCircuits() const { return static_cast<int>(circuits_.size()); }
  int liveWires() const { return static_cast<int>(wires_.size()); }

  // Frees everything: wires first, since their end records point at IPmodules.
  void clear();

 private:
  std::vector<std::unique_ptr<Circuit>> circuits_;
  std::vector<std::unique_ptr<Wire>> wires_;
};

}  // namespace quor
