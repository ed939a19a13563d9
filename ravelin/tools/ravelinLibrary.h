#pragma once
// Binds libravelin.so the way the designer does: by file name beside the executable, at run time.

#include <string>

#include "platform/loader.h"

namespace ravelin::tools {

// The address of `symbol` in libravelin.so; on failure the reason goes to stderr and the tool
// ends with exit code 1 (library missing) or 2 (export missing).
void* ravelinSymbol(const std::string& symbol);

// A number printed with "%.17g" in the C locale; NaN of either sign prints "nan".
std::string formatValue(double value);

}  // namespace ravelin::tools
