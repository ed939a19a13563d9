/*
 * Clamps a value between two bounds that are evaluated afresh each time and may come in either
 * order.
 */
#include "calc/limitNode.h"

#include <cmath>
#include <utility>

#include "calc/leafNodes.h"

namespace ravelin::calc {

// boundA_ must be declared before boundB_: a missing b is computed from it once, here, so an a
// worth 3 gives the constant 4.
LimitNode::LimitNode(NodeRef value, NodeRef boundA, NodeRef boundB)
    : ExpressionNode("Unknown"),
      value_(orZero(std::move(value))),
      boundA_(orZero(std::move(boundA))),
      boundB_(boundB ? std::move(boundB)
                     : NodeRef(make<ConstantNode>(boundA_->evaluate() + 1.0, "1"))) {
  setConstant(value_.fixed() && boundA_.fixed() && boundB_.fixed());
}

void LimitNode::appendChildren(std::vector<const Child*>& children) const {
  children.push_back(&value_);
  children.push_back(&boundA_);
  children.push_back(&boundB_);
}

double LimitNode::value(Evaluation& evaluation, int depth) {
  double x = value_.evaluate(evaluation, depth);
  double lo = boundA_.evaluate(evaluation, depth);
  double hi = boundB_.evaluate(evaluation, depth);
  // LIMIT(5, 3, 1) swaps the bounds to 1 and 3 and gives 3.
  if (lo > hi) std::swap(lo, hi);
  if (x < lo || std::isnan(x)) x = lo;
  if (x > hi) return hi;
  return x;
}

NodeRef LimitNode::derive(Derivation&, int) { return make<ConstantNode>(0.0, "0"); }

}  // namespace ravelin::calc
