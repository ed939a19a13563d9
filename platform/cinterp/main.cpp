// quor_cinterp: the designer's C-interpreter worker. It confines itself, then answers the program
// frames that arrive on its standard input on its standard output.

#include <unistd.h>

#include "platform/cinterp/frameLoop.h"
#include "platform/cinterp/sandbox.h"

int main() {
  if (!platform::cinterp::enterSandbox()) return 1;
  return platform::cinterp::serveFrames(STDIN_FILENO, STDOUT_FILENO);
}
