// The calculator as ravelin_calc drives it: one line a formula or statement, all in one
// calculator, each parsed, evaluated and searched, the last also differentiated; every object is
// gone at the end.

#include <string>
#include <string_view>

#include "calc/calculator.h"
#include "calc/named.h"
#include "calc/ref.h"
#include "fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ravelin::calc;
  fuzz::boxes();
  {
    auto calculator = Ref<I_QJCalculator>::adopt(new Calculator());
    std::string_view text = fuzz::asText(data, size);
    Ref<I_ExpressionNode> last;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      const std::string line(text.substr(0, end));
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      auto node = Ref<I_ExpressionNode>::adopt(calculator->parse(line.c_str(), nullptr));
      if (!node) continue;
      node->evaluate();
      const char* name = node->getName();
      if (name != nullptr) Ref<I_ExpressionNode>::adopt(node->findNode(name));
      last = std::move(node);
    }
    if (last) {
      auto derivative = Ref<I_ExpressionNode>::adopt(last->derivative("x"));
      if (derivative) derivative->evaluate();
      derivative = Ref<I_ExpressionNode>::adopt(last->derivative("a0"));
      if (derivative) derivative->evaluate();
    }
  }
  if (liveObjects() != 0) fuzz::fail(std::to_string(liveObjects()) + " calculator objects leaked");
  return 0;
}
