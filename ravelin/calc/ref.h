#pragma once
// An owning handle for one reference of a counted calculator object: it adopts the reference it
// is given and releases it when it goes, so that every early return and every exception gives
// the reference back. detach() hands the reference on to a caller or a new owner.

#include <cstddef>
#include <utility>

namespace ravelin::calc {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U>
  Ref(Ref<U>&& other) noexcept : object_(other.detach()) {}
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) reset(other.detach());
    return *this;
  }
  ~Ref() { reset(); }

  // Takes over the caller's reference.
  static Ref adopt(T* object) {
    Ref ref;
    ref.object_ = object;
    return ref;
  }
  // Adds a reference of its own.
  static Ref share(T* object) {
    if (object != nullptr) object->addRef();
    return adopt(object);
  }
  Ref share() const { return share(object_); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  T* detach() { return std::exchange(object_, nullptr); }
  void reset(T* object = nullptr) {
    T* old = std::exchange(object_, object);
    if (old != nullptr) old->release();
  }

 private:
  T* object_ = nullptr;
};

template <class T, class... Args>
Ref<T> make(Args&&... args) {
  return Ref<T>::adopt(new T(std::forward<Args>(args)...));
}

}  // namespace ravelin::calc
