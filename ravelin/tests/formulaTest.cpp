// The formula language as users write it.

#include <clocale>
#include <cmath>
#include <limits>
#include <numbers>

#include "calculatorFixture.h"

namespace ravelin::calc::testing {
namespace {

// Runs formulas through the calculator and compares each result with a number or with a failure.
// Most tests hand expectLines a list of texts with their expected results, where Fail, an empty
// optional, stands for a text that gives no value. The lines of one list share their definitions,
// so their order is part of the test. The later tests go below that level: they keep a parsed tree
// across a redefinition, call evaluate directly, or change the process locale around a
// calculation.
constexpr auto Fail = std::nullopt;
const double Inf = std::numeric_limits<double>::infinity();
// NaN compares unequal even to itself, so a result expected to be NaN cannot be confirmed with a
// plain ==.
const double NaN = std::numeric_limits<double>::quiet_NaN();

using RavelinFormula = CalculatorTest;

// Blank text, which here includes the backspace character, and empty parentheses count as 0 and
// not as a failure.
TEST_F(RavelinFormula, EmptyTextIsZero) { expectLines({{"", 0}, {" \t\r\n\b", 0}, {"()", 0}}); }

TEST_F(RavelinFormula, DefinitionsFollowLaterRedefinitions) {
  // y keeps the expression x*3 and not the number 6, so x=5 turns it into 15. Names ignore case: Y
  // finds y.
  expectLines({{"x=2", 2}, {"y=x*3", 6}, {"y", 6}, {"x=5", 5}, {"y", 15}, {"Y", 15}});
}

TEST_F(RavelinFormula, SelfReferenceIsEvaluatedAtOnce) {
  // Stored as an expression, n=n+1 would refer to itself without end. The right side is worked out
  // with the old n instead, giving 1, then 2, then 3.
  expectLines({{"n=1", 1}, {"n=n+1", 2}, {"n", 2}, {"n=n+1", 3}, {"n", 3}});
}

TEST_F(RavelinFormula, StatementsWithSeveralNames) {
  // Each name gets 3 for itself. The later b=4 leaves a at 3, so a does not refer to b.
  expectLines({{"a=b=3", 3}, {"a", 3}, {"b", 3}, {"b=4", 4}, {"a", 3}});
}

TEST_F(RavelinFormula, StatementsThatRemoveOrClear) {
  // The same text x= has opposite effects depending on state: it defines an absent x as 0 and
  // removes a present one. A removed name then fails instead of reading as 0.
  expectLines({{"x=", 0},  // no x yet: defined as 0
               {"x", 0},
               {"x=7", 7},
               {"x=", 0},  // removes x
               {"x", Fail},
               {"p=1", 1},
               {"q=2", 2},
               {"=", 0},  // removes everything
               {"p", Fail},
               {"q", Fail}});
}

TEST_F(RavelinFormula, StatementWithoutANameFails) {
  // The x line after x==1 checks that the failed statement left no definition behind.
  expectLines({{"=5", Fail}, {"x==1", Fail}, {"x", Fail}, {"(x=3)*2", Fail}});
}

TEST_F(RavelinFormula, OperatorsGroupFromTheLeftInPasses) {
  // The sign is applied before the power, so -2^2 is (-2)^2 = 4, and 2^3^2 is (2^3)^2 = 64. In
  // 1e308*10/10 the quotient 10/10 is taken first; multiplying first would overflow to infinity.
  expectLines({{"-2^2", 4},
               {"2^3^2", 64},
               {"2^-1", 0.5},
               {"1-2-3", -4},
               {"2*-3", -6},
               {"--2", 2},
               {"8/4/2", 1},
               // "/" binds tighter than "*": the product comes last.
               {"1e308*10/10", 1e308},
               {"2*3/4", 1.5},
               {"6/3*2", 4},
               {"2+3*4^2", 50},
               {"(1+2)*[3]", 9},
               {"{1+2}*3", 9},
               {"-(2+3)", -5},
               {"2*/3", 0},
               {"2*", 2}});
}

TEST_F(RavelinFormula, NumbersFollowIeeeRules) {
  // Overflow, underflow and division by zero give infinity, 0 or NaN as ordinary values, not
  // failures.
  expectLines({{"1e400", Inf},
               {"-1e400", -Inf},
               {"1e-400", 0},
               {"0/0", NaN},
               {"1/0", Inf},
               {"-1/0", -Inf},
               {".5", 0.5},
               {"1.", 1},
               {"1.5e3", 1500}});
}

TEST_F(RavelinFormula, UnitSuffixes) {
  // Case does not separate milli from mega: 1M is 0.001 and only Meg gives 1e6. 1milli begins with
  // mil, so it is 2.54e-5. Letters after a recognised suffix are ignored, as in 1meters and 2.2uF,
  // and blanks inside a number are dropped, so 1 0k is 10000.
  expectLines({{"10k+1", 10001},
               {"1 k", 1000},
               {"1 0k", 10000},
               {"1meters", 0.001},
               {"1M", 0.001},
               {"1Meg", 1e6},
               {"1MEG", 1e6},
               {"1milli", 2.54e-5},
               {"3mil", 3 * 2.54e-5},
               {"1e3k", 1e6},
               {"2.2uF", 2.2 * 1e-6},
               {"4.7p", 4.7 * 1e-12},
               {"1n", 1e-9},
               {"10F", 10 * 1e-15},
               {"2T", 2e12},
               {"3G", 3e9},
               {"1Meg/10k", 100}});
}

TEST_F(RavelinFormula, MalformedTextsFail) {
  // Letters that do not begin with a known suffix fail, as in 5V and 10Hz, and so do digits after
  // a suffix, as in 1k2. Brackets must close with their own kind.
  expectLines({{"(1]", Fail},
               {"(1", Fail},
               {"1)", Fail},
               {"5V", Fail},
               {"10Hz", Fail},
               {"7x", Fail},
               {"1k2", Fail},
               {"2(3)", Fail},
               {"1,2", Fail},
               {"foo(1)", Fail},
               {"foo", Fail},
               {"SIN(foo)", Fail},
               {"1e", Fail},
               {"#", Fail}});
}

TEST_F(RavelinFormula, KeywordDefaults) {
  // A bare keyword and one with empty parentheses can differ: MLT is 0 but MLT() is 1, while POW
  // is 1 but POW() is 0. PI ignores its arguments.
  expectLines({{"MLT()", 1},
               {"MLT", 0},
               {"POW", 1},
               {"POW()", 0},
               {"ADD()", 0},
               {"COS", 1},
               {"cosh()", 1},
               {"EXP", 1},
               {"STEP", 0},
               {"LIMIT()", 0},
               {"LIMIT", 0},
               {"MINIMIZE()", 0},
               {"sin(0)", 0},
               {"SIN", 0},
               {"PI", std::numbers::pi},
               {"pi(1,2)", std::numbers::pi}});
}

TEST_F(RavelinFormula, KeywordFunctions) {
  // Further arguments fold from the left: POW(2,3,2) is 8^2 = 64. POW, SQRT, LOG and LOG10 work on
  // the magnitude, so POW(-2,3) is 8 and LOG10(-100) is 2. STEP is 1 only above zero, so 0 and NaN
  // both give 0.
  expectLines({{"ADD(1,2,3)", 6},
               {"SUB(10,1,2)", 7},
               {"MLT(2,3,4)", 24},
               {"DIV(8,4,2)", 1},
               {"POW(2,3,2)", 64},
               {"POW(-2,3)", 8},
               {"SQRT(-4)", 2},
               {"SQR(-3)", 9},
               {"LOG(-1)", 0},
               {"LOG10(0)", -Inf},
               {"LOG10(-100)", 2},
               {"EXP(1)", std::exp2(std::numbers::log2e)},
               {"ABS(-2)", 2},
               {"FABS(-2)", 2},
               {"ATAN(1)", std::atan2(1.0, 1.0)},
               {"STEP(0)", 0},
               {"STEP(1e-300)", 1},
               {"STEP(0/0)", 0},
               {"sin(1,2,3)", std::sin(1.0)}});
}

TEST_F(RavelinFormula, LimitClampsBetweenItsBoundsInEitherOrder) {
  // Bounds 3 and 1 are taken as 1 to 3, so 5 becomes 3 and 0 becomes 1. NaN ends at the lower
  // bound. With bounds left out the results are as if the lower were 0 and the upper one above the
  // lower: LIMIT(5,3) is 4.
  expectLines({{"LIMIT(5,3,1)", 3},
               {"LIMIT(0,3,1)", 1},
               {"LIMIT(2,1,3)", 2},
               {"LIMIT(0/0,1,3)", 1},
               {"LIMIT(5,3)", 4},
               {"LIMIT(5)", 1}});
}

TEST_F(RavelinFormula, IntTruncatesToThirtyTwoBits) {
  // Values wrap modulo 2^32: 3e9 - 4294967296 is -1294967296. 1e19 is beyond the signed 64-bit
  // range and gives 0, as infinity and NaN do.
  expectLines({{"INT(3e9)", -1294967296},
               {"INT(-2.7)", -2},
               {"INT(2.7)", 2},
               {"INT(-3e9)", 1294967296},
               {"INT(4294967296+5)", 5},
               {"INT(1e19)", 0},
               {"INT(-1e19)", 0},
               {"INT(1/0)", 0},
               {"INT(0/0)", 0}});
}

TEST_F(RavelinFormula, ConstKeepsTheValueWhileFuncFollows) {
  // CONST stores the number x had at that moment, so c stays 1 after x=2, while f and g are worked
  // out again from the new x.
  expectLines({{"x=1", 1},
               {"c=CONST(x)", 1},
               {"f=FUNC(x)", 1},
               {"g=FUNC(x+1)", 2},
               {"x=2", 2},
               {"c", 1},
               {"f", 2},
               {"g", 3}});
}

TEST_F(RavelinFormula, TreeParsedEarlierSeesRedefinition) {
  calc().defineValue(1, "x");
  Node tree = parse("x+1");
  ASSERT_TRUE(tree);
  // The tree looks x up when it is evaluated, so the same node gives 2 now and 6 after the
  // redefinition, with no new parse.
  EXPECT_EQ(tree->evaluate(), 2);
  calc().defineValue(5, "X");
  EXPECT_EQ(tree->evaluate(), 6);
}

TEST_F(RavelinFormula, EvaluateGivesZeroForWhatDoesNotParse) {
  EXPECT_EQ(calc().evaluate("1+2*3"), 7);
  // A 0 from evaluate can be a real result or a failure; only parse, which gives an empty node,
  // tells them apart.
  EXPECT_EQ(calc().evaluate("5V"), 0);
  EXPECT_EQ(calc().evaluate(nullptr), 0);
  EXPECT_FALSE(parse("5V"));
}

// The decimal point is a point whatever the process locale says, in numbers read and in names
// written.
TEST_F(RavelinFormula, IndependentOfTheLocale) {
  // A later setlocale call may overwrite the text behind the returned pointer, so the name is
  // copied before the locale changes.
  std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the de_DE.UTF-8 locale is missing; scripts/install-deps generates it";
  std::optional<double> product = value("1.5*2");
  Node constant = Node::adopt(calc().constant(1.5, nullptr));
  // The locale is restored before the assertions, because a failing ASSERT returns at once and
  // would leave the comma locale to later tests.
  std::setlocale(LC_ALL, previous.c_str());
  ASSERT_TRUE(product);
  EXPECT_EQ(*product, 3);
  EXPECT_STREQ(constant->getName(), "1.500000");
}

}  // namespace
}  // namespace ravelin::calc::testing
