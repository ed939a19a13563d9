#include "asciiCase.h"
#include "calc/nodeList.h"

namespace ravelin::calc {

I_ExpressionNode* DefinitionList::find(const char* name) const {
  if (name == nullptr) return nullptr;
  return findIf([name](I_ExpressionNode* node) {
    return node != nullptr && equalsIgnoreCase(node->getName(), name);
  });
}

}  // namespace ravelin::calc
