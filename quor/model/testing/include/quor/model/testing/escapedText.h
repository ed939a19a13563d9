#pragma once
// Text for the one-line dumps of the command-line tools: CR, LF and tab written as \r, \n, \t.

#include <string>

namespace quor::testing {

std::string escapedText(const std::string& text);

}  // namespace quor::testing
