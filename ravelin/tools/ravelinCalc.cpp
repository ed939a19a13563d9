// ravelin_calc: evaluates formulas with the library's expression calculator, one per input line,
// all in one calculator so that definitions carry over from line to line.
//
//   <formula or statement>     prints its value, or FAIL when it does not parse
//   :d <name> <formula>        prints the value of the formula's derivative by <name>

#include <cstdio>
#include <iostream>
#include <string>

#include "ravelin/calculatorInterface.h"
#include "ravelin/ravelin.h"
#include "ravelinLibrary.h"

namespace {

std::string evaluateLine(I_QJCalculator& calculator, const std::string& line) {
  std::string formula = line;
  std::string variable;
  bool derivative = line.rfind(":d", 0) == 0;
  if (derivative) {
    std::size_t start = line.find_first_not_of(" \t", 2);
    if (start == std::string::npos || start == 2) return "FAIL";
    std::size_t end = line.find_first_of(" \t", start);
    if (end == std::string::npos) return "FAIL";
    variable = line.substr(start, end - start);
    formula = line.substr(end + 1);
  }
  I_ExpressionNode* node = calculator.parse(formula.c_str(), nullptr);
  if (node == nullptr) return "FAIL";
  if (derivative) {
    I_ExpressionNode* d = node->derivative(variable.c_str());
    node->release();
    if (d == nullptr) return "FAIL";
    node = d;
  }
  double value = node->evaluate();
  node->release();
  return ravelin::tools::formatValue(value);
}

}  // namespace

int main() {
  auto create = reinterpret_cast<CreateQJCalculatorFunction>(
      ravelin::tools::ravelinSymbol("_Create_QJCalculator"));
  I_QJCalculator* calculator = create();
  if (calculator == nullptr) {
    std::fprintf(stderr, "ravelin_calc: no calculator\n");
    return 1;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::cout << evaluateLine(*calculator, line) << '\n';
  }
  calculator->release();
  return 0;
}
