#include "calc/expressionNode.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "asciiCase.h"
#include "calc/leafNodes.h"
#include "platform/numbers.h"

namespace ravelin::calc {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The evaluation running on this thread, which a node made elsewhere may call back into.
thread_local Evaluation* running = nullptr;
thread_local bool lastFailed = false;

// Shapes are valid for one epoch; every change of a definition starts a new one.
std::atomic<std::uint64_t> shapeEpoch{1};
std::atomic<std::uint64_t> walkCount{0};

}  // namespace

// A walk over the nodes below a root that visits each of the library's nodes once and never
// recurses. A nested walk (through a node made elsewhere) only makes the outer one look again.
class NodeWalk {
 public:
  NodeWalk() : mark_(++walkCount) {}

  // False when the node was seen before in this walk.
  bool firstVisit(ExpressionNode* node) {
    if (node->walkMark_ == mark_) return false;
    node->walkMark_ = mark_;
    return true;
  }

 private:
  std::uint64_t mark_;
};

Child::Child(NodeRef node) : ref_(std::move(node)), own_(ownNode(ref_.get())) {
  if (own_ != nullptr && own_->isConstant()) {
    value_ = own_->constantValue();
    fixed_ = true;
  }
}

double ExpressionNode::constantValue() {
  if (!folded_) {
    // Every child is fixed already, so this evaluates nothing below the node.
    Evaluation evaluation{EvaluationBudget};
    foldedValue_ = value(evaluation, 1);
    folded_ = true;
  }
  return foldedValue_;
}

ExpressionNode* ownNode(I_ExpressionNode* node) { return dynamic_cast<ExpressionNode*>(node); }

double ExpressionNode::fail(Evaluation& evaluation) {
  evaluation.failed = true;
  evaluation.budget = -1;
  return NaN;
}

double ExpressionNode::evaluate() {
  if (running != nullptr) return evaluateIn(*running, 0);
  Evaluation evaluation{EvaluationBudget};
  double result = NaN;
  try {
    // Too deep or too much work shows in the shape already; nothing is evaluated then.
    Shape s = shape();
    if (s.height > MaxEvaluationDepth || s.size > EvaluationBudget) {
      fail(evaluation);
    } else {
      running = &evaluation;
      result = evaluateIn(evaluation, 0);
    }
  } catch (...) {
    // Only the minimisation nodes allocate while evaluating; out of memory there is no value.
    fail(evaluation);
  }
  running = nullptr;
  lastFailed = evaluation.failed;
  return evaluation.failed ? NaN : result;
}

bool lastEvaluationFailed() { return lastFailed; }
void forgetEvaluationFailure() { lastFailed = false; }

NodeRef ExpressionNode::deriveIn(Derivation& derivation, int depth) {
  if (depth >= MaxEvaluationDepth) throw DerivationTooDeep{};
  auto done = derivation.done.find(this);
  if (done != derivation.done.end()) return done->second.share();
  NodeRef result = derive(derivation, depth + 1);
  derivation.done.emplace(this, result.share());
  return result;
}

I_ExpressionNode* ExpressionNode::derivative(const char* variable) {
  try {
    Derivation derivation;
    derivation.variable = variable;
    return deriveIn(derivation, 0).detach();
  } catch (...) {
    return nullptr;
  }
}

I_ExpressionNode* ExpressionNode::findNode(const char* name) {
  if (name == nullptr) return nullptr;
  const std::string_view wanted = name;
  try {
    NodeWalk walk;
    std::vector<const Child*> pending;
    std::vector<const Child*> children;
    ExpressionNode* own = this;
    for (;;) {
      if (own != nullptr && walk.firstVisit(own)) {
        if (equalsIgnoreCase(own->name(), wanted)) {
          own->addRef();
          return own;
        }
        children.clear();
        own->appendSearchChildren(children);
        // The first child is searched first.
        pending.insert(pending.end(), children.rbegin(), children.rend());
      }
      if (pending.empty()) break;
      const Child* next = pending.back();
      pending.pop_back();
      own = next->own();
      if (own == nullptr) {
        // A node made elsewhere searches itself.
        if (I_ExpressionNode* found = next->get()->findNode(name)) return found;
      }
    }
  } catch (...) {
  }
  return nullptr;
}

int ExpressionNode::setDefinition(I_ExpressionNode* definition) {
  NodeRef refused = NodeRef::adopt(definition);
  return 0;
}

void ExpressionNode::appendChildren(std::vector<const Child*>&) const {}

void ExpressionNode::appendSearchChildren(std::vector<const Child*>&) const {}

void ExpressionNode::definitionsChanged() { ++shapeEpoch; }

ExpressionNode::Shape ExpressionNode::shape() {
  const std::uint64_t epoch = shapeEpoch;
  if (shapeEpoch_ == epoch) return shape_;
  constexpr std::int64_t Saturated = EvaluationBudget + 1;
  // Post-order without recursion: a node is finished once all its children are.
  struct Step {
    ExpressionNode* node;
    bool expanded;
  };
  std::vector<Step> pending{{this, false}};
  std::vector<const Child*> children;
  while (!pending.empty()) {
    Step& step = pending.back();
    ExpressionNode* node = step.node;
    if (node->shapeEpoch_ == epoch) {
      pending.pop_back();
      continue;
    }
    children.clear();
    node->appendChildren(children);
    if (!step.expanded) {
      step.expanded = true;
      for (const Child* child : children) {
        ExpressionNode* own = child->own();
        if (own != nullptr && own->shapeEpoch_ != epoch) pending.push_back({own, false});
      }
      continue;
    }
    Shape s;
    for (const Child* child : children) {
      ExpressionNode* own = child->own();
      // A node made elsewhere cannot be looked into and counts as a leaf.
      Shape c = own != nullptr ? own->shape_ : Shape{};
      s.height = std::max(s.height, std::min(c.height, MaxEvaluationDepth) + 1);
      s.size = std::min(Saturated, s.size + c.size);
    }
    node->shape_ = s;
    node->shapeEpoch_ = epoch;
    pending.pop_back();
  }
  return shape_;
}

bool treeHolds(I_ExpressionNode* root, const I_ExpressionNode* target) {
  if (root == nullptr || target == nullptr) return false;
  if (root == target) return true;
  ExpressionNode* own = ownNode(root);
  if (own == nullptr) return false;
  NodeWalk walk;
  walk.firstVisit(own);
  std::vector<const Child*> pending;
  own->appendChildren(pending);
  while (!pending.empty()) {
    const Child* child = pending.back();
    pending.pop_back();
    if (child->get() == target) return true;
    // A node made outside the library cannot be looked into and counts as a leaf.
    own = child->own();
    if (own != nullptr && walk.firstVisit(own)) own->appendChildren(pending);
  }
  return false;
}

bool sameName(const char* a, const char* b) {
  return a != nullptr && b != nullptr && equalsIgnoreCase(a, b);
}

std::string numberName(double value) {
  return value >= 0 ? platform::formatNumber("%f", value) : platform::formatNumber("(%+f)", value);
}

std::string composedName(std::string name) {
  if (name.size() > MaxComposedNameLength) name.resize(MaxComposedNameLength);
  return name;
}

NodeRef orConstant(NodeRef node, double value, const char* name) {
  if (node) return node;
  return make<ConstantNode>(value, name);
}

NodeRef derivativeOf(I_ExpressionNode* node, Derivation& derivation, int depth) {
  if (node == nullptr) return nullptr;
  if (ExpressionNode* own = ownNode(node)) return own->deriveIn(derivation, depth);
  return NodeRef::adopt(node->derivative(derivation.variable));
}

NodeRef find(I_ExpressionNode* node, const char* name) {
  return node != nullptr ? NodeRef::adopt(node->findNode(name)) : nullptr;
}

}  // namespace ravelin::calc
