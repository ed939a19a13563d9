// quor_cinterp: the designer's C-interpreter worker. It maps the run page the designer passed
// (descriptor 3), confines itself, then answers the frames that arrive on its standard input on
// its standard output.

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "SimFrameHandler.h"
#include "platform/cinterp/frameLoop.h"
#include "platform/cinterp/sandbox.h"

namespace {

constexpr int RunPageDescriptor = 3;

// Mapped before the sandbox closes every descriptor above 2; the mapping outlives the descriptor.
void* mapRunPage(std::size_t& size) {
  size = 0;
  struct stat status {};
  if (::fstat(RunPageDescriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size < static_cast<off_t>(quor::simCodec::RunPageSize)) {
    return nullptr;
  }
  void* page = ::mmap(nullptr, quor::simCodec::RunPageSize, PROT_READ | PROT_WRITE, MAP_SHARED,
                      RunPageDescriptor, 0);
  if (page == MAP_FAILED) return nullptr;
  size = quor::simCodec::RunPageSize;
  return page;
}

}  // namespace

int main() {
  std::size_t pageSize = 0;
  void* page = mapRunPage(pageSize);
  if (!platform::cinterp::enterSandbox()) return 1;
  quor::SimFrameHandler handler(page, pageSize);
  return platform::cinterp::serveFrames(STDIN_FILENO, STDOUT_FILENO, &handler);
}
