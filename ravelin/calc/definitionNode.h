#pragma once
// Nodes that can be pointed at another expression later: the named definition (FUNC and every
// definition of the calculator) and the truncation node INT, which shares its setDefinition.

#include "calc/expressionNode.h"

namespace ravelin::calc {

class DefinitionNode : public ExpressionNode {
 public:
  // A null definition becomes the constant 0.
  DefinitionNode(std::string name, NodeRef definition);

  // Adopts `definition` in place of the old one and returns 1; refuses (releasing it, 0) a
  // definition whose tree holds this very node, because evaluating it would never end.
  int setDefinition(I_ExpressionNode* definition) override;
  int isDefinition() override { return 1; }
  void appendChildren(std::vector<const Child*>& children) const override;
  void appendSearchChildren(std::vector<const Child*>& children) const override {
    appendChildren(children);
  }

  I_ExpressionNode* definition() const { return definition_.get(); }

 protected:
  double value(Evaluation& evaluation, int depth) override {
    return definition_.evaluate(evaluation, depth);
  }
  NodeRef derive(Derivation& derivation, int depth) override;

 private:
  Child definition_;
};

// INT: the operand truncated toward zero, kept to its low 32 bits as a signed number.
class IntNode final : public DefinitionNode {
 public:
  explicit IntNode(NodeRef operand);

  int isDefinition() override { return 0; }

  // The conversion on its own: NaN, infinities and magnitudes of 2^63 and more give 0, anything
  // else the low 32 bits of the 64-bit truncation, without undefined behaviour.
  static double truncate(double x);

 protected:
  double value(Evaluation& evaluation, int depth) override {
    return truncate(DefinitionNode::value(evaluation, depth));
  }
};

}  // namespace ravelin::calc
