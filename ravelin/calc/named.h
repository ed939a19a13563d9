#pragma once
// The name and reference count behind every calculator object (calculator, definition list,
// expression nodes), mixed into whichever interface the object implements so that each object
// has exactly one of each.

#include <string>

namespace ravelin::calc {

// Objects alive right now; a leak or a double release shows up here.
long liveObjects();

namespace detail {
void objectCreated();
void objectDestroyed();
// Runs `destroy(object)` now, or, while another object is being destroyed on this thread, right
// after it: releasing the children of a long chain of definitions then takes a loop instead of
// one nested call per level.
void destroyInTurn(void* object, void (*destroy)(void*));
// Counts renamings of objects already made, so that an index of names knows when it is stale.
void nameChanged();
// Keep the census of names that look like identifiers (others are never looked up by a
// statement), letter case ignored.
void nameTaken(const std::string& name);
void nameGiven(const std::string& name);
}  // namespace detail

// How many times an object already made was renamed, on any thread.
unsigned long nameChanges();

// Whether any live object bears this name, letter case ignored. False means that no formula can
// hold a node of that name, so a statement defining it need not search its formula.
bool nameInUse(const std::string& name);

template <class Interface>
class Named : public Interface {
 public:
  const char* getName() override { return name_.c_str(); }

  int setName(const char* name) override {
    detail::nameGiven(name_);
    name_ = name != nullptr ? name : "";
    detail::nameTaken(name_);
    detail::nameChanged();
    return static_cast<int>(name_.size()) + 1;
  }

  void addRef() override { ++count_; }

  int release() override {
    int remaining = --count_;
    if (remaining == 0) {
      detail::destroyInTurn(this, [](void* object) { delete static_cast<Named*>(object); });
    }
    return remaining;
  }

  const std::string& name() const { return name_; }

  Named(const Named&) = delete;
  Named& operator=(const Named&) = delete;

 protected:
  explicit Named(std::string name) : name_(std::move(name)) {
    detail::objectCreated();
    detail::nameTaken(name_);
  }
  // Names an object still being made, which no index can hold yet.
  void nameWhileMade(std::string name) {
    detail::nameGiven(name_);
    name_ = std::move(name);
    detail::nameTaken(name_);
  }
  ~Named() override {
    detail::nameGiven(name_);
    detail::objectDestroyed();
  }

 private:
  std::string name_;
  int count_ = 1;
};

}  // namespace ravelin::calc
