#pragma once

#include <string>

namespace quor {

// x with 2 - (the integer part of log10 |x|) decimals, none when that is negative, in the C
// locale: 1000 prints "1000", 5 "5.00", 0.05 "0.050", -45 "-45.0"; 0 prints "0".
std::string formatSignificant(double x);

}  // namespace quor
