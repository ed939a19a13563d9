/*
 * Gives constants and variables their names and their derivatives: 0 for a constant, 1 or 0 for a
 * variable.
 */
#include "calc/leafNodes.h"

namespace ravelin::calc {

ConstantNode::ConstantNode(double value, const char* name)
    : ExpressionNode(name != nullptr ? std::string(name) : numberName(value)), value_(value) {
  setConstant(true);
}

NodeRef ConstantNode::derive(Derivation&, int) { return make<ConstantNode>(0.0, "0"); }

VariableNode::VariableNode(const double* address, const char* name)
    : ExpressionNode(name != nullptr ? name : ""), address_(address) {}

// own_ is declared before address_, so the cell already exists when its address is taken; swapping
// the two members would break this.
VariableNode::VariableNode(double initial, const char* name)
    : ExpressionNode(name != nullptr ? name : ""),
      own_(std::make_unique<double>(initial)),
      address_(own_.get()) {}

NodeRef VariableNode::derive(Derivation& derivation, int) {
  const char* variable = derivation.variable;
  if (variable == nullptr) return nullptr;
  if (sameName(getName(), variable)) return make<ConstantNode>(1.0, "1");
  return make<ConstantNode>(0.0, "0");
}

}  // namespace ravelin::calc
