/*
 * Builds expression trees from operands or from formula text, and keeps a list of named
 * definitions that the parser is given with each formula. Operands come in as raw pointers whose
 * reference passes to the factory: they are adopted first, then the node is made inside guarded,
 * which hands the caller a raw pointer or null. An operand is thus used up even when the call
 * fails, and the caller must not release it afterwards. Overloads that take a plain number turn it
 * into a constant node and give the result a name that shows the number.
 */
#include "calc/calculator.h"

#include <numbers>

#include "calc/binaryNodes.h"
#include "calc/definitionNode.h"
#include "calc/functionNodes.h"
#include "calc/leafNodes.h"
#include "calc/limitNode.h"
#include "calc/minimizeNodes.h"
#include "calc/parser.h"
#include "platform/numbers.h"

namespace ravelin::calc {
namespace {

// Takes over the caller's reference without adding one; NodeRef::share is used where the other
// holder keeps its own.
NodeRef adopt(I_ExpressionNode* node) { return NodeRef::adopt(node); }

// Runs a factory with the operands already adopted, so that they are released whatever happens;
// an object that cannot be made (out of memory) gives null.
template <class Build>
I_ExpressionNode* guarded(Build build) {
  // detach gives up the reference without releasing it, so it passes to the caller. No exception
  // leaves a factory built on this.
  try {
    return NodeRef(build()).detach();
  } catch (...) {
    return nullptr;
  }
}

// The null name leaves the constant to name itself.
NodeRef number(double value) { return make<ConstantNode>(value, nullptr); }

// A two-operand node of a number and a node, renamed in the form that shows the number as
// written.
template <class Node>
NodeRef mixed(NodeRef left, NodeRef right, const std::string& name) {
  // The constructor has already named the node after its children, so the new name must be set
  // afterwards.
  NodeRef node = make<Node>(std::move(left), std::move(right));
  node->setName(composedName(name).c_str());
  return node;
}

// Returns a copy, so the text stays usable once the operand has been moved into its new parent.
std::string nameOf(const NodeRef& node) { return node->getName(); }

I_ExpressionNode* function(FunctionKind kind, I_ExpressionNode* operand) {
  // Adopted outside the lambda, so the operand is released even when making the node throws.
  NodeRef o = adopt(operand);
  return guarded([&] { return makeFunction(kind, std::move(o)); });
}

}  // namespace

// The list is made here and used without a null check by the other methods.
Calculator::Calculator() : Named("Unknown"), definitions_(make<DefinitionList>()) {}

// A null formula, a formula that gives no tree and an exception all yield 0.0, so a caller cannot
// tell these from a formula whose value is 0. The tree is dropped on return.
double Calculator::evaluate(const char* formula) {
  if (formula == nullptr) return 0.0;
  try {
    NodeRef tree = parseExpression(formula, definitions_.share());
    return tree ? tree->evaluate() : 0.0;
  } catch (...) {
    return 0.0;
  }
}

I_ExpressionNode* Calculator::parse(const char* formula, const char* name) {
  if (formula == nullptr) return nullptr;
  return guarded([&] {
    NodeRef tree = parseExpression(formula, definitions_.share());
    // Without a name the tree keeps the one it got while it was parsed.
    if (tree && name != nullptr) tree->setName(name);
    return tree;
  });
}

void Calculator::define(I_ExpressionNode* node, const char* name) {
  // Adopted before anything else, so the node is released on each way out that does not hand it
  // on.
  NodeRef definition = adopt(node);
  if (!definition) return;
  try {
    // An empty name counts as missing, and the node's own name becomes the key.
    std::string key = (name != nullptr && *name != '\0') ? name : definition->getName();
    if (NodeRef existing = NodeRef::share(definitions_->find(key.c_str()))) {
      // The definition keeps its place and identity, so every tree that uses it sees the new
      // formula; a formula that contains the definition itself is refused there.
      existing->setDefinition(definition.detach());
      return;
    }
    // The list is searched by name, so what goes in must be a definition that carries the key. A
    // plain node, or a definition called "a" that is to be known as "b", is wrapped in a new
    // DefinitionNode named "b".
    if (definition->isDefinition() == 0 || !sameName(definition->getName(), key.c_str())) {
      definition = make<DefinitionNode>(key, std::move(definition));
    }
    // The list takes over the reference. An exception on the way here is swallowed, and the caller
    // gets no sign that the name was not defined.
    definitions_->append(definition.detach());
  } catch (...) {
  }
}

void Calculator::defineValue(double value, const char* name) {
  // If the constant cannot be made, define receives null and does nothing. With a null name the
  // constant's own name becomes the key.
  define(constant(value, name), name);
}

int Calculator::removeDefinition(const char* name) {
  // This extra reference keeps the node alive while the list lets go of it. It is then given up by
  // hand, because the result of release() is the return value; an unknown name gives 0.
  NodeRef definition = NodeRef::share(definitions_->find(name));
  if (!definition) return 0;
  definitions_->remove(definition.get());
  return definition.detach()->release();
}

// These four calls take no position, so the place of a walk is kept in the list and two walks at
// once would disturb each other.
I_ExpressionNode* Calculator::firstDefinition() { return definitions_->first(); }
I_ExpressionNode* Calculator::lastDefinition() { return definitions_->last(); }
I_ExpressionNode* Calculator::previousDefinition() { return definitions_->previous(); }
I_ExpressionNode* Calculator::nextDefinition() { return definitions_->next(); }

I_ExpressionNode* Calculator::constant(double value, const char* name) {
  return guarded([&] { return make<ConstantNode>(value, name); });
}

I_ExpressionNode* Calculator::variable(double* address, const char* name) {
  // There is nothing to read behind a null address.
  if (address == nullptr) return nullptr;
  // The node is given the address, not the present value, so the variable must exist for as long
  // as a tree may read it.
  return guarded([&] { return make<VariableNode>(address, name); });
}

I_ExpressionNode* Calculator::ADD(double left, I_ExpressionNode* right) {
  NodeRef r = adopt(right);
  return guarded([&] {
    // The name is composed from the operand, so null must be replaced here; the node's constructor
    // would do it too late.
    r = orZero(std::move(r));
    // The sign comes from %+f, and the node is written first although the number is the left
    // operand: 2 and x give "(x+2.000000)", -2 and x give "(x-2.000000)".
    std::string name = "(" + nameOf(r) + platform::formatNumber("%+f", left) + ")";
    return mixed<AddNode>(number(left), std::move(r), name);
  });
}

I_ExpressionNode* Calculator::ADD(I_ExpressionNode* left, double right) {
  NodeRef l = adopt(left);
  return guarded([&] {
    l = orZero(std::move(l));
    std::string name = "(" + nameOf(l) + platform::formatNumber("%+f", right) + ")";
    return mixed<AddNode>(std::move(l), number(right), name);
  });
}

I_ExpressionNode* Calculator::ADD(I_ExpressionNode* left, I_ExpressionNode* right) {
  NodeRef l = adopt(left), r = adopt(right);
  return guarded([&] { return make<AddNode>(std::move(l), std::move(r)); });
}

I_ExpressionNode* Calculator::SUB(double left, I_ExpressionNode* right) {
  NodeRef r = adopt(right);
  return guarded([&] {
    r = orZero(std::move(r));
    // Here the order shows, so the number stays in front: 5 and x give "(5.000000-x)".
    std::string name = platform::formatNumber("(%f-", left) + nameOf(r) + ")";
    return mixed<SubNode>(number(left), std::move(r), name);
  });
}

I_ExpressionNode* Calculator::SUB(I_ExpressionNode* left, double right) {
  NodeRef l = adopt(left);
  return guarded([&] {
    l = orZero(std::move(l));
    // The number is negated for the name only: x and 3 give "(x-3.000000)", x and -3 give
    // "(x+3.000000)". The node itself subtracts the number as it was passed.
    std::string name = "(" + nameOf(l) + platform::formatNumber("%+f", -right) + ")";
    return mixed<SubNode>(std::move(l), number(right), name);
  });
}

I_ExpressionNode* Calculator::SUB(I_ExpressionNode* left, I_ExpressionNode* right) {
  NodeRef l = adopt(left), r = adopt(right);
  return guarded([&] { return make<SubNode>(std::move(l), std::move(r)); });
}

I_ExpressionNode* Calculator::MLT(double left, I_ExpressionNode* right) {
  NodeRef r = adopt(right);
  return guarded([&] {
    // A null operand counts as 0 here, so the product is 0; in the overload with the number on the
    // right it counts as 1, so the product is the number.
    r = orZero(std::move(r));
    std::string name = platform::formatNumber("(%f*", left) + nameOf(r) + ")";
    return mixed<MultiplyNode>(number(left), std::move(r), name);
  });
}

I_ExpressionNode* Calculator::MLT(I_ExpressionNode* left, double right) {
  NodeRef l = adopt(left);
  return guarded([&] {
    l = orOne(std::move(l));
    // The number is written first although it is the right operand: x and 2 give "(2.000000*x)".
    std::string name = platform::formatNumber("(%f*", right) + nameOf(l) + ")";
    return mixed<MultiplyNode>(std::move(l), number(right), name);
  });
}

I_ExpressionNode* Calculator::MLT(I_ExpressionNode* left, I_ExpressionNode* right) {
  NodeRef l = adopt(left), r = adopt(right);
  return guarded([&] { return make<MultiplyNode>(std::move(l), std::move(r)); });
}

I_ExpressionNode* Calculator::DIV(double left, I_ExpressionNode* right) {
  NodeRef r = adopt(right);
  return guarded([&] {
    // A missing divisor counts as 1, so 6 divided by null is 6.
    r = orOne(std::move(r));
    std::string name = platform::formatNumber("(%f/", left) + nameOf(r) + ")";
    return mixed<DivideNode>(number(left), std::move(r), name);
  });
}

I_ExpressionNode* Calculator::DIV(I_ExpressionNode* left, double right) {
  NodeRef l = adopt(left);
  // No name is composed here: the node names itself from its operands, and its constructor
  // replaces a null left operand with 0.
  return guarded([&] { return make<DivideNode>(std::move(l), right); });
}

I_ExpressionNode* Calculator::DIV(I_ExpressionNode* left, I_ExpressionNode* right) {
  NodeRef l = adopt(left), r = adopt(right);
  return guarded([&] { return make<DivideNode>(std::move(l), std::move(r)); });
}

I_ExpressionNode* Calculator::negate(I_ExpressionNode* operand) {
  NodeRef o = adopt(operand);
  return guarded([&] { return make<NegateNode>(std::move(o)); });
}

// The one-operand functions from here to TANH differ only in the kind they pass; function adopts
// the operand and makes the node.
I_ExpressionNode* Calculator::ABS(I_ExpressionNode* operand) {
  return function(FunctionKind::Abs, operand);
}
I_ExpressionNode* Calculator::ACOS(I_ExpressionNode* operand) {
  return function(FunctionKind::Acos, operand);
}
I_ExpressionNode* Calculator::ASIN(I_ExpressionNode* operand) {
  return function(FunctionKind::Asin, operand);
}
I_ExpressionNode* Calculator::ATAN(I_ExpressionNode* operand) {
  return function(FunctionKind::Atan, operand);
}
I_ExpressionNode* Calculator::COS(I_ExpressionNode* operand) {
  return function(FunctionKind::Cos, operand);
}
I_ExpressionNode* Calculator::COSH(I_ExpressionNode* operand) {
  return function(FunctionKind::Cosh, operand);
}
I_ExpressionNode* Calculator::EXP(I_ExpressionNode* operand) {
  return function(FunctionKind::Exp, operand);
}
// Has a kind of its own and is not an alias of ABS.
I_ExpressionNode* Calculator::FABS(I_ExpressionNode* operand) {
  return function(FunctionKind::Fabs, operand);
}
I_ExpressionNode* Calculator::LOG(I_ExpressionNode* operand) {
  return function(FunctionKind::Log, operand);
}
I_ExpressionNode* Calculator::LOG10(I_ExpressionNode* operand) {
  return function(FunctionKind::Log10, operand);
}
I_ExpressionNode* Calculator::SIN(I_ExpressionNode* operand) {
  return function(FunctionKind::Sin, operand);
}
I_ExpressionNode* Calculator::SINH(I_ExpressionNode* operand) {
  return function(FunctionKind::Sinh, operand);
}
I_ExpressionNode* Calculator::SQR(I_ExpressionNode* operand) {
  return function(FunctionKind::Sqr, operand);
}
I_ExpressionNode* Calculator::SQRT(I_ExpressionNode* operand) {
  return function(FunctionKind::Sqrt, operand);
}
I_ExpressionNode* Calculator::STEP(I_ExpressionNode* operand) {
  return function(FunctionKind::Step, operand);
}
I_ExpressionNode* Calculator::TAN(I_ExpressionNode* operand) {
  return function(FunctionKind::Tan, operand);
}
I_ExpressionNode* Calculator::TANH(I_ExpressionNode* operand) {
  return function(FunctionKind::Tanh, operand);
}

I_ExpressionNode* Calculator::FUNC(I_ExpressionNode* definition, const char* name) {
  NodeRef d = adopt(definition);
  return guarded([&] {
    d = orZero(std::move(d));
    // Only a null name falls back to the operand's name; an empty one is kept, unlike in define.
    // The key is taken before the operand is moved away.
    std::string key = name != nullptr ? name : d->getName();
    // The operand is wrapped even if it is a definition already, and the result is not entered in
    // definitions_; that takes a call to define.
    return make<DefinitionNode>(std::move(key), std::move(d));
  });
}

I_ExpressionNode* Calculator::INT(I_ExpressionNode* operand) {
  NodeRef o = adopt(operand);
  return guarded([&] { return make<IntNode>(std::move(o)); });
}

I_ExpressionNode* Calculator::LIMIT(I_ExpressionNode* value, I_ExpressionNode* boundA,
                                    I_ExpressionNode* boundB) {
  NodeRef v = adopt(value), a = adopt(boundA), b = adopt(boundB);
  // The bounds are passed on in the order given, without comparing them here.
  return guarded([&] { return make<LimitNode>(std::move(v), std::move(a), std::move(b)); });
}

I_ExpressionNode* Calculator::MINIMIZE(I_ExpressionNode* expression, I_ExpressionNode* variable1,
                                       I_ExpressionNode* from1, I_ExpressionNode* to1,
                                       I_ExpressionNode* step1, I_ExpressionNode* variable2,
                                       I_ExpressionNode* from2, I_ExpressionNode* to2,
                                       I_ExpressionNode* step2) {
  // All nine operands are adopted before the node is made, so none is lost if that fails. The two
  // variables each bring their own range and step.
  NodeRef e = adopt(expression), v1 = adopt(variable1), f1 = adopt(from1), t1 = adopt(to1),
          s1 = adopt(step1), v2 = adopt(variable2), f2 = adopt(from2), t2 = adopt(to2),
          s2 = adopt(step2);
  return guarded([&] {
    return make<Minimize2Node>(std::move(e), std::move(v1), std::move(f1), std::move(t1),
                               std::move(s1), std::move(v2), std::move(f2), std::move(t2),
                               std::move(s2));
  });
}

I_ExpressionNode* Calculator::MINIMIZE(I_ExpressionNode* expression, I_ExpressionNode* variable,
                                       I_ExpressionNode* from, I_ExpressionNode* to,
                                       I_ExpressionNode* step) {
  NodeRef e = adopt(expression), v = adopt(variable), f = adopt(from), t = adopt(to),
          s = adopt(step);
  return guarded([&] {
    return make<MinimizeNode>(std::move(e), std::move(v), std::move(f), std::move(t), std::move(s));
  });
}

I_ExpressionNode* Calculator::POW(I_ExpressionNode* base, I_ExpressionNode* exponent) {
  NodeRef b = adopt(base), e = adopt(exponent);
  // PowerNode puts 1 in place of a null operand and drops the sign of the base, so -2 to the power
  // 3 evaluates to 8.
  return guarded([&] { return make<PowerNode>(std::move(b), std::move(e)); });
}

I_ExpressionNode* Calculator::PI() {
  // Each call makes a new constant, which shows as "PI" in composed names instead of as digits.
  return guarded([] { return make<ConstantNode>(std::numbers::pi, "PI"); });
}

}  // namespace ravelin::calc
