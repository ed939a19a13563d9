#include "calc/expressionNode.h"

#include <cmath>
#include <limits>
#include <unordered_set>

#include "asciiCase.h"
#include "calc/leafNodes.h"
#include "platform/numbers.h"

namespace ravelin::calc {
namespace {

thread_local int evaluationDepth = 0;

struct DepthGuard {
  DepthGuard() { ++evaluationDepth; }
  ~DepthGuard() { --evaluationDepth; }
};

}  // namespace

double ExpressionNode::evaluate() {
  if (evaluationDepth >= MaxEvaluationDepth) return std::numeric_limits<double>::quiet_NaN();
  DepthGuard guard;
  try {
    return value();
  } catch (...) {
    // Only the minimisation nodes allocate while evaluating; out of memory there is no value.
    return std::numeric_limits<double>::quiet_NaN();
  }
}

I_ExpressionNode* ExpressionNode::derivative(const char* variable) {
  try {
    return derive(variable).detach();
  } catch (...) {
    return nullptr;
  }
}

I_ExpressionNode* ExpressionNode::findNode(const char* name) {
  if (name == nullptr) return nullptr;
  if (sameName(getName(), name)) {
    addRef();
    return this;
  }
  return searchChildren(name).detach();
}

int ExpressionNode::setDefinition(I_ExpressionNode* definition) {
  NodeRef refused = NodeRef::adopt(definition);
  return 0;
}

void ExpressionNode::appendChildren(std::vector<I_ExpressionNode*>&) const {}

NodeRef ExpressionNode::searchChildren(const char*) { return nullptr; }

bool treeHolds(I_ExpressionNode* root, const I_ExpressionNode* target) {
  if (root == nullptr || target == nullptr) return false;
  std::unordered_set<const I_ExpressionNode*> visited;
  std::vector<I_ExpressionNode*> pending{root};
  while (!pending.empty()) {
    I_ExpressionNode* node = pending.back();
    pending.pop_back();
    if (node == target) return true;
    if (!visited.insert(node).second) continue;
    // A node made outside the library cannot be looked into and counts as a leaf.
    if (auto* own = dynamic_cast<ExpressionNode*>(node)) own->appendChildren(pending);
  }
  return false;
}

bool sameName(const char* a, const char* b) {
  return a != nullptr && b != nullptr && equalsIgnoreCase(a, b);
}

std::string numberName(double value) {
  return value >= 0 ? platform::formatNumber("%f", value) : platform::formatNumber("(%+f)", value);
}

NodeRef orConstant(NodeRef node, double value, const char* name) {
  if (node) return node;
  return make<ConstantNode>(value, name);
}

NodeRef derivativeOf(I_ExpressionNode* node, const char* variable) {
  return node != nullptr ? NodeRef::adopt(node->derivative(variable)) : nullptr;
}

NodeRef find(I_ExpressionNode* node, const char* name) {
  return node != nullptr ? NodeRef::adopt(node->findNode(name)) : nullptr;
}

}  // namespace ravelin::calc
