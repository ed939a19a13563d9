#pragma once
// LIMIT(x, a, b): x clamped into the range between the two bounds, in either order.

#include "calc/expressionNode.h"

namespace ravelin::calc {

class LimitNode final : public ExpressionNode {
 public:
  // Missing operands are filled as the calculator's LIMIT does: x and a by the constant 0, b by
  // a's present value plus 1 (named "1").
  LimitNode(NodeRef value, NodeRef boundA, NodeRef boundB);

  void appendChildren(std::vector<const Child*>& children) const override;

 protected:
  double value(Evaluation& evaluation, int depth) override;
  NodeRef derive(Derivation& derivation, int depth) override;

 public:
  // The bounds are not part of what a search sees.
  void appendSearchChildren(std::vector<const Child*>& children) const override {
    children.push_back(&value_);
  }

 private:
  Child value_;
  Child boundA_;
  Child boundB_;
};

}  // namespace ravelin::calc
