/*
 * Implements nodes whose expression can be replaced after other trees already refer to them, and
 * the 32-bit truncation built on them.
 */
#include "calc/definitionNode.h"

#include <cmath>
#include <cstdint>

#include "calc/leafNodes.h"

namespace ravelin::calc {

DefinitionNode::DefinitionNode(std::string name, NodeRef definition)
    : ExpressionNode(std::move(name)), definition_(orZero(std::move(definition))) {}

int DefinitionNode::setDefinition(I_ExpressionNode* definition) {
  NodeRef replacement = orZero(NodeRef::adopt(definition));
  // On refusal the old definition stays, and the adopted reference is released when replacement
  // goes out of scope.
  if (treeHolds(replacement.get(), this)) return 0;
  definition_ = std::move(replacement);
  definitionsChanged();
  return 1;
}

void DefinitionNode::appendChildren(std::vector<const Child*>& children) const {
  children.push_back(&definition_);
}

NodeRef DefinitionNode::derive(Derivation& derivation, int depth) {
  const char* variable = derivation.variable;
  if (variable == nullptr) return nullptr;
  // Differentiating by the definition's own name treats it as the variable, whatever it holds.
  if (sameName(getName(), variable)) return make<ConstantNode>(1.0, "1");
  return derivativeOf(definition_.get(), derivation, depth);
}

IntNode::IntNode(NodeRef operand) : DefinitionNode("", orZero(std::move(operand))) {
  nameWhileMade(definition()->getName());
}

double IntNode::truncate(double x) {
  constexpr double Limit = 9223372036854775808.0;  // 2^63
  if (!std::isfinite(x) || std::fabs(x) >= Limit) return 0.0;
  auto whole = static_cast<std::int64_t>(x);
  // Going through unsigned keeps the low 32 bits: 4294967297.5 truncates to 4294967297 and gives
  // 1.
  return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(whole)));
}

}  // namespace ravelin::calc
