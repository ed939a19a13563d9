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
}  // namespace detail

// How many times an object already made was renamed, on any thread.
unsigned long nameChanges();

template <class Interface>
class Named : public Interface {
 public:
  const char* getName() override { return name_.c_str(); }

  int setName(const char* name) override {
    name_ = name != nullptr ? name : "";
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
  explicit Named(std::string name) : name_(std::move(name)) { detail::objectCreated(); }
  // Names an object still being made, which no index can hold yet.
  void nameWhileMade(std::string name) { name_ = std::move(name); }
  ~Named() override { detail::objectDestroyed(); }

 private:
  std::string name_;
  int count_ = 1;
};

}  // namespace ravelin::calc
