#pragma once
// A doubly linked list of counted objects with a cursor: the calculator's definitions, and lists
// of nodes or of named objects elsewhere. Each element holds one reference; every object handed
// out carries one more, for the caller to release.

#include <iterator>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "calc/named.h"
#include "calc/ref.h"
#include "ravelin/calculatorInterface.h"

namespace ravelin::calc {

template <class T>
class BasicNodeList {
 public:
  BasicNodeList() = default;
  BasicNodeList(const BasicNodeList&) = delete;
  BasicNodeList& operator=(const BasicNodeList&) = delete;
  ~BasicNodeList() { clear(); }

  T* first() {
    cursor_ = elements_.empty() ? std::nullopt : std::optional(elements_.begin());
    return current();
  }

  T* last() {
    cursor_ = elements_.empty() ? std::nullopt : std::optional(std::prev(elements_.end()));
    return current();
  }

  T* next() {
    if (!cursor_) return nullptr;
    auto following = std::next(*cursor_);
    cursor_ = following == elements_.end() ? std::nullopt : std::optional(following);
    return current();
  }

  T* previous() {
    if (!cursor_) return nullptr;
    cursor_ = previousOf(*cursor_);
    return current();
  }

  T* current() { return cursor_ ? Ref<T>::share((*cursor_)->get()).detach() : nullptr; }

  // The list adopts the caller's reference; the cursor stays where it is.
  void insertFirst(T* object) {
    elements_.emplace_front(Ref<T>::adopt(object));
    ++version_;
  }
  void append(T* object) {
    elements_.emplace_back(Ref<T>::adopt(object));
    ++version_;
  }

  void replaceCurrent(T* object) {
    Ref<T> replacement = Ref<T>::adopt(object);
    if (cursor_) **cursor_ = std::move(replacement);
    ++version_;
  }

  // Removes the first element holding exactly `object`. The cursor moves back only when it stood
  // on that element; on any other element it stays, so that a walk in progress goes on.
  int remove(const T* object) {
    if (object == nullptr) return 0;
    for (auto it = elements_.begin(); it != elements_.end(); ++it) {
      if (it->get() != object) continue;
      std::optional<Iterator> cursor = cursor_;
      if (cursor && *cursor == it) cursor = previousOf(it);
      destroy(it);
      cursor_ = cursor;
      return 1;
    }
    return 0;
  }

  int removeCurrent() {
    if (!cursor_) return 0;
    destroy(*cursor_);
    return 1;
  }

  void clear() {
    while (!elements_.empty()) destroy(elements_.begin());
  }

  int count() const { return static_cast<int>(elements_.size()); }
  // Changes with every element added, replaced or removed.
  unsigned long version() const { return version_; }

  // Walks the elements without touching the cursor, for lookups made while a caller may be in
  // the middle of a first/next walk.
  template <class Predicate>
  T* findIf(Predicate predicate) const {
    for (const Ref<T>& element : elements_) {
      if (predicate(element.get())) return element.get();
    }
    return nullptr;
  }

 private:
  using Iterator = typename std::list<Ref<T>>::iterator;

  std::optional<Iterator> previousOf(Iterator it) {
    return it == elements_.begin() ? std::nullopt : std::optional(std::prev(it));
  }

  // The object is released before the element is unlinked; the cursor falls back to the element
  // before, so that a following next() continues behind the removed one.
  void destroy(Iterator it) {
    std::optional<Iterator> before = previousOf(it);
    ++version_;
    it->reset();
    elements_.erase(it);
    cursor_ = before;
  }

  std::list<Ref<T>> elements_;
  unsigned long version_ = 0;
  std::optional<Iterator> cursor_;
};

using NodeList = BasicNodeList<I_ExpressionNode>;
using NamedObjectList = BasicNodeList<NamedObject>;

// The calculator's definitions: a node list that is itself a counted, named object.
class DefinitionList final : public Named<NamedObject>, public NodeList {
 public:
  DefinitionList() : Named("") {}

  // The first definition named `name`, letter case ignored; no reference is added.
  I_ExpressionNode* find(const char* name) const;
  // Appends and keeps the index of names current.
  void append(I_ExpressionNode* definition);

 private:
  // Definitions by lower-case name, so that a text with many names does not scan the whole list
  // for each. Rebuilt when the list changed other than by append, or anything was renamed.
  bool indexCurrent() const;
  void rebuildIndex() const;
  void indexOne(I_ExpressionNode* definition) const;

  mutable std::unordered_map<std::string, I_ExpressionNode*> index_;
  mutable unsigned long indexedVersion_ = ~0ul;
  mutable unsigned long indexedNames_ = ~0ul;
};

}  // namespace ravelin::calc
