// Input that would otherwise hang, exhaust the stack or build a definition that contains itself.

#include <cmath>
#include <string>

#include "calc/parser.h"
#include "calculatorFixture.h"

namespace ravelin::calc::testing {
namespace {

using RavelinCalculatorFaults = CalculatorTest;

// A count of zero or less gives an empty text.
std::string repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// Always balanced: nested("SIN(", "0", ")", 2) gives "SIN(SIN(0))".
std::string nested(const std::string& open, const std::string& inner, const std::string& close,
                   int depth) {
  return repeat(open, depth) + inner + repeat(close, depth);
}

// y refers to x, so any formula that reaches y would make x contain itself. define leaves the old
// definition in place, as the unchanged values show; setDefinition answers 0 for a refusal and 1
// when it accepts. The second define uses "X" because names ignore case.
TEST_F(RavelinCalculatorFaults, DefineRefusesAFormulaHoldingTheDefinitionItself) {
  expectLines({{"x=1", 1}, {"y=x+1", 2}});
  calc().define(parse("y*2").detach(), "x");
  expectLines({{"x", 1}, {"y", 2}});
  calc().define(parse("x").detach(), "X");
  expectLines({{"x", 1}});

  expectLines({{"z=0", 0}});
  Node x = parse("x");
  // Through a bound, and through a scan's range: every child counts.
  EXPECT_EQ(x->setDefinition(parse("LIMIT(0,1,y)").detach()), 0);
  EXPECT_EQ(x->setDefinition(parse("MINIMIZE(1,z,0,y,1)").detach()), 0);
  EXPECT_EQ(x->setDefinition(parse("z*3").detach()), 1);
  // y follows the accepted definition: x is 0 * 3 = 0, so y is 0 + 1 = 1.
  expectLines({{"x", 0}, {"y", 1}});
}

TEST_F(RavelinCalculatorFaults, NamesAloneAreNoCycle) {
  // A constant merely named x is no reference to x.
  calc().defineValue(2.5, "x");
  // Replaces the 2.5 stored under "x", hence x*2 is 6.
  calc().defineValue(3, "X");
  expectLines({{"x*2", 6}, {"n=1", 1}, {"n=n+1", 2}});
  Node n = parse("n");
  EXPECT_EQ(n->setDefinition(calc().constant(9, "n")), 1);
  expectLines({{"n", 9}});
}

// A statement differs from define: a formula that reaches its own name is reduced to its present
// value. With y = x + 1 = 2, x=y*3 stores 6; y still refers to x and becomes 7, while x stays 6
// and is not computed again from y.
TEST_F(RavelinCalculatorFaults, StatementReachingItsOwnDefinitionIsEvaluatedAtOnce) {
  expectLines({{"x=2", 2},
               {"x=LIMIT(0,x,1)", 1},
               {"x", 1},
               {"y=x+1", 2},
               {"x=y*3", 6},
               {"y", 7},
               {"x", 6}});
}

TEST_F(RavelinCalculatorFaults, DeepDefinitionChainEvaluatesToNaN) {
  Node chain = Node::adopt(calc().constant(1, "x0"));
  Node shallow;
  for (int i = 1; i <= ExpressionNode::MaxEvaluationDepth; ++i) {
    // detach hands the node built so far to the new one, so share has to take the second handle to
    // x100 before the next pass.
    chain = Node::adopt(calc().FUNC(chain.detach(), ("x" + std::to_string(i)).c_str()));
    if (i == 100) shallow = chain.share();
  }
  EXPECT_EQ(shallow->evaluate(), 1);
  // The loop puts MaxEvaluationDepth calls on top of x0, which is just too deep, whereas x100
  // within the same chain still gives 1.
  EXPECT_TRUE(std::isnan(chain->evaluate()));
}

// Exactly MaxBracketDepth levels are accepted and one more is refused, which nullopt stands for.
// Call brackets count like plain ones.
TEST_F(RavelinCalculatorFaults, BracketNestingIsLimited) {
  expectLines({{nested("(", "1", ")", MaxBracketDepth), 1},
               {nested("(", "1", ")", MaxBracketDepth + 1), std::nullopt},
               {nested("SIN(", "0", ")", MaxBracketDepth), 0},
               {nested("sin[", "0", "]", MaxBracketDepth + 1), std::nullopt},
               {nested("{", "1", "}", 100000), std::nullopt},
               {nested("SIN(", "0", ")", 100000), std::nullopt},
               // Unbalanced as well as deep.
               {repeat("(", 100000), std::nullopt}});
}

TEST_F(RavelinCalculatorFaults, TermsPerTextAreLimited) {
  // One leading term and MaxTerms - 1 additions fill the limit exactly; the sum of 1000 ties this
  // test to a limit of 1000.
  std::string thousand = "1" + repeat("+1", MaxTerms - 1);
  expectLines({{thousand, 1000},
               {thousand + "+1", std::nullopt},
               {"ADD(" + thousand + ")", std::nullopt},  // the call is a term too
               {"1" + repeat("*1", 500000), std::nullopt}});
}

}  // namespace
}  // namespace ravelin::calc::testing
