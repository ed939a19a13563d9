#pragma once

#include <string>
#include <string_view>

namespace quor {

// Token n (from 0) of the text split at blanks, commas and line feeds; separators side by side
// make no empty token. "" when the text has fewer tokens.
std::string getToken(std::string_view text, int n);

}  // namespace quor
