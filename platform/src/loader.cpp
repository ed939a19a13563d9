#include "platform/loader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/paths.h"

namespace platform {
namespace {

bool isFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string lastError() {
  const char* e = ::dlerror();
  return e ? e : "unknown error";
}

// The file a load of `name` takes: as given when it holds '/', else the copy beside the
// executable, else the one in the current directory, else the bare name for the system search.
std::string resolveName(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  for (const std::string& dir : {executableDirectory(), startDirectory()}) {
    if (dir.empty()) continue;
    std::string candidate = joinPath(dir, name);
    if (isFile(candidate)) return candidate;
  }
  return name;
}

}  // namespace

std::string executableDirectory() {
  std::vector<char> buffer(4096);
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  std::string path(buffer.data(), static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

LoadedLibrary loadLibrary(const std::string& name) {
  LoadedLibrary result;
  result.path = resolveName(name);
  ::dlerror();
  result.handle = ::dlopen(result.path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!result.handle) result.error = "Cannot load " + result.path + ": " + lastError();
  return result;
}

bool isLoaded(const std::string& name) {
  // glibc refuses RTLD_NOLOAD without a binding mode.
  return ::dlopen(resolveName(name).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD) != nullptr;
}

ResolvedSymbol resolveSymbol(void* handle, const std::string& symbol) {
  ResolvedSymbol result;
  ::dlerror();
  result.address = handle ? ::dlsym(handle, symbol.c_str()) : nullptr;
  if (!result.address) {
    result.error = "Cannot find " + symbol + ": " + (handle ? lastError() : "no library");
  }
  return result;
}

}  // namespace platform
