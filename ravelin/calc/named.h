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
}  // namespace detail

template <class Interface>
class Named : public Interface {
 public:
  const char* getName() override { return name_.c_str(); }

  int setName(const char* name) override {
    name_ = name != nullptr ? name : "";
    return static_cast<int>(name_.size()) + 1;
  }

  void addRef() override { ++count_; }

  int release() override {
    int remaining = --count_;
    if (remaining == 0) delete this;
    return remaining;
  }

  const std::string& name() const { return name_; }

  Named(const Named&) = delete;
  Named& operator=(const Named&) = delete;

 protected:
  explicit Named(std::string name) : name_(std::move(name)) { detail::objectCreated(); }
  ~Named() override { detail::objectDestroyed(); }

 private:
  std::string name_;
  int count_ = 1;
};

}  // namespace ravelin::calc
