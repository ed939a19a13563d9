/*
 * Gives every one-operand node the same storage, child listing and null handling, so a derived
 * class supplies only its value and its derivative rule. Since the operand is listed as a search
 * child, findNode also looks below these nodes.
 */
#pragma once
// One-operand nodes: the seventeen keyword functions (one class per keyword, made from one
// template) and the unary minus.

#include "calc/expressionNode.h"

namespace ravelin::calc {

enum class FunctionKind {
  Abs,
  Acos,
  Asin,
  Atan,
  Cos,
  Cosh,
  Exp,
  Fabs,
  Log,
  Log10,
  Sin,
  Sinh,
  Sqr,
  Sqrt,
  Step,
  Tan,
  Tanh,
};

class UnaryNode : public ExpressionNode {
 public:
  void appendChildren(std::vector<const Child*>& children) const override;
  void appendSearchChildren(std::vector<const Child*>& children) const override {
    appendChildren(children);
  }
  I_ExpressionNode* operand() const { return operand_.get(); }

 protected:
  UnaryNode(NodeRef operand, double nullValue, const char* nullName);

  // Not null once constructed, because the constructor puts a constant in place of a missing
  // operand; value and derive therefore use it without a check.
  Child operand_;
};

// The member definitions are in the source file, so code elsewhere creates these nodes through
// makeFunction.
template <FunctionKind Kind>
class FunctionNode final : public UnaryNode {
 public:
  explicit FunctionNode(NodeRef operand);

 protected:
  double value(Evaluation& evaluation, int depth) override;
  NodeRef derive(Derivation& derivation, int depth) override;
};

class NegateNode final : public UnaryNode {
 public:
  explicit NegateNode(NodeRef operand) : UnaryNode(std::move(operand), 0.0, "0") {}

 protected:
  double value(Evaluation& evaluation, int depth) override {
    return -operand_.evaluate(evaluation, depth);
  }
  NodeRef derive(Derivation& derivation, int depth) override;
};

NodeRef makeFunction(FunctionKind kind, NodeRef operand);

}  // namespace ravelin::calc
