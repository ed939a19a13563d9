/*
 * Evaluates and differentiates the one-operand nodes. A runtime kind passes through makeFunction
 * to a class fixed at compile time, whose value applies the mathematical function to the operand's
 * result. Derivatives are built as new trees by the chain rule from the small helpers below, and
 * these trees share the operand, and sometimes the original node, instead of copying them. A new
 * kind needs a case in value, derive and makeFunction.
 */
#include "calc/functionNodes.h"

#include <cmath>
#include <numbers>

#include "calc/binaryNodes.h"
#include "calc/leafNodes.h"

namespace ravelin::calc {
namespace {

// Takes an additional reference, because the operand stays owned by its node while the derivative
// tree holds it too.
NodeRef shared(I_ExpressionNode* node) { return NodeRef::share(node); }
NodeRef constant(double value, const char* name) { return make<ConstantNode>(value, name); }
NodeRef add(NodeRef a, NodeRef b) { return make<AddNode>(std::move(a), std::move(b)); }
NodeRef sub(NodeRef a, NodeRef b) { return make<SubNode>(std::move(a), std::move(b)); }
NodeRef mlt(NodeRef a, NodeRef b) { return make<MultiplyNode>(std::move(a), std::move(b)); }
NodeRef div(NodeRef a, NodeRef b) { return make<DivideNode>(std::move(a), std::move(b)); }
NodeRef neg(NodeRef a) { return make<NegateNode>(std::move(a)); }
template <FunctionKind Kind>
NodeRef fn(NodeRef a) {
  return make<FunctionNode<Kind>>(std::move(a));
}

// sqrt(1 - u^2), the denominator of the arcsine and arccosine rules.
NodeRef rootOfOneMinusSquare(I_ExpressionNode* u) {
  return fn<FunctionKind::Sqrt>(sub(constant(1.0, "+1.000000"), fn<FunctionKind::Sqr>(shared(u))));
}

}  // namespace

UnaryNode::UnaryNode(NodeRef operand, double nullValue, const char* nullName)
    : ExpressionNode("Unknown"), operand_(orConstant(std::move(operand), nullValue, nullName)) {
  // A function of a fixed operand is fixed as well. Its value is worked out once, when a parent
  // first wraps it in a Child, and that parent then reads the stored number. This relies on
  // operand_ having been initialised first, with any null already replaced.
  setConstant(operand_.fixed());
}

void UnaryNode::appendChildren(std::vector<const Child*>& children) const {
  children.push_back(&operand_);
}

// A null operand becomes 1 for the arccosine and both logarithms, so each of them yields 0 instead
// of pi/2 or minus infinity. The other kinds start from 0.
template <FunctionKind Kind>
FunctionNode<Kind>::FunctionNode(NodeRef operand)
    : UnaryNode(
          std::move(operand),
          Kind == FunctionKind::Acos || Kind == FunctionKind::Log || Kind == FunctionKind::Log10
              ? 1.0
              : 0.0,
          Kind == FunctionKind::Acos || Kind == FunctionKind::Log || Kind == FunctionKind::Log10
              ? "1"
              : "0") {}

template <FunctionKind Kind>
double FunctionNode<Kind>::value(Evaluation& evaluation, int depth) {
  double x = operand_.evaluate(evaluation, depth);
  switch (Kind) {
    case FunctionKind::Abs:
    case FunctionKind::Fabs:
      return std::fabs(x);
    case FunctionKind::Acos:
      return std::acos(x);
    case FunctionKind::Asin:
      return std::asin(x);
    case FunctionKind::Atan:
      return std::atan2(x, 1.0);
    case FunctionKind::Cos:
      return std::cos(x);
    case FunctionKind::Cosh:
      return std::cosh(x);
    case FunctionKind::Exp:
      // Computes e^x as 2^(x * log2(e)); for x = 1 that is 2^1.4427, about 2.71828. The last
      // digits may differ from those of std::exp.
      return std::exp2(x * std::numbers::log2e);
    case FunctionKind::Log:
      // The absolute value gives negative operands a result, so -1 yields 0; an operand of 0 still
      // yields minus infinity.
      return std::log(std::fabs(x));
    case FunctionKind::Log10:
      return std::log10(std::fabs(x));
    case FunctionKind::Sin:
      return std::sin(x);
    case FunctionKind::Sinh:
      return std::sinh(x);
    case FunctionKind::Sqr:
      return x * x;
    case FunctionKind::Sqrt:
      // The sign is dropped here too: -4 gives 2, not NaN.
      return std::sqrt(std::fabs(x));
    case FunctionKind::Step:
      return x > 0 ? 1.0 : 0.0;
    case FunctionKind::Tan:
      return std::tan(x);
    case FunctionKind::Tanh:
      return std::tanh(x);
  }
  // Reached only if Kind is none of the listed values.
  return x;
}

template <FunctionKind Kind>
NodeRef FunctionNode<Kind>::derive(Derivation& derivation, int depth) {
  using enum FunctionKind;
  // These kinds return before the operand is differentiated, so a deep operand cannot trigger the
  // depth limit here.
  if constexpr (Kind == Abs || Kind == Fabs || Kind == Step) {
    return constant(0.0, "0");
  } else {
    I_ExpressionNode* u = operand_.get();
    // The inner derivative is made once and moved into whichever rule applies. For the library's
    // own nodes it comes from derivation.done if the operand was differentiated earlier in this
    // run, and the call throws when the nesting is too deep.
    NodeRef du = derivativeOf(u, derivation, depth);
    switch (Kind) {
      case Sin:
        return mlt(std::move(du), fn<Cos>(shared(u)));
      case Cos:
        return neg(mlt(std::move(du), fn<Sin>(shared(u))));
      case Tan:
        return div(std::move(du), fn<Sqr>(fn<Cos>(shared(u))));
      case Asin:
        return div(std::move(du), rootOfOneMinusSquare(u));
      case Acos:
        return neg(div(std::move(du), rootOfOneMinusSquare(u)));
      case Atan:
        return div(std::move(du), add(fn<Sqr>(shared(u)), constant(1.0, "+1.000000")));
      case Sinh:
        return mlt(std::move(du), fn<Cosh>(shared(u)));
      case Cosh:
        return mlt(std::move(du), fn<Sinh>(shared(u)));
      case Tanh:
        return div(std::move(du), fn<Sqr>(fn<Cosh>(shared(u))));
      case Exp:
        // The exponential is its own derivative, so this node is reused as the second factor:
        // EXP(2*x) gives 2 times the same EXP node.
        return mlt(std::move(du), NodeRef::share(this));
      case Log:
        // Also holds for negative operands, since value takes the logarithm of |u|: for u = x = -2
        // the slope is -0.5.
        return div(std::move(du), shared(u));
      case Log10:
        // The extra divisor is ln 10, about 2.302585; for u = x = 10 the result is 0.1 / 2.302585,
        // about 0.0434.
        return make<DivideNode>(div(std::move(du), shared(u)), std::log(10.0));
      case Sqr:
        return mlt(mlt(constant(2.0, nullptr), shared(u)), std::move(du));
      case Sqrt:
        // Reuses this node as the root in du / (2 * sqrt(u)); for u = x = 9 that is 1 / 6.
        return div(std::move(du), mlt(constant(2.0, nullptr), NodeRef::share(this)));
      // Already handled by the constexpr branch above; they are listed so that the switch names
      // every kind.
      case Abs:
      case Fabs:
      case Step:
        break;
    }
    return constant(0.0, "0");
  }
}

NodeRef NegateNode::derive(Derivation& derivation, int depth) {
  return neg(derivativeOf(operand_.get(), derivation, depth));
}

// Turns a kind known only at run time into the matching template class. A value outside the
// enumeration gives a null reference, and the operand is released.
NodeRef makeFunction(FunctionKind kind, NodeRef operand) {
  using enum FunctionKind;
  switch (kind) {
    case Abs:
      return fn<Abs>(std::move(operand));
    case Acos:
      return fn<Acos>(std::move(operand));
    case Asin:
      return fn<Asin>(std::move(operand));
    case Atan:
      return fn<Atan>(std::move(operand));
    case Cos:
      return fn<Cos>(std::move(operand));
    case Cosh:
      return fn<Cosh>(std::move(operand));
    case Exp:
      return fn<Exp>(std::move(operand));
    case Fabs:
      return fn<Fabs>(std::move(operand));
    case Log:
      return fn<Log>(std::move(operand));
    case Log10:
      return fn<Log10>(std::move(operand));
    case Sin:
      return fn<Sin>(std::move(operand));
    case Sinh:
      return fn<Sinh>(std::move(operand));
    case Sqr:
      return fn<Sqr>(std::move(operand));
    case Sqrt:
      return fn<Sqrt>(std::move(operand));
    case Step:
      return fn<Step>(std::move(operand));
    case Tan:
      return fn<Tan>(std::move(operand));
    case Tanh:
      return fn<Tanh>(std::move(operand));
  }
  return nullptr;
}

}  // namespace ravelin::calc
