// Node names, searches and the calculator's factories and definitions, through the interface.

#include <cmath>
#include <numbers>

#include "calculatorFixture.h"

namespace ravelin::calc::testing {
namespace {

using RavelinNodes = CalculatorTest;

TEST_F(RavelinNodes, ConstantsAreNamedByTheirValue) {
  Node negative = Node::adopt(calc().constant(-1.5, nullptr));
  Node positive = Node::adopt(calc().constant(2, nullptr));
  Node named = Node::adopt(calc().constant(2, "two"));
  Node pi = Node::adopt(calc().PI());
  EXPECT_STREQ(negative->getName(), "(-1.500000)");
  EXPECT_STREQ(positive->getName(), "2.000000");
  EXPECT_STREQ(named->getName(), "two");
  EXPECT_STREQ(pi->getName(), "PI");
  EXPECT_EQ(pi->evaluate(), std::numbers::pi);
  EXPECT_STREQ(parse("-3")->getName(), "(-3.000000)");
  EXPECT_STREQ(parse("x=2")->getName(), "x");
}

TEST_F(RavelinNodes, TwoOperandNodesAreNamedFromTheirChildren) {
  Node b = Node::adopt(calc().constant(3, "b"));
  b->addRef();
  Node sum = Node::adopt(calc().ADD(nullptr, b.get()));
  EXPECT_STREQ(sum->getName(), "(0+b)");
  EXPECT_EQ(sum->evaluate(), 3);
  EXPECT_STREQ(parse("1+2*3")->getName(), "(1.000000+(2.000000*3.000000))");
  Node power = Node::adopt(calc().POW(nullptr, nullptr));
  EXPECT_STREQ(power->getName(), "Unknown");
  EXPECT_EQ(power->evaluate(), 1);
}

TEST_F(RavelinNodes, MixedFactoriesShowTheNumberAsWritten) {
  struct Case {
    I_ExpressionNode* node;
    const char* name;
    double value;
  };
  auto b = [this] { return calc().constant(8, "b"); };
  const Case cases[] = {
      {calc().ADD(2.0, b()), "(b+2.000000)", 10},
      {calc().ADD(b(), 2.0), "(b+2.000000)", 10},
      {calc().ADD(b(), -2.0), "(b-2.000000)", 6},
      {calc().SUB(b(), 2.0), "(b-2.000000)", 6},
      {calc().SUB(b(), -2.0), "(b+2.000000)", 10},
      {calc().SUB(2.0, b()), "(2.000000-b)", -6},
      {calc().MLT(2.0, b()), "(2.000000*b)", 16},
      {calc().MLT(b(), 2.0), "(2.000000*b)", 16},
      {calc().DIV(16.0, b()), "(16.000000/b)", 2},
      {calc().DIV(b(), 2.0), "(b/2.000000)", 4},
      {calc().DIV(b(), -2.0), "(b/(-2.000000))", -4},
      // Null nodes: a neutral 1 where the number multiplies or is divided, else 0.
      {calc().MLT(nullptr, 2.0), "(2.000000*1)", 2},
      {calc().DIV(2.0, nullptr), "(2.000000/1)", 2},
      {calc().MLT(2.0, nullptr), "(2.000000*0)", 0},
      {calc().ADD(nullptr, 2.0), "(0+2.000000)", 2},
      {calc().DIV(nullptr, 2.0), "(0/2.000000)", 0},
  };
  for (const Case& c : cases) {
    Node node = Node::adopt(c.node);
    ASSERT_TRUE(node);
    EXPECT_STREQ(node->getName(), c.name);
    EXPECT_EQ(node->evaluate(), c.value) << c.name;
  }
}

TEST_F(RavelinNodes, FunctionsReplaceAMissingOperandByANeutralConstant) {
  EXPECT_EQ(Node::adopt(calc().ACOS(nullptr))->evaluate(), 0);  // acos(1)
  EXPECT_EQ(Node::adopt(calc().LOG(nullptr))->evaluate(), 0);   // ln(1)
  EXPECT_EQ(Node::adopt(calc().LOG10(nullptr))->evaluate(), 0);
  EXPECT_EQ(Node::adopt(calc().COS(nullptr))->evaluate(), 1);  // cos(0)
  EXPECT_EQ(Node::adopt(calc().negate(nullptr))->evaluate(), 0);
  Node limit = Node::adopt(calc().LIMIT(calc().constant(7, nullptr), nullptr, nullptr));
  EXPECT_EQ(limit->evaluate(), 1);  // bounds 0 and 0 + 1
  Node truncated = Node::adopt(calc().INT(calc().constant(-2.7, "t")));
  EXPECT_STREQ(truncated->getName(), "t");
  EXPECT_EQ(truncated->evaluate(), -2);
  EXPECT_EQ(truncated->isDefinition(), 0);
}

TEST_F(RavelinNodes, VariableReadsItsDoubleAtEveryEvaluation) {
  double cell = 2;
  Node v = Node::adopt(calc().variable(&cell, "v"));
  v->addRef();
  Node square = Node::adopt(calc().SQR(v.get()));
  EXPECT_EQ(square->evaluate(), 4);
  cell = -3;
  EXPECT_EQ(square->evaluate(), 9);
  EXPECT_EQ(calc().variable(nullptr, "v"), nullptr);
}

TEST_F(RavelinNodes, FindNodeIgnoresCaseAndLooksOnlyWhereTheValueComesFrom) {
  expectLines({{"x=1", 1}, {"y=2", 2}});
  Node tree = parse("SIN(x)+LIMIT(1,y,3)");
  Node found = Node::adopt(tree->findNode("X"));
  ASSERT_TRUE(found);
  EXPECT_STREQ(found->getName(), "x");
  EXPECT_FALSE(Node::adopt(tree->findNode("y")));
  EXPECT_FALSE(Node::adopt(tree->findNode(nullptr)));
  Node minimize = parse("MINIMIZE((x-3)^2,x,y,10,1)");
  EXPECT_FALSE(Node::adopt(minimize->findNode("y")));
  EXPECT_TRUE(Node::adopt(minimize->findNode("x")));
}

TEST_F(RavelinNodes, OnlyDefinitionsTakeADefinition) {
  Node constant = Node::adopt(calc().constant(1, "c"));
  EXPECT_EQ(constant->setDefinition(calc().constant(2, nullptr)), 0);
  EXPECT_EQ(constant->evaluate(), 1);
  Node definition = Node::adopt(calc().FUNC(calc().constant(1, nullptr), "d"));
  EXPECT_EQ(definition->isDefinition(), 1);
  EXPECT_STREQ(definition->getName(), "d");
  EXPECT_EQ(definition->setDefinition(calc().constant(2, nullptr)), 1);
  EXPECT_EQ(definition->evaluate(), 2);
  EXPECT_EQ(definition->setDefinition(nullptr), 1);
  EXPECT_EQ(definition->evaluate(), 0);
  EXPECT_EQ(definition->reserved1(), 0);
  EXPECT_EQ(definition->reserved2(), 0);
  Node unnamed = Node::adopt(calc().FUNC(calc().constant(4, nullptr), nullptr));
  EXPECT_STREQ(unnamed->getName(), "4.000000");
}

TEST_F(RavelinNodes, DefineValueRedefinesInPlace) {
  calc().defineValue(2.5, "x");
  EXPECT_EQ(calc().evaluate("x*2"), 5);
  calc().defineValue(3, "X");
  EXPECT_EQ(calc().evaluate("x*2"), 6);
  Node first = Node::adopt(calc().firstDefinition());
  ASSERT_TRUE(first);
  EXPECT_STREQ(first->getName(), "x");
  EXPECT_FALSE(Node::adopt(calc().nextDefinition()));
}

TEST_F(RavelinNodes, DefinitionsKeepTheirOrderAndCanBeWalkedBothWays) {
  expectLines({{"a=1", 1}, {"b=2", 2}, {"c=3", 3}, {"a=4", 4}});
  std::string names;
  for (Node n = Node::adopt(calc().firstDefinition()); n;
       n = Node::adopt(calc().nextDefinition())) {
    names += n->getName();
  }
  EXPECT_EQ(names, "abc");
  names.clear();
  for (Node n = Node::adopt(calc().lastDefinition()); n;
       n = Node::adopt(calc().previousDefinition())) {
    names += n->getName();
  }
  EXPECT_EQ(names, "cba");
  EXPECT_FALSE(Node::adopt(calc().nextDefinition()));
}

TEST_F(RavelinNodes, RemoveDefinition) {
  expectLines({{"a=1", 1}, {"b=a+1", 2}});
  EXPECT_EQ(calc().removeDefinition("zz"), 0);
  EXPECT_EQ(calc().removeDefinition(nullptr), 0);
  // b's formula still holds a, so a lives on with one reference.
  EXPECT_EQ(calc().removeDefinition("A"), 1);
  EXPECT_EQ(calc().evaluate("b"), 2);
  EXPECT_FALSE(value("a"));
  EXPECT_EQ(calc().removeDefinition("b"), 0);
}

TEST_F(RavelinNodes, DefineWrapsWhatIsNotADefinitionOfThatName) {
  calc().define(calc().constant(4, "four"), nullptr);
  EXPECT_EQ(calc().evaluate("four"), 4);
  calc().define(parse("four*2").detach(), "eight");
  EXPECT_EQ(calc().evaluate("eight"), 8);
  calc().define(calc().FUNC(calc().constant(1, nullptr), "one"), "one");
  Node last = Node::adopt(calc().lastDefinition());
  EXPECT_STREQ(last->getName(), "one");
  EXPECT_EQ(last->evaluate(), 1);
  calc().define(nullptr, "nothing");
  EXPECT_FALSE(value("nothing"));
}

TEST_F(RavelinNodes, SetNameReturnsTheLengthPlusOne) {
  Node node = Node::adopt(calc().constant(1, nullptr));
  EXPECT_EQ(node->setName("abc"), 4);
  EXPECT_STREQ(node->getName(), "abc");
  EXPECT_EQ(node->setName(nullptr), 1);
  EXPECT_STREQ(node->getName(), "");
  EXPECT_EQ(parse("1+1", "sum")->getName(), std::string("sum"));
}

TEST_F(RavelinNodes, ReferenceCountsAreShared) {
  Node node = Node::adopt(calc().constant(1, nullptr));
  node->addRef();
  EXPECT_EQ(node->release(), 1);
  node->addRef();
  Node wrapped = Node::adopt(calc().negate(node.get()));
  EXPECT_EQ(node->release(), 1);  // the negation holds the other one
  node->addRef();
}

}  // namespace
}  // namespace ravelin::calc::testing
