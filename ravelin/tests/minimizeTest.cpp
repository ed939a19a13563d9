// MINIMIZE: grid searches that leave their variables at the best position.

#include <cmath>

#include "calc/expressionNode.h"
#include "calculatorFixture.h"

namespace ravelin::calc::testing {
namespace {

using RavelinMinimize = CalculatorTest;

TEST_F(RavelinMinimize, FindsTheBestPositionAndLeavesTheVariableThere) {
  expectLines({{"x=0", 0},
               {"y=0", 0},
               {"MINIMIZE((x-3)*(x-3),x,0,10,1)", 3},
               {"x", 3},
               // A negative step scans the same positions.
               {"MINIMIZE((x-4)^2,x,0,10,-1)", 4},
               // Ties keep the first position in scan order, here scanning downward.
               {"MINIMIZE(7,x,5,1,1)", 5},
               {"x", 5}});
}

TEST_F(RavelinMinimize, AThousandthOfTheRangeWithoutAStep) {
  expectLines({{"x=0", 0},
               {"MINIMIZE(-x,x,0,1,0)", 0.9990000000000008},
               {"MINIMIZE(-x,x,0,1)", 0.9990000000000008}});
}

TEST_F(RavelinMinimize, TwoVariablesWithTheFirstRunningFastest) {
  expectLines({{"x=5", 5},
               {"y=5", 5},
               {"MINIMIZE((x+y-1)^2,x,0,1,1,y,0,1,1)", 1},
               {"x", 1},
               {"y", 0},
               {"MINIMIZE((x-2)^2+(y-3)^2,x,0,4,1,y,0,4,1)", 2},
               {"y", 3}});
}

// Add evaluates its right operand first; MINIMIZE changes x while it is evaluated.
TEST_F(RavelinMinimize, SideEffectsFollowTheEvaluationOrder) {
  expectLines({{"x=0", 0},
               {"x+MINIMIZE((x-3)^2,x,0,10,1)", 6},
               {"x=0", 0},
               {"MINIMIZE((x-3)^2,x,0,10,1)+x", 3}});
}

TEST_F(RavelinMinimize, ScansThatWouldNeverEnd) {
  expectLines({{"x=0", 0},
               // The step no longer moves a position this large.
               {"MINIMIZE(x,x,1e20,2e20,1)", 1e20},
               // No range and no step: the one position.
               {"MINIMIZE(x,x,2,2,0)", 2},
               {"MINIMIZE(x,x,2,2)", 2},
               // A NaN increment.
               {"MINIMIZE(-x,x,0,1,0/0)", 0},
               {"MINIMIZE(-x,x,0/0,1,0)", NAN}});
}

// A scan cut short by its cap has not seen its range: its best point so far is no minimum.
TEST_F(RavelinMinimize, ScanStoppedByItsCapFails) {
  ASSERT_TRUE(value("x=0"));
  for (const char* cut : {"MINIMIZE(0-x,x,0,1/0,1)", "MINIMIZE((x-3)^2,x,0,10,1e-9)",
                          "MINIMIZE(x+y,x,0,1,1e-7,y,0,1,1e-7)"}) {
    ASSERT_TRUE(value("y=0"));
    std::optional<double> result = value(cut);
    ASSERT_TRUE(result) << cut;
    EXPECT_TRUE(std::isnan(*result)) << cut << " gave " << *result;
    EXPECT_TRUE(lastEvaluationFailed()) << cut;
  }
  std::optional<double> fine = value("MINIMIZE((x-3)^2,x,0,10,0.001)");
  ASSERT_TRUE(fine);
  EXPECT_NEAR(*fine, 3.0, 1e-9);
  EXPECT_FALSE(lastEvaluationFailed());
}

// The inner scan takes the variable away from the outer one, whose positions then all tie; the
// outer scan must still own its position cell to the end.
TEST_F(RavelinMinimize, NestedScanOfTheSameVariable) {
  expectLines({{"x=7", 7}, {"MINIMIZE(MINIMIZE((x-3)^2,x,0,10,1),x,0,2,1)", 0}, {"x", 0}});
}

TEST_F(RavelinMinimize, VariableThatIsNoDefinitionGivesZero) {
  Node expression = parse("x=0");
  Node minimize = Node::adopt(calc().MINIMIZE(parse("(x-3)^2").detach(), calc().constant(1, "x"),
                                              calc().constant(0, nullptr),
                                              calc().constant(10, nullptr), nullptr));
  EXPECT_EQ(minimize->evaluate(), 0);
  EXPECT_EQ(calc().evaluate("x"), 0);
  // The parser wraps a number into a definition, so the scan runs over the wrapper.
  EXPECT_EQ(calc().evaluate("MINIMIZE(x,5,2,3,1)"), 2);
  Node two = Node::adopt(calc().MINIMIZE(
      parse("(x-3)^2").detach(), calc().FUNC(nullptr, "a"), calc().constant(0, nullptr),
      calc().constant(1, nullptr), nullptr, calc().constant(1, "b"), calc().constant(0, nullptr),
      calc().constant(1, nullptr), nullptr));
  EXPECT_EQ(two->evaluate(), 0);
}

TEST_F(RavelinMinimize, MissingRequiredChildGivesZero) {
  Node minimize =
      Node::adopt(calc().MINIMIZE(parse("x=0").detach(), nullptr, calc().constant(0, nullptr),
                                  calc().constant(1, nullptr), nullptr));
  EXPECT_EQ(minimize->evaluate(), 0);
  Node derivative = Node::adopt(minimize->derivative("x"));
  EXPECT_EQ(derivative->evaluate(), 0);
  EXPECT_FALSE(Node::adopt(minimize->findNode("x")));
}

}  // namespace
}  // namespace ravelin::calc::testing
