// Symbolic derivatives: literal trees, shared sub-trees, and the power rule on |u|^v.

#include <cctype>
#include <cmath>
#include <numbers>
#include <ostream>

#include "calculatorFixture.h"

namespace ravelin::calc::testing {
namespace {

// Differentiates parsed formulas and checks the resulting trees by printed name, by value and by
// node identity. Formulas go through the fixture's parse, the node builds its derivative as a new
// tree, and evaluating that tree reads the definitions current at that moment, so x must be
// defined before the value is taken. The helper cannot use ASSERT because it returns a double; it
// returns NAN instead, which fails the caller's comparison as well.
class RavelinDerivative : public CalculatorTest {
 protected:
  // The value of d(formula)/d(variable) with the definitions as they stand.
  double derivative(const std::string& formula, const char* variable) {
    Node tree = parse(formula);
    EXPECT_TRUE(tree) << formula;
    if (!tree) return NAN;
    Node d = Node::adopt(tree->derivative(variable));
    EXPECT_TRUE(d) << formula;
    return d ? d->evaluate() : NAN;
  }
};

// The names show the trees exactly as the rules build them: the 1 and 0 of x+2 stay as a sum. With
// x=5 the product gives 1*5+1*5 = 10. The parsed tree is a temporary, so the derivative has to
// outlive its source.
TEST_F(RavelinDerivative, NothingIsSimplified) {
  expectLines({{"x=5", 5}});
  Node d = Node::adopt(parse("x+2")->derivative("x"));
  EXPECT_STREQ(d->getName(), "(1+0)");
  EXPECT_EQ(d->evaluate(), 1);
  Node product = Node::adopt(parse("x*x")->derivative("X"));
  EXPECT_STREQ(product->getName(), "((1*x)+(1*x))");
  EXPECT_EQ(product->evaluate(), 10);
}

TEST_F(RavelinDerivative, VariablesAndDefinitionsMatchByNameIgnoringCase) {
  expectLines({{"Gain=3", 3}, {"h=Gain*2", 6}});
  Node gain = parse("Gain");
  Node d = Node::adopt(gain->derivative("GAIN"));
  EXPECT_STREQ(d->getName(), "1");
  // h is Gain*2, so the slope is reached through the definition of h.
  EXPECT_EQ(derivative("h", "gain"), 2);
  EXPECT_EQ(derivative("h", "other"), 0);
  // A definition by another name passes its definition's derivative on, not itself.
  Node passed = Node::adopt(parse("h")->derivative("Gain"));
  EXPECT_EQ(passed->isDefinition(), 0);

  double cell = 4;
  Node v = Node::adopt(calc().variable(&cell, "v"));
  EXPECT_EQ(Node::adopt(v->derivative("V"))->evaluate(), 1);
  EXPECT_EQ(Node::adopt(v->derivative("w"))->evaluate(), 0);
  // A null name gives no node from a bare variable, while the product below still gives a tree,
  // which evaluates to 0.
  EXPECT_FALSE(Node::adopt(v->derivative(nullptr)));
  EXPECT_EQ(Node::adopt(parse("2*h")->derivative(nullptr))->evaluate(), 0);
}

TEST_F(RavelinDerivative, ClampsAndStepsHaveNone) {
  expectLines({{"x=0.5", 0.5}});
  for (const char* formula :
       {"ABS(x)", "FABS(x)", "STEP(x)", "LIMIT(x,0,1)", "MINIMIZE((x-3)^2,x,0,10,1)"}) {
    // At 0.5 the curves of ABS(x) and LIMIT(x,0,1) both have slope 1, so a 0 here shows that the
    // operand's derivative is not passed on.
    EXPECT_EQ(derivative(formula, "x"), 0) << formula;
  }
}

TEST_F(RavelinDerivative, ExpAndSqrtShareTheDifferentiatedNode) {
  expectLines({{"x=1", 1}});
  Node exp = Node::adopt(calc().EXP(parse("x").detach()));
  Node d = Node::adopt(exp->derivative("x"));
  // The lookup goes by printed name, and adopting the result releases the reference again at the
  // end.
  Node shared = Node::adopt(d->findNode(exp->getName()));
  // The node itself, found in the derivative: releasing the derivative leaves it intact.
  EXPECT_EQ(shared.get(), exp.get());
  EXPECT_NEAR(d->evaluate(), std::numbers::e, 1e-15);
  d.reset();
  EXPECT_NEAR(exp->evaluate(), std::numbers::e, 1e-15);
  EXPECT_EQ(derivative("SQRT(x)", "x"), 0.5);
}

struct RuleCase {
  const char* formula;
  double x;
  double expected;
};

// Test names and failure messages show the case by its name, not its bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.formula; }

class RavelinDerivativeRules : public RavelinDerivative,
                               public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RavelinDerivativeRules, MatchesTheCalculus) {
  const RuleCase& c = GetParam();
  // y is 0, so (x-y)^0.5 at 4 gives 0.5/2 = 0.25, and y^0.5 covers a base of zero.
  calc().defineValue(c.x, "x");
  calc().defineValue(0, "y");
  // The tolerance is relative above 1 and absolute below: 1.2e-11 for an expected 12, 1e-12 for
  // 0.25.
  EXPECT_NEAR(derivative(c.formula, "x"), c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected)))
      << c.formula << " at " << c.x;
}

const double Ln2 = std::numbers::ln2;

// POW(x,2,3) is expected to behave as x^6, and LOG(x) at -4 to give 1/x = -0.25.
INSTANTIATE_TEST_SUITE_P(
    Rules, RavelinDerivativeRules,
    ::testing::Values(
        RuleCase{"x^2", 0, 0}, RuleCase{"x^2", -3, -6}, RuleCase{"x^3", 2, 12},
        RuleCase{"2^x", 1, 2 * Ln2}, RuleCase{"x^x", 2, 4 * (Ln2 + 1)}, RuleCase{"y^0.5", 3, 0},
        RuleCase{"(x-y)^0.5", 4, 0.25}, RuleCase{"POW(x,2,3)", 1.5, 6 * std::pow(1.5, 5)},
        RuleCase{"SIN(x)*x", -3, std::sin(-3.0) + -3 * std::cos(-3.0)},
        RuleCase{"COS(x)", 1, -std::sin(1.0)},
        RuleCase{"TAN(x)", 0.5, 1 / std::pow(std::cos(0.5), 2)},
        RuleCase{"ASIN(x)", 0.5, 1 / std::sqrt(0.75)},
        RuleCase{"ACOS(x)", 0.5, -1 / std::sqrt(0.75)}, RuleCase{"ATAN(x)", 2, 0.2},
        RuleCase{"SINH(x)", 1, std::cosh(1.0)}, RuleCase{"COSH(x)", 1, std::sinh(1.0)},
        RuleCase{"TANH(x)", 1, 1 / std::pow(std::cosh(1.0), 2)},
        RuleCase{"EXP(2*x)", 1, 2 * std::exp(2.0)}, RuleCase{"LOG(x)", -4, -0.25},
        RuleCase{"LOG10(x)", 10, 1 / (10 * std::log(10.0))}, RuleCase{"SQR(x)", 3, 6},
        RuleCase{"SQRT(x)", 4, 0.25}, RuleCase{"-x/(x+1)", 1, -0.25}, RuleCase{"x-2*x", 7, -1},
        RuleCase{"CONST(x)", 2, 0}, RuleCase{"FUNC(x)", 2, 1}),
    [](const ::testing::TestParamInfo<RuleCase>& info) {
      // The formula made a test name: letters and digits kept, everything else an underscore.
      std::string name = std::to_string(info.index) + "_";
      // The index in front keeps names unique where a formula appears twice, as x^2 does: 0_x_2
      // and 1_x_2.
      for (const char* c = info.param.formula; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      }
      return name;
    });

}  // namespace
}  // namespace ravelin::calc::testing
