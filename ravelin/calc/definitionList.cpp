/*
 * Finds definitions by lower-cased name through an index that is built on the first lookup needing
 * it. The index counts as current only while both the list version and the name-change counter
 * match the values saved with it.
 */
#include "asciiCase.h"
#include "calc/nodeList.h"

namespace ravelin::calc {
namespace {

std::string lowerCase(const char* name) {
  std::string lower(name);
  for (char& c : lower) c = asciiLower(c);
  return lower;
}

}  // namespace

bool DefinitionList::indexCurrent() const {
  return indexedVersion_ == version() && indexedNames_ == nameChanges();
}

void DefinitionList::indexOne(I_ExpressionNode* definition) const {
  const char* name = definition != nullptr ? definition->getName() : nullptr;
  // The first of several definitions of one name is the one found.
  if (name != nullptr) index_.try_emplace(lowerCase(name), definition);
}

void DefinitionList::rebuildIndex() const {
  index_.clear();
  // Returning false for each node keeps the search going, so the whole list is indexed in order.
  findIf([this](I_ExpressionNode* node) {
    indexOne(node);
    return false;
  });
  indexedVersion_ = version();
  indexedNames_ = nameChanges();
}

I_ExpressionNode* DefinitionList::find(const char* name) const {
  if (name == nullptr) return nullptr;
  if (!indexCurrent()) rebuildIndex();
  auto found = index_.find(lowerCase(name));
  return found != index_.end() ? found->second : nullptr;
}

void DefinitionList::append(I_ExpressionNode* definition) {
  // Must be read before the append, which moves the list version and would make a current index
  // look stale.
  const bool current = indexCurrent();
  NodeList::append(definition);
  if (!current) return;
  indexOne(definition);
  indexedVersion_ = version();
}

}  // namespace ravelin::calc
