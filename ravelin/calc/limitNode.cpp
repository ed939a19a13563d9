#include "calc/limitNode.h"

#include <cmath>
#include <utility>

#include "calc/leafNodes.h"

namespace ravelin::calc {

LimitNode::LimitNode(NodeRef value, NodeRef boundA, NodeRef boundB)
    : ExpressionNode("Unknown"),
      value_(orZero(std::move(value))),
      boundA_(orZero(std::move(boundA))),
      boundB_(boundB ? std::move(boundB)
                     : NodeRef(make<ConstantNode>(boundA_->evaluate() + 1.0, "1"))) {}

void LimitNode::appendChildren(std::vector<I_ExpressionNode*>& children) const {
  children.push_back(value_.get());
  children.push_back(boundA_.get());
  children.push_back(boundB_.get());
}

double LimitNode::value() {
  double x = value_->evaluate();
  double lo = boundA_->evaluate();
  double hi = boundB_->evaluate();
  if (lo > hi) std::swap(lo, hi);
  if (x < lo || std::isnan(x)) x = lo;
  if (x > hi) return hi;
  return x;
}

NodeRef LimitNode::derive(const char*) { return make<ConstantNode>(0.0, "0"); }

}  // namespace ravelin::calc
