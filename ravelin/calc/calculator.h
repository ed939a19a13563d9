/*
 * Turns formulas into expression trees and keeps the named ones in one reference-counted
 * definition list; a number comes out only when a tree is evaluated. Name lookups in that list
 * ignore letter case and return the earliest of several definitions sharing a name. Nodes are
 * shared by reference, so one definition can sit in many trees. One top-level evaluation may make
 * 100 million node visits, nested less than 10000 deep, before it fails and yields NaN.
 */
#pragma once
// The expression calculator: a list of named definitions, the parser working against it, and the
// node factories, behind the exported I_QJCalculator interface.

#include "calc/expressionNode.h"
#include "calc/named.h"
#include "calc/nodeList.h"
#include "ravelin/calculatorInterface.h"

namespace ravelin::calc {

class Calculator final : public Named<I_QJCalculator> {
 public:
  Calculator();

  double evaluate(const char* formula) override;
  I_ExpressionNode* parse(const char* formula, const char* name) override;
  void define(I_ExpressionNode* node, const char* name) override;
  void defineValue(double value, const char* name) override;
  int removeDefinition(const char* name) override;
  I_ExpressionNode* firstDefinition() override;
  I_ExpressionNode* lastDefinition() override;
  I_ExpressionNode* previousDefinition() override;
  I_ExpressionNode* nextDefinition() override;
  I_ExpressionNode* constant(double value, const char* name) override;
  I_ExpressionNode* variable(double* address, const char* name) override;
  I_ExpressionNode* ADD(double left, I_ExpressionNode* right) override;
  I_ExpressionNode* ADD(I_ExpressionNode* left, double right) override;
  I_ExpressionNode* ADD(I_ExpressionNode* left, I_ExpressionNode* right) override;
  I_ExpressionNode* SUB(double left, I_ExpressionNode* right) override;
  I_ExpressionNode* SUB(I_ExpressionNode* left, double right) override;
  I_ExpressionNode* SUB(I_ExpressionNode* left, I_ExpressionNode* right) override;
  I_ExpressionNode* MLT(double left, I_ExpressionNode* right) override;
  I_ExpressionNode* MLT(I_ExpressionNode* left, double right) override;
  I_ExpressionNode* MLT(I_ExpressionNode* left, I_ExpressionNode* right) override;
  I_ExpressionNode* DIV(double left, I_ExpressionNode* right) override;
  I_ExpressionNode* DIV(I_ExpressionNode* left, double right) override;
  I_ExpressionNode* DIV(I_ExpressionNode* left, I_ExpressionNode* right) override;
  I_ExpressionNode* negate(I_ExpressionNode* operand) override;
  I_ExpressionNode* ABS(I_ExpressionNode* operand) override;
  // An ACOS node given a null operand uses the constant 1 in its place, so its value is 0.
  I_ExpressionNode* ACOS(I_ExpressionNode* operand) override;
  I_ExpressionNode* ASIN(I_ExpressionNode* operand) override;
  I_ExpressionNode* ATAN(I_ExpressionNode* operand) override;
  I_ExpressionNode* COS(I_ExpressionNode* operand) override;
  I_ExpressionNode* COSH(I_ExpressionNode* operand) override;
  I_ExpressionNode* EXP(I_ExpressionNode* operand) override;
  I_ExpressionNode* FABS(I_ExpressionNode* operand) override;
  // A definition node can be pointed at another expression later through setDefinition, so it is
  // not folded to a fixed number even while it holds a constant. A new definition whose tree holds
  // the node itself is refused.
  I_ExpressionNode* FUNC(I_ExpressionNode* definition, const char* name) override;
  // INT nodes truncate toward zero and then wrap to 32 bits: -2.7 gives -2, and 3000000000 gives
  // -1294967296.
  I_ExpressionNode* INT(I_ExpressionNode* operand) override;
  I_ExpressionNode* LIMIT(I_ExpressionNode* value, I_ExpressionNode* boundA,
                          I_ExpressionNode* boundB) override;
  I_ExpressionNode* LOG(I_ExpressionNode* operand) override;
  I_ExpressionNode* LOG10(I_ExpressionNode* operand) override;
  // Scans draw on the budget of the top-level evaluation they run in. A grid of 1000 by 1000
  // points over an expression of 101 node visits would need 101 million, which is over the limit
  // of 100 million.
  I_ExpressionNode* MINIMIZE(I_ExpressionNode* expression, I_ExpressionNode* variable1,
                             I_ExpressionNode* from1, I_ExpressionNode* to1,
                             I_ExpressionNode* step1, I_ExpressionNode* variable2,
                             I_ExpressionNode* from2, I_ExpressionNode* to2,
                             I_ExpressionNode* step2) override;
  I_ExpressionNode* MINIMIZE(I_ExpressionNode* expression, I_ExpressionNode* variable,
                             I_ExpressionNode* from, I_ExpressionNode* to,
                             I_ExpressionNode* step) override;
  I_ExpressionNode* POW(I_ExpressionNode* base, I_ExpressionNode* exponent) override;
  I_ExpressionNode* PI() override;
  I_ExpressionNode* SIN(I_ExpressionNode* operand) override;
  I_ExpressionNode* SINH(I_ExpressionNode* operand) override;
  I_ExpressionNode* SQR(I_ExpressionNode* operand) override;
  I_ExpressionNode* SQRT(I_ExpressionNode* operand) override;
  // Only an operand above 0 gives 1; exactly 0 and NaN both give 0.
  I_ExpressionNode* STEP(I_ExpressionNode* operand) override;
  I_ExpressionNode* TAN(I_ExpressionNode* operand) override;
  I_ExpressionNode* TANH(I_ExpressionNode* operand) override;

 private:
  // Appending to a list whose name index is current adds just the new entry, so alternating
  // definitions and lookups does not rebuild the index each time.
  Ref<DefinitionList> definitions_;
};

}  // namespace ravelin::calc
