/*
 * Computes and differentiates the two-operand nodes. The base constructors replace null operands
 * with constants, so value and derive can use both children without checking. Each derive first
 * takes the derivatives of both operands, then joins them into a new tree through the small
 * helpers, sharing the original operands instead of copying them; a derivative therefore refers to
 * the same nodes as the formula it came from.
 */
#include "calc/binaryNodes.h"

#include <cmath>

#include "calc/functionNodes.h"
#include "calc/leafNodes.h"

namespace ravelin::calc {
namespace {

// For children named x and y and op '+', the text passed on is "(x+y)".
std::string bracketName(I_ExpressionNode* left, char op, I_ExpressionNode* right) {
  return composedName("(" + std::string(left->getName()) + op + right->getName() + ")");
}

NodeRef add(NodeRef a, NodeRef b) { return make<AddNode>(std::move(a), std::move(b)); }
NodeRef sub(NodeRef a, NodeRef b) { return make<SubNode>(std::move(a), std::move(b)); }
NodeRef mlt(NodeRef a, NodeRef b) { return make<MultiplyNode>(std::move(a), std::move(b)); }
NodeRef div(NodeRef a, NodeRef b) { return make<DivideNode>(std::move(a), std::move(b)); }
// Adds a reference to a node that its parent goes on owning, so one operand can appear several
// times in a derivative.
NodeRef shared(I_ExpressionNode* node) { return NodeRef::share(node); }

}  // namespace

BinaryNode::BinaryNode(NodeRef left, NodeRef right, char op)
    : ExpressionNode(std::string(1, op)),
      left_(orZero(std::move(left))),
      right_(orZero(std::move(right))) {
  // Read from left_ and right_, not from the parameters, which have been moved from and may have
  // been null.
  nameWhileMade(bracketName(left_.get(), op, right_.get()));
  setConstant(left_.fixed() && right_.fixed());
}

BinaryNode::BinaryNode(NodeRef left, NodeRef right)
    : ExpressionNode("Unknown"), left_(orOne(std::move(left))), right_(orOne(std::move(right))) {
  setConstant(left_.fixed() && right_.fixed());
}

void BinaryNode::appendChildren(std::vector<const Child*>& children) const {
  children.push_back(&left_);
  children.push_back(&right_);
}

double AddNode::value(Evaluation& evaluation, int depth) {
  // The right operand goes first here and in MultiplyNode, the left first in SubNode and
  // DivideNode. Separate statements fix that order, which C++ leaves open within l + r; both
  // operands work on the same Evaluation.
  double r = right_.evaluate(evaluation, depth);
  double l = left_.evaluate(evaluation, depth);
  return l + r;
}

NodeRef AddNode::derive(Derivation& derivation, int depth) {
  NodeRef du = derivativeOf(left_.get(), derivation, depth);
  NodeRef dv = derivativeOf(right_.get(), derivation, depth);
  return add(std::move(du), std::move(dv));
}

double SubNode::value(Evaluation& evaluation, int depth) {
  double l = left_.evaluate(evaluation, depth);
  double r = right_.evaluate(evaluation, depth);
  return l - r;
}

NodeRef SubNode::derive(Derivation& derivation, int depth) {
  NodeRef du = derivativeOf(left_.get(), derivation, depth);
  NodeRef dv = derivativeOf(right_.get(), derivation, depth);
  return sub(std::move(du), std::move(dv));
}

double MultiplyNode::value(Evaluation& evaluation, int depth) {
  double r = right_.evaluate(evaluation, depth);
  double l = left_.evaluate(evaluation, depth);
  return l * r;
}

NodeRef MultiplyNode::derive(Derivation& derivation, int depth) {
  NodeRef du = derivativeOf(left_.get(), derivation, depth);
  NodeRef dv = derivativeOf(right_.get(), derivation, depth);
  // Product rule, u'v + v'u: for x * x at x = 3 this is 1*3 + 1*3 = 6.
  return add(mlt(std::move(du), shared(right_.get())), mlt(std::move(dv), shared(left_.get())));
}

DivideNode::DivideNode(NodeRef left, double right)
    : DivideNode(std::move(left), make<ConstantNode>(right, nullptr)) {}

double DivideNode::value(Evaluation& evaluation, int depth) {
  double l = left_.evaluate(evaluation, depth);
  double r = right_.evaluate(evaluation, depth);
  return l / r;
}

NodeRef DivideNode::derive(Derivation& derivation, int depth) {
  NodeRef du = derivativeOf(left_.get(), derivation, depth);
  NodeRef dv = derivativeOf(right_.get(), derivation, depth);
  // Quotient rule, (u'v - v'u) / (v*v): for 1 / x at x = 2 this is (0*2 - 1*1) / 4 = -0.25.
  NodeRef numerator =
      sub(mlt(std::move(du), shared(right_.get())), mlt(std::move(dv), shared(left_.get())));
  return div(std::move(numerator), mlt(shared(right_.get()), shared(right_.get())));
}

// Decided once, after the base class has filled right_. An exponent that is not fixed takes the
// general path even while its value happens to be 2.
PowerNode::PowerNode(NodeRef base, NodeRef exponent)
    : BinaryNode(std::move(base), std::move(exponent)),
      square_(right_.fixed() && right_.fixedValue() == 2.0) {}

double PowerNode::value(Evaluation& evaluation, int depth) {
  double base = left_.evaluate(evaluation, depth);
  if (square_) return base * base;
  double exponent = right_.evaluate(evaluation, depth);
  // (-2)^3 gives 8, and a fractional exponent of a negative base gives a number instead of NaN.
  return std::pow(std::fabs(base), exponent);
}

// The sign of the base is dropped in the value, so the derivative is taken of |u|^v: where only
// the base depends on the variable, v * |u|^(v-1) * sign(u) * u'; where only the exponent does,
// |u|^v * ln|u| * v'; where both do, |u|^v * (v' * ln|u| + v * u' / u). Dependence is decided by
// name on u and v themselves, so that a base that merely looks constant after differentiation
// (y^0.5 with y = 0) does not produce 0 * infinity.
NodeRef PowerNode::derive(Derivation& derivation, int depth) {
  NodeRef du = derivativeOf(left_.get(), derivation, depth);
  NodeRef dv = derivativeOf(right_.get(), derivation, depth);
  const char* variable = derivation.variable;
  bool baseDepends = static_cast<bool>(find(left_.get(), variable));
  bool exponentDepends = static_cast<bool>(find(right_.get(), variable));
  I_ExpressionNode* u = left_.get();
  I_ExpressionNode* v = right_.get();
  if (!baseDepends && !exponentDepends) return make<ConstantNode>(0.0, "0");
  // Step(u) - Step(-u) stands for the sign. For x^2 at x = -3 the product is 2 * 3^1 * -1 * 1 =
  // -6.
  if (!exponentDepends) {
    NodeRef power = make<PowerNode>(shared(u), sub(shared(v), make<ConstantNode>(1.0, "1")));
    NodeRef sign = sub(makeFunction(FunctionKind::Step, shared(u)),
                       makeFunction(FunctionKind::Step, make<NegateNode>(shared(u))));
    return mlt(mlt(mlt(shared(v), std::move(power)), std::move(sign)), std::move(du));
  }
  // The node itself serves as the factor |u|^v. For 2^x at x = 3 the result is 8 * ln 2 * 1, about
  // 5.545.
  NodeRef self = NodeRef::share(this);
  NodeRef logBase = makeFunction(FunctionKind::Log, shared(u));
  if (!baseDepends) return mlt(mlt(std::move(self), std::move(logBase)), std::move(dv));
  // No sign factor is needed here, because the derivative of ln|u| is u'/u for negative u as well.
  // For x^x at x = 1 the sum is 1*0 + 1*1/1 = 1.
  NodeRef sum =
      add(mlt(std::move(dv), std::move(logBase)), div(mlt(shared(v), std::move(du)), shared(u)));
  return mlt(std::move(self), std::move(sum));
}

}  // namespace ravelin::calc
