#pragma once
// A calculator per test, made through the exported factory, and a check that every calculator
// object is gone again when the test ends.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "calc/named.h"
#include "calc/ref.h"
#include "ravelin/calculatorInterface.h"
#include "ravelin/ravelin.h"

namespace ravelin::calc::testing {

using Node = Ref<I_ExpressionNode>;

// Compares by value; NaN equals NaN, and the signs of infinities and zeros count.
inline ::testing::AssertionResult sameValue(double actual, double expected) {
  if (std::isnan(expected) ? std::isnan(actual)
                           : actual == expected && std::signbit(actual) == std::signbit(expected)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "value " << actual << ", expected " << expected;
}

class CalculatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(liveObjects(), 0) << "objects left by an earlier test";
    calc_ = Ref<I_QJCalculator>::adopt(_Create_QJCalculator());
    ASSERT_TRUE(calc_);
  }
  void TearDown() override {
    calc_.reset();
    EXPECT_EQ(liveObjects(), 0) << "calculator objects leaked or released twice";
  }

  // The value of a formula or statement, or nothing when it does not parse.
  std::optional<double> value(const std::string& formula) {
    Node node = parse(formula);
    if (!node) return std::nullopt;
    return node->evaluate();
  }

  Node parse(const std::string& formula, const char* name = nullptr) {
    return Node::adopt(calc_->parse(formula.c_str(), name));
  }

  I_QJCalculator& calc() { return *calc_; }

  // One line of a session: a formula and its value, or nothing where it must fail.
  struct Line {
    std::string text;
    std::optional<double> expected;
  };

  void expectLines(const std::vector<Line>& lines) {
    for (const Line& line : lines) {
      std::optional<double> actual = value(line.text);
      if (!line.expected) {
        EXPECT_FALSE(actual) << '"' << line.text << "\" parsed to " << *actual;
      } else if (!actual) {
        ADD_FAILURE() << '"' << line.text << "\" failed";
      } else {
        EXPECT_TRUE(sameValue(*actual, *line.expected)) << '"' << line.text << '"';
      }
    }
  }

  Ref<I_QJCalculator> calc_;
};

}  // namespace ravelin::calc::testing
