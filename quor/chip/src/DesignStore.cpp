/*
 * Owns the circuits and wires of a design in two lists of unique pointers. An adopted object comes
 * back as a reference, which stays good until free or clear destroys that object.
 */
#include "quor/chip/DesignStore.h"

#include <algorithm>

#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/Wire.h"

namespace quor {
namespace {

template <class T>
void freeFrom(std::vector<std::unique_ptr<T>>& objects, const T* object) {
  // Objects are matched by address and the given pointer is not dereferenced, so one that is not
  // in the list simply finds nothing.
  auto it = std::find_if(objects.begin(), objects.end(),
                         [object](const std::unique_ptr<T>& p) { return p.get() == object; });
  if (it != objects.end()) objects.erase(it);
}

template <class T>
bool holdsIn(const std::vector<std::unique_ptr<T>>& objects, const T* object) {
  return object != nullptr &&
         std::any_of(objects.begin(), objects.end(),
                     [object](const std::unique_ptr<T>& p) { return p.get() == object; });
}

}  // namespace

DesignStore::DesignStore() = default;

DesignStore::~DesignStore() { clear(); }

Circuit& DesignStore::adopt(std::unique_ptr<Circuit> circuit) {
  // Growth of the list moves the owning pointers, not the circuits, so references handed out
  // earlier stay valid.
  circuits_.push_back(std::move(circuit));
  return *circuits_.back();
}

Wire& DesignStore::adopt(std::unique_ptr<Wire> wire) {
  wires_.push_back(std::move(wire));
  return *wires_.back();
}

void DesignStore::free(const Circuit* circuit) { freeFrom(circuits_, circuit); }
void DesignStore::free(const Wire* wire) { freeFrom(wires_, wire); }
bool DesignStore::holds(const Circuit* circuit) const { return holdsIn(circuits_, circuit); }
bool DesignStore::holds(const Wire* wire) const { return holdsIn(wires_, wire); }

void DesignStore::clear() {
  // Wires go first, so that none is left while the circuits are destroyed.
  wires_.clear();
  circuits_.clear();
}

}  // namespace quor
