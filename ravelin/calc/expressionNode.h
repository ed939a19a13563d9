#pragma once
// The common base of every expression node the library makes. It turns the node interface into a
// few internal operations (value, derivative rule, child search) and adds what the interface
// leaves to the implementation: a depth limit for evaluation, and a way to enumerate children so
// that a definition can refuse to contain itself.

#include <string>
#include <vector>

#include "calc/named.h"
#include "calc/ref.h"
#include "ravelin/calculatorInterface.h"

namespace ravelin::calc {

using NodeRef = Ref<I_ExpressionNode>;

class ExpressionNode : public Named<I_ExpressionNode> {
 public:
  // Evaluations nested deeper than this give NaN instead of exhausting the stack.
  static constexpr int MaxEvaluationDepth = 10000;

  double evaluate() final;
  I_ExpressionNode* derivative(const char* variable) final;
  I_ExpressionNode* findNode(const char* name) final;
  int reserved1() final { return 0; }
  int reserved2() final { return 0; }
  int setDefinition(I_ExpressionNode* definition) override;
  int isDefinition() override { return 0; }

  // Every node this one holds (bounds and non-expression children included).
  virtual void appendChildren(std::vector<I_ExpressionNode*>& children) const;

 protected:
  using Named::Named;

  virtual double value() = 0;
  virtual NodeRef derive(const char* variable) = 0;
  // findNode below this node, once its own name did not match.
  virtual NodeRef searchChildren(const char* name);
};

// Whether `target` is `root` itself or held anywhere below it, through every child and definition.
bool treeHolds(I_ExpressionNode* root, const I_ExpressionNode* target);

// Names compare without regard to letter case; a null name equals nothing.
bool sameName(const char* a, const char* b);

// The name of an unnamed constant: "%f", or "(%+f)" when the value is negative.
std::string numberName(double value);

// `node` itself, or when it is null a new constant of `value` named `name` in its place.
NodeRef orConstant(NodeRef node, double value, const char* name);
inline NodeRef orZero(NodeRef node) { return orConstant(std::move(node), 0.0, "0"); }
inline NodeRef orOne(NodeRef node) { return orConstant(std::move(node), 1.0, "1"); }

// The derivative of `node` as an owned reference (null stays null).
NodeRef derivativeOf(I_ExpressionNode* node, const char* variable);
// findNode of `node` as an owned reference; null for a null node.
NodeRef find(I_ExpressionNode* node, const char* name);

}  // namespace ravelin::calc
