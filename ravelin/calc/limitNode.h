#pragma once
// LIMIT(x, a, b): x clamped into the range between the two bounds, in either order.

#include "calc/expressionNode.h"

namespace ravelin::calc {

class LimitNode final : public ExpressionNode {
 public:
  // Missing operands are filled as the calculator's LIMIT does: x and a by the constant 0, b by
  // a's present value plus 1 (named "1").
  LimitNode(NodeRef value, NodeRef boundA, NodeRef boundB);

  void appendChildren(std::vector<I_ExpressionNode*>& children) const override;

 protected:
  double value() override;
  NodeRef derive(const char* variable) override;
  // The bounds are not part of what a search sees.
  NodeRef searchChildren(const char* name) override { return find(value_.get(), name); }

 private:
  NodeRef value_;
  NodeRef boundA_;
  NodeRef boundB_;
};

}  // namespace ravelin::calc
