#include "ravelinLibrary.h"

#include <cmath>
#include <cstdio>

#include "platform/numbers.h"
#include "platform/processExit.h"

namespace ravelin::tools {

void* ravelinSymbol(const std::string& symbol) {
  static platform::LoadedLibrary library = platform::loadLibrary("libravelin.so");
  if (!library) {
    std::fprintf(stderr, "%s\n", library.error.c_str());
    platform::exitProcess(1);
  }
  platform::ResolvedSymbol resolved = platform::resolveSymbol(library.handle, symbol);
  if (!resolved) {
    std::fprintf(stderr, "%s\n", resolved.error.c_str());
    platform::exitProcess(2);
  }
  return resolved.address;
}

std::string formatValue(double value) {
  // glibc writes a NaN made at run time as "-nan"; the sign of a NaN means nothing here.
  if (std::isnan(value)) return "nan";
  return platform::formatNumber("%.17g", value);
}

}  // namespace ravelin::tools
