/*
 * Flushes the C++ and C output streams before std::exit ends the process.
 */
#include "platform/processExit.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace platform {

void exitProcess(int code) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::exit(code);
}

}  // namespace platform
