// Texts built to exhaust the stack, the time or the memory of the calculator: each ends quickly
// with values or clean failures.

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "calc/expressionNode.h"
#include "calc/parser.h"
#include "calculatorFixture.h"
#include "timeLimit.h"

namespace ravelin::calc::testing {
namespace {

using RavelinHostileFormulas = CalculatorTest;

// Feeds the calculator long chains, definitions that double the work, nested scans and very long
// statements, and checks both the results and the elapsed time. The first test builds each text up
// front, runs it line by line in a new calculator, then takes a derivative and releases everything
// inside the timed span before checking the values. The other two cover derivatives of shared
// definitions and a redefinition that joins two chains. A failed evaluation shows in
// lastEvaluationFailed, which has to be read before the next evaluation.
constexpr double SecondsAllowed = ravelin::testing::allowedSeconds(1.0);

std::string name(int k) { return "a" + std::to_string(k); }

TEST_F(RavelinHostileFormulas, EachEndsQuicklyWithValuesOrFailures) {
  struct Case {
    std::string label;
    std::vector<std::string> lines;
    // Receives one entry per line, empty where the line did not parse or its evaluation failed.
    std::function<void(const std::vector<std::optional<double>>&)> check;
  };
  std::vector<std::string> longChain{"a0=1"};
  // Each name depends on the one before, so evaluating a_k reaches k definitions deep and gives k
  // + 1.
  for (int k = 1; k <= 36000; ++k) longChain.push_back(name(k) + "=" + name(k - 1) + "+1");
  std::vector<std::string> doubling{"a0=1"};
  // Each name uses the previous one twice, so a_k is 2^k, and following every reference separately
  // would take about 2^40 steps for a40.
  for (int k = 1; k <= 40; ++k) doubling.push_back(name(k) + "=" + name(k - 1) + "+" + name(k - 1));
  std::string manyNames;
  for (int k = 0; k < 40000; ++k) manyNames += "n" + std::to_string(k) + "=";
  std::string hugeTerms = "1e308";
  // The loop adds 998 terms to the first. The sum already passes the largest double, about
  // 1.8e308, at the second term.
  for (int k = 1; k < 999; ++k) hugeTerms += "+1e308";

  const std::vector<Case> cases{
      {"a chain of 36,000 definitions", longChain,
       [](const std::vector<std::optional<double>>& values) {
         // Values as long as the chain is shallow enough, then failures only.
         std::size_t k = 0;
         for (; k < values.size() && values[k]; ++k) EXPECT_EQ(*values[k], k + 1.0) << k;
         // Over 1000 lines must succeed, at least one must fail, and no line may succeed after the
         // first failure, since it would rest on a failed definition.
         EXPECT_GT(k, 1000u);
         EXPECT_LT(k, values.size());
         for (; k < values.size(); ++k) EXPECT_FALSE(values[k]) << k;
       }},
      {"a chain doubling its work at each line", doubling,
       [](const std::vector<std::optional<double>>& values) {
         for (std::size_t k = 0; k < values.size(); ++k) {
           // Powers of two up to 2^40 are exact in a double, so plain equality holds. Later lines
           // may fail, but a20 has to give its value.
           if (values[k]) EXPECT_EQ(*values[k], std::ldexp(1.0, static_cast<int>(k))) << k;
         }
         EXPECT_TRUE(values[20]);
       }},
      {"nested scans",
       {"x=0", "y=0", "MINIMIZE(MINIMIZE(x+y,x,0,1,1e-9),y,0,1,1e-9)"},
       [](const std::vector<std::optional<double>>& values) { EXPECT_FALSE(values[2]); }},
      {"one statement of 40,000 names",
       {manyNames + "1"},
       [](const std::vector<std::optional<double>>& values) {
         // Both outcomes are accepted; if there is a value, it has to be the 1 at the end of the
         // statement.
         if (values[0]) EXPECT_EQ(*values[0], 1);
       }},
      {"999 huge terms", {hugeTerms}, [](const std::vector<std::optional<double>>& values) {
         // Infinity has to arrive as a value, not as a failed evaluation.
         ASSERT_TRUE(values[0]);
         EXPECT_EQ(*values[0], INFINITY);
       }}};

  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Cases reuse names such as a0, so a new calculator keeps one case's definitions out of the
    // next.
    calc_ = Ref<I_QJCalculator>::adopt(_Create_QJCalculator());
    std::vector<std::optional<double>> values;
    const auto start = std::chrono::steady_clock::now();
    Node last;
    for (const std::string& line : c.lines) {
      Node node = parse(line);
      std::optional<double> value;
      if (node) {
        double v = node->evaluate();
        if (!lastEvaluationFailed()) value = v;
        // Keeps the latest line that parsed, even if its evaluation failed, as the start for the
        // derivative.
        last = std::move(node);
      }
      values.push_back(value);
    }
    // The derivative walks the same definitions.
    if (last) {
      Node derivative = Node::adopt(last->derivative("a0"));
      if (derivative) derivative->evaluate();
    }
    // Node and calculator are released before the clock is read, so tearing down a long chain
    // counts towards the limit.
    last.reset();
    calc_.reset();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, SecondsAllowed);
    c.check(values);
  }
}

TEST_F(RavelinHostileFormulas, DerivativeOfSharedDefinitionsIsMadeOnce) {
  ASSERT_TRUE(value("x=3"));
  ASSERT_TRUE(value("a0=x"));
  // Each step squares the one before, so a_k is x^(2^k) written with only k small definitions.
  for (int k = 1; k <= 60; ++k) ASSERT_TRUE(value(name(k) + "=" + name(k - 1) + "*" + name(k - 1)));
  const auto start = std::chrono::steady_clock::now();
  Node d = Node::adopt(parse("a60")->derivative("x"));
  ASSERT_TRUE(d);
  // Evaluating it as a tree would take 2^60 steps: it fails instead.
  EXPECT_TRUE(std::isnan(d->evaluate()));
  // The flag is needed as well as the NaN, because a formula such as 0/0 gives NaN as an ordinary
  // value.
  EXPECT_TRUE(lastEvaluationFailed());
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            SecondsAllowed);
  // A small one still has its value: d(x^4)/dx at 3 is 108.
  Node small = Node::adopt(parse("a2")->derivative("x"));
  EXPECT_EQ(small->evaluate(), 108);
  // The failure above must not stick: a later successful evaluation clears the flag.
  EXPECT_FALSE(lastEvaluationFailed());
}

TEST_F(RavelinHostileFormulas, RedefinitionDeepensTheChainAboveAndEvaluationStillEnds) {
  // Two chains that pass the check one by one; the redefinition stacks them.
  const int half = ExpressionNode::MaxEvaluationDepth / 2 - 10;
  ASSERT_TRUE(value("b0=1"));
  ASSERT_TRUE(value("z=1"));
  ASSERT_TRUE(value("c0=z"));
  for (int k = 1; k < half / 2; ++k) {
    ASSERT_TRUE(value("b" + std::to_string(k) + "=b" + std::to_string(k - 1) + "+1"));
    ASSERT_TRUE(value("c" + std::to_string(k) + "=c" + std::to_string(k - 1) + "+1"));
  }
  const std::string top = "c" + std::to_string(half / 2 - 1);
  // Before this, c_k is k + z with z = 1. Now z leads to the top of the b chain, so evaluating the
  // top c runs through both chains.
  ASSERT_TRUE(value("z=b" + std::to_string(half / 2 - 1)));
  Node deep = parse(top);
  ASSERT_TRUE(deep);
  double v = deep->evaluate();
  // Either outcome passes, but a failure has to come with NaN. Otherwise, with n = half / 2 - 1, z
  // is n + 1 and the top c adds n, which gives 2n + 1.
  if (lastEvaluationFailed()) {
    EXPECT_TRUE(std::isnan(v));
  } else {
    EXPECT_EQ(v, 2.0 * (half / 2 - 1) + 1);
  }
}

}  // namespace
}  // namespace ravelin::calc::testing
