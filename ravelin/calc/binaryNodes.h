#pragma once
// The two-operand nodes: + - * / and the power.

#include "calc/expressionNode.h"

namespace ravelin::calc {

class BinaryNode : public ExpressionNode {
 public:
  void appendChildren(std::vector<const Child*>& children) const override;
  void appendSearchChildren(std::vector<const Child*>& children) const override {
    appendChildren(children);
  }

  I_ExpressionNode* left() const { return left_.get(); }
  I_ExpressionNode* right() const { return right_.get(); }

 protected:
  // Null children become the constant 0; the node is named "(" left op right ")".
  BinaryNode(NodeRef left, NodeRef right, char op);
  // The power's form: null children become the constant 1, and the name is "Unknown".
  BinaryNode(NodeRef left, NodeRef right);

  Child left_;
  Child right_;
};

class AddNode final : public BinaryNode {
 public:
  AddNode(NodeRef left, NodeRef right) : BinaryNode(std::move(left), std::move(right), '+') {}

 protected:
  double value(Evaluation& evaluation, int depth) override;
  NodeRef derive(Derivation& derivation, int depth) override;
};

class SubNode final : public BinaryNode {
 public:
  SubNode(NodeRef left, NodeRef right) : BinaryNode(std::move(left), std::move(right), '-') {}

 protected:
  double value(Evaluation& evaluation, int depth) override;
  NodeRef derive(Derivation& derivation, int depth) override;
};

class MultiplyNode final : public BinaryNode {
 public:
  MultiplyNode(NodeRef left, NodeRef right) : BinaryNode(std::move(left), std::move(right), '*') {}

 protected:
  double value(Evaluation& evaluation, int depth) override;
  NodeRef derive(Derivation& derivation, int depth) override;
};

class DivideNode final : public BinaryNode {
 public:
  DivideNode(NodeRef left, NodeRef right) : BinaryNode(std::move(left), std::move(right), '/') {}
  // Division by a number, which becomes a constant named like any unnamed one.
  DivideNode(NodeRef left, double right);

 protected:
  double value(Evaluation& evaluation, int depth) override;
  NodeRef derive(Derivation& derivation, int depth) override;
};

// |base| ^ exponent: the base's sign is dropped.
class PowerNode final : public BinaryNode {
 public:
  PowerNode(NodeRef base, NodeRef exponent);

 protected:
  double value(Evaluation& evaluation, int depth) override;
  NodeRef derive(Derivation& derivation, int depth) override;

 private:
  // The exponent is the fixed number 2: |base|^2 is base * base, to the bit, without pow.
  bool square_;
};

}  // namespace ravelin::calc
