/*
 * Finds the position at which an expression is smallest by trying it at regular steps over one
 * range or two. The nodes evaluate steps and bounds, then hand the scan a counted reference to the
 * variable's definition. The scan points that definition at a node with a cell of its own, writes
 * each position into the cell and evaluates the expression again, which sees the change through
 * the shared definition. At the end the definition is pointed at a constant, and evaluating it
 * gives the node's worth: the best position, not the smallest value.
 */
#include "calc/minimizeNodes.h"

#include <cmath>

#include "calc/leafNodes.h"

namespace ravelin::calc {
namespace {

constexpr double NoValueYet = 9.99e99;

double valueOr0(const Child& node, Evaluation& evaluation, int depth) {
  return node ? node.evaluate(evaluation, depth) : 0.0;
}

// One axis of the grid: positions from `from` toward `to` by a fixed increment.
class Axis {
 public:
  // The sign of the step is ignored, since the bounds alone give the direction. A step of 0, which
  // is also what a missing one becomes, means a thousandth of the range: 0 to 10 advances by 0.01.
  explicit Axis(ScanRange range) : range_(range), down_(range.from > range.to) {
    increment_ = std::fabs(range.step);
    if (increment_ == 0) increment_ = std::fabs(range.to - range.from) * 0.001;
  }

  double first() const { return range_.from; }

  // Moves `position` on; false when the scan along this axis is over. A zero or NaN increment
  // ends it after the first position, and so does a position too large to move any more, since
  // neither would ever reach the end of the range.
  bool advance(double& position) const {
    double next = down_ ? position - increment_ : position + increment_;
    if (std::isnan(next) || next == position) return false;
    // The negated comparisons make a NaN bound end the scan as well. From 0 to 1 by 0.4 the
    // positions are 0, 0.4 and 0.8; 1.2 is past the end, and the end itself is not tried.
    if (down_ ? !(next >= range_.to) : !(next <= range_.to)) return false;
    position = next;
    return true;
  }

 private:
  ScanRange range_;
  bool down_;
  double increment_;
};

// Points `variable` at a new node of the scan's own; the returned node keeps the position cell
// alive for the scan even if something redefines the variable meanwhile.
Ref<VariableNode> attachScanVariable(I_ExpressionNode* variable, double initial) {
  auto scanVariable = make<VariableNode>(initial, variable->getName());
  // Two references are needed: this one for the scan, the other handed to the definition by
  // detach.
  Ref<VariableNode> kept = scanVariable.share();
  if (variable->setDefinition(scanVariable.detach()) == 0) return nullptr;
  return kept;
}

void pointAtConstant(I_ExpressionNode* variable, double position) {
  variable->setDefinition(make<ConstantNode>(position, variable->getName()).detach());
}

}  // namespace

NodeRef minimizeScan(const Child& expression, NodeRef variable, ScanRange range,
                     Evaluation& evaluation, int depth) {
  Ref<VariableNode> scanVariable = attachScanVariable(variable.get(), range.from);
  if (!scanVariable) return nullptr;
  double* cell = scanVariable->cell();
  Axis axis(range);
  double best = NoValueYet;
  double bestPosition = axis.first();
  double x = axis.first();
  for (std::int64_t evaluations = 1;; ++evaluations) {
    *cell = x;
    double value = expression.evaluate(evaluation, depth);
    if (evaluation.failed) break;
    // An equal value does not replace the best, so the earliest position wins: values 4, 2, 2 give
    // the second position.
    if (!(value >= best)) {
      best = value;
      bestPosition = x;
    }
    // Moving on comes before the cap test, so a range finished exactly at the cap still counts as
    // fully seen.
    if (!axis.advance(x)) break;
    if (evaluations >= MaxScanEvaluations) {
      ExpressionNode::fail(evaluation);
      break;
    }
  }
  // Also reached after a failure, so that the definition does not stay pointed at the scan's node.
  pointAtConstant(variable.get(), bestPosition);
  return variable;
}

NodeRef minimizeScan2(const Child& expression, NodeRef variable1, ScanRange range1,
                      NodeRef variable2, ScanRange range2, Evaluation& evaluation, int depth) {
  Ref<VariableNode> scan1 = attachScanVariable(variable1.get(), range1.from);
  if (!scan1) return nullptr;
  Ref<VariableNode> scan2 = attachScanVariable(variable2.get(), range2.from);
  if (!scan2) return nullptr;
  Axis axis1(range1);
  Axis axis2(range2);
  double best = NoValueYet;
  double best1 = axis1.first();
  double best2 = axis2.first();
  std::int64_t evaluations = 0;
  double x2 = axis2.first();
  bool more = true;
  // One pass of this loop is a whole row: the second variable stands still while the first runs
  // through its range. With 0 to 2 and 0 to 1, both by 1, the order is (0,0), (1,0), (2,0), (0,1),
  // (1,1), (2,1).
  while (more) {
    *scan2->cell() = x2;
    double x1 = axis1.first();
    for (;;) {
      *scan1->cell() = x1;
      double value = expression.evaluate(evaluation, depth);
      if (evaluation.failed) {
        more = false;
        break;
      }
      if (!(value >= best)) {
        best = value;
        best1 = x1;
        best2 = x2;
      }
      ++evaluations;
      if (!axis1.advance(x1)) break;
      if (evaluations >= MaxScanEvaluations) {
        ExpressionNode::fail(evaluation);
        more = false;
        break;
      }
    }
    more = more && axis2.advance(x2);
    // The count runs on across rows; a row that ends at the cap fails the scan only if another row
    // is still to come.
    if (more && evaluations >= MaxScanEvaluations) {
      ExpressionNode::fail(evaluation);
      more = false;
    }
  }
  pointAtConstant(variable1.get(), best1);
  pointAtConstant(variable2.get(), best2);
  return variable1;
}

MinimizeNode::MinimizeNode(NodeRef expression, NodeRef variable, NodeRef from, NodeRef to,
                           NodeRef step)
    : ExpressionNode("Unknown") {
  // All or nothing: value() tests expression_ alone, so the other required operands must be
  // present whenever it is. A missing step is allowed and read as 0.
  if (!expression || !variable || !from || !to) return;
  expression_ = std::move(expression);
  variable_ = std::move(variable);
  from_ = std::move(from);
  to_ = std::move(to);
  step_ = std::move(step);
}

void MinimizeNode::appendChildren(std::vector<const Child*>& children) const {
  for (const Child* child : {&expression_, &variable_, &from_, &to_, &step_}) {
    if (*child) children.push_back(child);
  }
}

double MinimizeNode::value(Evaluation& evaluation, int depth) {
  if (!expression_) return 0.0;
  ScanRange range;
  range.step = valueOr0(step_, evaluation, depth);
  NodeRef variable = variable_.share();
  range.to = to_.evaluate(evaluation, depth);
  range.from = from_.evaluate(evaluation, depth);
  // Checked before the scan starts, so that with a failed step or bound this scan does not touch
  // the definition.
  if (evaluation.failed) return fail(evaluation);
  NodeRef best = minimizeScan(expression_, std::move(variable), range, evaluation, depth);
  if (evaluation.failed) return fail(evaluation);
  // Null means that the variable was no definition to repoint; the node is then worth 0.
  return best ? Child(std::move(best)).evaluate(evaluation, depth) : 0.0;
}

NodeRef MinimizeNode::derive(Derivation&, int) { return make<ConstantNode>(0.0, "0"); }

Minimize2Node::Minimize2Node(NodeRef expression, NodeRef variable1, NodeRef from1, NodeRef to1,
                             NodeRef step1, NodeRef variable2, NodeRef from2, NodeRef to2,
                             NodeRef step2)
    : ExpressionNode("Unknown") {
  if (!expression || !variable1 || !from1 || !to1 || !variable2 || !from2 || !to2) return;
  expression_ = std::move(expression);
  variable1_ = std::move(variable1);
  from1_ = std::move(from1);
  to1_ = std::move(to1);
  step1_ = std::move(step1);
  variable2_ = std::move(variable2);
  from2_ = std::move(from2);
  to2_ = std::move(to2);
  step2_ = std::move(step2);
}

void Minimize2Node::appendChildren(std::vector<const Child*>& children) const {
  for (const Child* child :
       {&expression_, &variable1_, &from1_, &to1_, &step1_, &variable2_, &from2_, &to2_, &step2_}) {
    if (*child) children.push_back(child);
  }
}

double Minimize2Node::value(Evaluation& evaluation, int depth) {
  if (!expression_) return 0.0;
  ScanRange range1;
  ScanRange range2;
  range1.step = valueOr0(step1_, evaluation, depth);
  range2.step = valueOr0(step2_, evaluation, depth);
  NodeRef variable2 = variable2_.share();
  NodeRef variable1 = variable1_.share();
  range2.to = to2_.evaluate(evaluation, depth);
  range2.from = from2_.evaluate(evaluation, depth);
  range1.to = to1_.evaluate(evaluation, depth);
  range1.from = from1_.evaluate(evaluation, depth);
  if (evaluation.failed) return fail(evaluation);
  NodeRef best = minimizeScan2(expression_, std::move(variable1), range1, std::move(variable2),
                               range2, evaluation, depth);
  if (evaluation.failed) return fail(evaluation);
  return best ? Child(std::move(best)).evaluate(evaluation, depth) : 0.0;
}

NodeRef Minimize2Node::derive(Derivation&, int) { return make<ConstantNode>(0.0, "0"); }

}  // namespace ravelin::calc
