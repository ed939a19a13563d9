#pragma once
// MINIMIZE: a grid search for the smallest value of an expression over one or two definitions.
// Evaluating it leaves each scanned definition pointing at a constant of its best position.

#include <cstdint>

#include "calc/expressionNode.h"

namespace ravelin::calc {

// Both scans together evaluate the expression at most this often, so that a tiny step over a
// wide range, or an endless range, still returns. A scan stopped by this cap (or by the budget
// of the evaluation it runs in) has not seen its range and fails instead of giving its best
// position so far.
inline constexpr std::int64_t MaxScanEvaluations = 10'000'000;

// MINIMIZE(expression, variable, from, to, step); step may be missing.
class MinimizeNode final : public ExpressionNode {
 public:
  // Without expression, variable, from and to the node keeps nothing and is worth 0.
  MinimizeNode(NodeRef expression, NodeRef variable, NodeRef from, NodeRef to, NodeRef step);

  void appendChildren(std::vector<const Child*>& children) const override;

 protected:
  double value(Evaluation& evaluation, int depth) override;
  NodeRef derive(Derivation& derivation, int depth) override;

 public:
  void appendSearchChildren(std::vector<const Child*>& children) const override {
    if (expression_) children.push_back(&expression_);
  }

 private:
  Child expression_, variable_, from_, to_, step_;
};

// MINIMIZE(expression, variable1, from1, to1, step1, variable2, from2, to2, step2); the steps may
// be missing. The first variable runs fastest; the value is its best position.
class Minimize2Node final : public ExpressionNode {
 public:
  Minimize2Node(NodeRef expression, NodeRef variable1, NodeRef from1, NodeRef to1, NodeRef step1,
                NodeRef variable2, NodeRef from2, NodeRef to2, NodeRef step2);

  void appendChildren(std::vector<const Child*>& children) const override;

 protected:
  double value(Evaluation& evaluation, int depth) override;
  NodeRef derive(Derivation& derivation, int depth) override;

 public:
  void appendSearchChildren(std::vector<const Child*>& children) const override {
    if (expression_) children.push_back(&expression_);
  }

 private:
  Child expression_, variable1_, from1_, to1_, step1_, variable2_, from2_, to2_, step2_;
};

struct ScanRange {
  double from = 0;
  double to = 0;
  double step = 0;
};

// The scans themselves, within `evaluation`. Each adopts `variable`; they return the variable
// (with that reference) after pointing it at its best position, or null when it is no
// definition. A scan cut short marks the evaluation failed.
NodeRef minimizeScan(const Child& expression, NodeRef variable, ScanRange range,
                     Evaluation& evaluation, int depth);
NodeRef minimizeScan2(const Child& expression, NodeRef variable1, ScanRange range1,
                      NodeRef variable2, ScanRange range2, Evaluation& evaluation, int depth);

}  // namespace ravelin::calc
