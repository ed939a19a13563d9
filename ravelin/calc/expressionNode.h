#pragma once
// The common base of every expression node the library makes. It turns the node interface into a
// few internal operations (value, derivative rule, children) and adds what the interface leaves
// to the implementation: limits on how deep and how much one evaluation may go, and walks over
// the shared definitions that visit each node once, without recursion.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "calc/named.h"
#include "calc/ref.h"
#include "ravelin/calculatorInterface.h"

namespace ravelin::calc {

using NodeRef = Ref<I_ExpressionNode>;

class ExpressionNode;

// One top-level evaluation: the node visits it may still make, and whether it failed. Nested
// MINIMIZE scans and shared definitions all draw on the one budget.
struct Evaluation {
  std::int64_t budget = 0;
  bool failed = false;
};

// One top-level derivative: the derivatives already made, so that a definition used many times
// is differentiated once and its derivative shared.
struct Derivation {
  const char* variable = nullptr;
  std::unordered_map<const I_ExpressionNode*, NodeRef> done;
};

// A child of a node: the reference, and the node itself when the library made it, so that
// evaluation goes on inside the running one instead of starting another through the interface.
// A child that is a fixed number (a constant, or operations on constants only) keeps its value
// and is not evaluated again.
class Child {
 public:
  Child() = default;
  Child(NodeRef node);
  Child& operator=(NodeRef node) { return *this = Child(std::move(node)); }
  Child(Child&&) noexcept = default;
  Child& operator=(Child&&) noexcept = default;

  I_ExpressionNode* get() const { return ref_.get(); }
  I_ExpressionNode* operator->() const { return ref_.get(); }
  explicit operator bool() const { return static_cast<bool>(ref_); }
  NodeRef share() const { return ref_.share(); }

  inline double evaluate(Evaluation& evaluation, int depth) const;
  // The library's own node, or null for one made elsewhere (or none).
  ExpressionNode* own() const { return own_; }
  // Whether the child is a fixed number, and that number.
  bool fixed() const { return fixed_; }
  double fixedValue() const { return value_; }

 private:
  NodeRef ref_;
  ExpressionNode* own_ = nullptr;
  bool fixed_ = false;
  double value_ = 0;
};

class ExpressionNode : public Named<I_ExpressionNode> {
 public:
  // Nodes nested deeper than this are neither evaluated nor differentiated: the recursion would
  // exhaust the stack. A statement whose definition would be deeper fails.
  static constexpr int MaxEvaluationDepth = 10000;
  // Node visits one top-level evaluation may make: it bounds shared definitions that double at
  // every level and nested MINIMIZE scans, whose caps multiply. A full scan of the largest
  // shipped formulas takes well under a tenth of it.
  static constexpr std::int64_t EvaluationBudget = 100'000'000;

  double evaluate() final;
  I_ExpressionNode* derivative(const char* variable) final;
  I_ExpressionNode* findNode(const char* name) final;
  int reserved1() final { return 0; }
  int reserved2() final { return 0; }
  int setDefinition(I_ExpressionNode* definition) override;
  int isDefinition() override { return 0; }

  // Every node this one holds (bounds and non-expression children included).
  virtual void appendChildren(std::vector<const Child*>& children) const;
  // The children findNode looks into, in the order it looks.
  virtual void appendSearchChildren(std::vector<const Child*>& children) const;

  // The value inside a running evaluation; NaN, with the evaluation marked failed, past its
  // budget or its depth.
  double evaluateIn(Evaluation& evaluation, int depth) {
    if (--evaluation.budget < 0 || depth >= MaxEvaluationDepth) return fail(evaluation);
    return value(evaluation, depth + 1);
  }
  // The derivative inside a running derivation; throws DerivationTooDeep past the depth limit.
  NodeRef deriveIn(Derivation& derivation, int depth);

  // The longest chain of nodes from this one down (1 for a leaf), and the node visits of one
  // evaluation without its scans; both counted over the shared nodes once and kept until some
  // definition changes. The size saturates just above the budget.
  struct Shape {
    int height = 1;
    std::int64_t size = 1;
  };
  Shape shape();

  static double fail(Evaluation& evaluation);

  // Whether the node is a fixed number: a constant, or operations on fixed numbers only. No
  // definition, variable or scan is fixed, whatever it holds now.
  bool isConstant() const { return constant_; }
  // The value of a fixed node, worked out once.
  double constantValue();

 protected:
  using Named::Named;

  // Set by a node whose value can never change once it is made.
  void setConstant(bool constant) { constant_ = constant; }

  virtual double value(Evaluation& evaluation, int depth) = 0;
  virtual NodeRef derive(Derivation& derivation, int depth) = 0;

  // A definition changed: every shape computed so far may be stale.
  static void definitionsChanged();

 private:
  friend Shape shapeOf(I_ExpressionNode* node);
  friend class NodeWalk;
  Shape shape_;
  std::uint64_t shapeEpoch_ = 0;
  bool constant_ = false;
  bool folded_ = false;
  double foldedValue_ = 0;
  std::uint64_t walkMark_ = 0;
};

struct DerivationTooDeep {};

double Child::evaluate(Evaluation& evaluation, int depth) const {
  if (fixed_) return value_;
  return own_ != nullptr ? own_->evaluateIn(evaluation, depth) : ref_->evaluate();
}

// The library's own node behind an interface pointer, or null for one made elsewhere.
ExpressionNode* ownNode(I_ExpressionNode* node);

// Whether the last top-level evaluation on this thread failed (too deep, over its budget, a scan
// stopped by its cap, out of memory).
bool lastEvaluationFailed();
void forgetEvaluationFailure();

// Whether `target` is `root` itself or held anywhere below it, through every child and definition.
bool treeHolds(I_ExpressionNode* root, const I_ExpressionNode* target);

// Names compare without regard to letter case; a null name equals nothing.
bool sameName(const char* a, const char* b);

// The name of an unnamed constant: "%f", or "(%+f)" when the value is negative.
std::string numberName(double value);

// Names built from other names are cut to this length, so that a long formula does not make
// every node above a term carry a copy of all of it.
inline constexpr std::size_t MaxComposedNameLength = 1024;
std::string composedName(std::string name);

// `node` itself, or when it is null a new constant of `value` named `name` in its place.
NodeRef orConstant(NodeRef node, double value, const char* name);
inline NodeRef orZero(NodeRef node) { return orConstant(std::move(node), 0.0, "0"); }
inline NodeRef orOne(NodeRef node) { return orConstant(std::move(node), 1.0, "1"); }

// The derivative of `node` within a derivation (null stays null).
NodeRef derivativeOf(I_ExpressionNode* node, Derivation& derivation, int depth);
// findNode of `node` as an owned reference; null for a null node.
NodeRef find(I_ExpressionNode* node, const char* name);

}  // namespace ravelin::calc
