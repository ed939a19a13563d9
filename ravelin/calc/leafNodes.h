#pragma once
// The leaves of an expression tree: numbers and variables.

#include <memory>

#include "calc/expressionNode.h"

namespace ravelin::calc {

class ConstantNode final : public ExpressionNode {
 public:
  // A null name gives the name made from the value (numberName).
  ConstantNode(double value, const char* name);

 protected:
  double value(Evaluation&, int) override { return value_; }
  NodeRef derive(Derivation& derivation, int depth) override;

 private:
  double value_;
};

// Reads a double at every evaluation: either one its creator owns and keeps alive, or, for the
// MINIMIZE scan, a cell of its own, so that the scan position outlives any redefinition of the
// scanned variable while the node is referenced.
class VariableNode final : public ExpressionNode {
 public:
  VariableNode(const double* address, const char* name);
  // A node with its own cell, initialised to `initial`.
  VariableNode(double initial, const char* name);

  // The node's own cell; null for a node that reads someone else's double.
  double* cell() { return own_.get(); }

 protected:
  double value(Evaluation&, int) override { return *address_; }
  NodeRef derive(Derivation& derivation, int depth) override;

 private:
  std::unique_ptr<double> own_;
  const double* address_;
};

}  // namespace ravelin::calc
