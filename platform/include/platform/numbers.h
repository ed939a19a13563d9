#pragma once
// Locale-free number parsing and formatting. Parsing follows the scanf grammar of "%d", "%f" and
// "%lf" (leading blanks, optional sign, the longest valid prefix; overflow gives +-inf, underflow
// 0) and formatting takes printf formats; both always use the C locale, whatever the process
// locale is ("3.5" stays "3.5" under a comma-decimal locale).

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Each returns the number of characters used, 0 when the text holds no number (value untouched).
std::size_t parseDouble(std::string_view text, double& value);  // "%lf"
std::size_t parseFloat(std::string_view text, float& value);    // "%f"
std::size_t parseInt(std::string_view text, int& value);        // "%d", saturating at the int range

// printf into a std::string in the C locale.
std::string formatNumber(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
