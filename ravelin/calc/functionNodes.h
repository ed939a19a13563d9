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
  void appendChildren(std::vector<I_ExpressionNode*>& children) const override;
  I_ExpressionNode* operand() const { return operand_.get(); }

 protected:
  UnaryNode(NodeRef operand, double nullValue, const char* nullName);
  NodeRef searchChildren(const char* name) override { return find(operand_.get(), name); }

  NodeRef operand_;
};

template <FunctionKind Kind>
class FunctionNode final : public UnaryNode {
 public:
  explicit FunctionNode(NodeRef operand);

 protected:
  double value() override;
  NodeRef derive(const char* variable) override;
};

class NegateNode final : public UnaryNode {
 public:
  explicit NegateNode(NodeRef operand) : UnaryNode(std::move(operand), 0.0, "0") {}

 protected:
  double value() override { return -operand_->evaluate(); }
  NodeRef derive(const char* variable) override;
};

NodeRef makeFunction(FunctionKind kind, NodeRef operand);

}  // namespace ravelin::calc
