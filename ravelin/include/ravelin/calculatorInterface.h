#pragma once
// The expression calculator as libravelin.so exports it through _Create_QJCalculator. Callers
// reach every object through these tables only, so the order of the operations is part of the
// interface.
//
// Reference counting: every object starts with one reference and deletes itself when release()
// brings the count to 0. An operation that returns an object hands the caller one reference; a
// factory adopts the references of the nodes passed to it. Failures are silent: a formula that
// does not parse, or an object that cannot be made, gives null.

// The name and reference count every calculator object has.
class NamedObject {
 public:
  virtual const char* getName() = 0;
  // Replaces the name by a copy of `name` (null counts as empty); returns its length plus one.
  virtual int setName(const char* name) = 0;
  virtual void addRef() = 0;
  // Returns the remaining count; the object is gone when it is 0.
  virtual int release() = 0;

 protected:
  virtual ~NamedObject() = default;
};

class I_ExpressionNode : public NamedObject {
 public:
  virtual double evaluate() = 0;
  // A new tree: the derivative with respect to the definition or variable named `variable`
  // (letter case ignored). It may share sub-trees with this one.
  virtual I_ExpressionNode* derivative(const char* variable) = 0;
  // The first node of this tree named `name` (letter case ignored), or null.
  virtual I_ExpressionNode* findNode(const char* name) = 0;
  virtual int reserved1() = 0;
  virtual int reserved2() = 0;
  // Points a definition at `definition` (adopted); 0, with the node released, where that is not
  // possible (not a definition, or `definition` would contain this very node).
  virtual int setDefinition(I_ExpressionNode* definition) = 0;
  virtual int isDefinition() = 0;

 protected:
  ~I_ExpressionNode() override = default;
};

class I_QJCalculator : public NamedObject {
 public:
  // The value of `formula` against the definitions; 0.0 when it does not parse.
  virtual double evaluate(const char* formula) = 0;
  // The tree of `formula`, named `name` when that is not null; null when it does not parse.
  virtual I_ExpressionNode* parse(const char* formula, const char* name) = 0;
  virtual void define(I_ExpressionNode* node, const char* name) = 0;
  virtual void defineValue(double value, const char* name) = 0;
  virtual int removeDefinition(const char* name) = 0;
  virtual I_ExpressionNode* firstDefinition() = 0;
  virtual I_ExpressionNode* lastDefinition() = 0;
  virtual I_ExpressionNode* previousDefinition() = 0;
  virtual I_ExpressionNode* nextDefinition() = 0;
  virtual I_ExpressionNode* constant(double value, const char* name) = 0;
  // The node reads *address at every evaluation; the caller keeps the double alive.
  virtual I_ExpressionNode* variable(double* address, const char* name) = 0;
  virtual I_ExpressionNode* ADD(double left, I_ExpressionNode* right) = 0;
  virtual I_ExpressionNode* ADD(I_ExpressionNode* left, double right) = 0;
  virtual I_ExpressionNode* ADD(I_ExpressionNode* left, I_ExpressionNode* right) = 0;
  virtual I_ExpressionNode* SUB(double left, I_ExpressionNode* right) = 0;
  virtual I_ExpressionNode* SUB(I_ExpressionNode* left, double right) = 0;
  virtual I_ExpressionNode* SUB(I_ExpressionNode* left, I_ExpressionNode* right) = 0;
  virtual I_ExpressionNode* MLT(double left, I_ExpressionNode* right) = 0;
  virtual I_ExpressionNode* MLT(I_ExpressionNode* left, double right) = 0;
  virtual I_ExpressionNode* MLT(I_ExpressionNode* left, I_ExpressionNode* right) = 0;
  virtual I_ExpressionNode* DIV(double left, I_ExpressionNode* right) = 0;
  virtual I_ExpressionNode* DIV(I_ExpressionNode* left, double right) = 0;
  virtual I_ExpressionNode* DIV(I_ExpressionNode* left, I_ExpressionNode* right) = 0;
  virtual I_ExpressionNode* negate(I_ExpressionNode* operand) = 0;
  virtual I_ExpressionNode* ABS(I_ExpressionNode* operand) = 0;
  virtual I_ExpressionNode* ACOS(I_ExpressionNode* operand) = 0;
  virtual I_ExpressionNode* ASIN(I_ExpressionNode* operand) = 0;
  virtual I_ExpressionNode* ATAN(I_ExpressionNode* operand) = 0;
  virtual I_ExpressionNode* COS(I_ExpressionNode* operand) = 0;
  virtual I_ExpressionNode* COSH(I_ExpressionNode* operand) = 0;
  virtual I_ExpressionNode* EXP(I_ExpressionNode* operand) = 0;
  virtual I_ExpressionNode* FABS(I_ExpressionNode* operand) = 0;
  virtual I_ExpressionNode* FUNC(I_ExpressionNode* definition, const char* name) = 0;
  virtual I_ExpressionNode* INT(I_ExpressionNode* operand) = 0;
  virtual I_ExpressionNode* LIMIT(I_ExpressionNode* value, I_ExpressionNode* boundA,
                                  I_ExpressionNode* boundB) = 0;
  virtual I_ExpressionNode* LOG(I_ExpressionNode* operand) = 0;
  virtual I_ExpressionNode* LOG10(I_ExpressionNode* operand) = 0;
  virtual I_ExpressionNode* MINIMIZE(I_ExpressionNode* expression, I_ExpressionNode* variable1,
                                     I_ExpressionNode* from1, I_ExpressionNode* to1,
                                     I_ExpressionNode* step1, I_ExpressionNode* variable2,
                                     I_ExpressionNode* from2, I_ExpressionNode* to2,
                                     I_ExpressionNode* step2) = 0;
  virtual I_ExpressionNode* MINIMIZE(I_ExpressionNode* expression, I_ExpressionNode* variable,
                                     I_ExpressionNode* from, I_ExpressionNode* to,
                                     I_ExpressionNode* step) = 0;
  virtual I_ExpressionNode* POW(I_ExpressionNode* base, I_ExpressionNode* exponent) = 0;
  virtual I_ExpressionNode* PI() = 0;
  virtual I_ExpressionNode* SIN(I_ExpressionNode* operand) = 0;
  virtual I_ExpressionNode* SINH(I_ExpressionNode* operand) = 0;
  virtual I_ExpressionNode* SQR(I_ExpressionNode* operand) = 0;
  virtual I_ExpressionNode* SQRT(I_ExpressionNode* operand) = 0;
  virtual I_ExpressionNode* STEP(I_ExpressionNode* operand) = 0;
  virtual I_ExpressionNode* TAN(I_ExpressionNode* operand) = 0;
  virtual I_ExpressionNode* TANH(I_ExpressionNode* operand) = 0;

 protected:
  ~I_QJCalculator() override = default;
};
