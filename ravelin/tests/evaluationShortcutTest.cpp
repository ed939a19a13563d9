// The shortcuts evaluation takes: squares without pow, SQR evaluating its operand once, fixed
// sub-expressions worked out once. None may change a value, and nothing that can change is fixed.

#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include "calc/expressionNode.h"
#include "calculatorFixture.h"

namespace ravelin::calc::testing {
namespace {

using RavelinEvaluationShortcuts = CalculatorTest;

std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

TEST_F(RavelinEvaluationShortcuts, SquaresAreProductsToTheBit) {
  double x = 0;
  calc().define(calc().variable(&x, "x"), "x");
  Node power = parse("x^2");
  Node product = parse("x*x");
  Node sqr = parse("SQR(x+1)");
  Node sum = parse("(x+1)*(x+1)");
  Node negative = parse("(0-x)^2");
  std::mt19937_64 random(25);
  std::uniform_int_distribution<int> exponent(-300, 300);
  for (int i = 0; i < 100000; ++i) {
    x = std::ldexp(std::generate_canonical<double, 53>(random) - 0.5, exponent(random));
    ASSERT_EQ(bits(power->evaluate()), bits(product->evaluate())) << x;
    ASSERT_EQ(bits(negative->evaluate()), bits(product->evaluate())) << x;
    ASSERT_EQ(bits(sqr->evaluate()), bits(sum->evaluate())) << x;
  }
  for (double special :
       {0.0, -0.0, double(INFINITY), -double(INFINITY), double(NAN), 1e300, 5e-324}) {
    x = special;
    EXPECT_TRUE(sameValue(power->evaluate(), x * x)) << special;
    EXPECT_TRUE(sameValue(sqr->evaluate(), (x + 1) * (x + 1))) << special;
  }
  // Any other exponent still goes through pow with the base's sign dropped.
  x = -3;
  expectLines({{"x^3", 27}, {"x^0.5", std::sqrt(3.0)}, {"x^(1+1)", 9}});
}

// Evaluating the operand twice would take twice the work of one evaluation's budget.
TEST_F(RavelinEvaluationShortcuts, SqrEvaluatesItsOperandOnce) {
  ASSERT_TRUE(value("a0=1"));
  int k = 1;
  // The chain doubles its work at each level; stop where one evaluation takes over half the
  // budget.
  for (; k < 40; ++k) {
    ASSERT_TRUE(value("a" + std::to_string(k) + "=a" + std::to_string(k - 1) + "+a" +
                      std::to_string(k - 1)));
    if (parse("a" + std::to_string(k))->evaluate() > 0 &&
        std::ldexp(3.0, k) > ExpressionNode::EvaluationBudget / 2) {
      break;
    }
  }
  const std::string top = "a" + std::to_string(k);
  std::optional<double> squared = value("SQR(" + top + ")");
  ASSERT_TRUE(squared);
  EXPECT_EQ(*squared, std::ldexp(1.0, 2 * k));
  EXPECT_FALSE(lastEvaluationFailed());
  // The same work written out twice does not fit.
  std::optional<double> twice = value(top + "*" + top);
  ASSERT_TRUE(twice);
  EXPECT_TRUE(lastEvaluationFailed());
}

TEST_F(RavelinEvaluationShortcuts, OnlyWhatCannotChangeIsFixed) {
  double v = 1;
  calc().define(calc().variable(&v, "v"), "v");
  Node withVariable = parse("v*2+3*4");
  Node fixed = parse("3*4+SIN(0)+LIMIT(7,0,5)-(2^3)");
  EXPECT_EQ(withVariable->evaluate(), 14);
  EXPECT_EQ(fixed->evaluate(), 9);
  v = 10;
  EXPECT_EQ(withVariable->evaluate(), 32);
  // A definition may be pointed elsewhere at any time, and everything above it follows.
  expectLines({{"x=1", 1},
               {"y=x*2+1", 3},
               {"x=5", 5},
               {"y", 11},
               {"z=2*3", 6},
               {"w=z+1", 7},
               {"z=10", 10},
               {"w", 11}});
  // A scan moves its variable while the expression above it is evaluated.
  expectLines({{"x=0", 0}, {"x+MINIMIZE((x-3)^2,x,0,10,1)", 6}});
  // INT can be redefined through the interface like a definition.
  Node truncated = parse("INT(2.5)");
  EXPECT_EQ(truncated->evaluate(), 2);
  EXPECT_EQ(truncated->setDefinition(calc().constant(7.9, nullptr)), 1);
  EXPECT_EQ(truncated->evaluate(), 7);
}

}  // namespace
}  // namespace ravelin::calc::testing
