#pragma once
// Loading shared libraries by file name. A name holding '/' is used as given; otherwise the
// running executable's folder is tried first, then the current directory, then the system
// search. Libraries are loaded with RTLD_NOW | RTLD_LOCAL and never unloaded.

#include <string>

namespace platform {

struct LoadedLibrary {
  void* handle = nullptr;  // null on failure
  std::string path;        // the file that was (or would have been) taken
  std::string error;       // names the file and carries the dlerror() text on failure
  explicit operator bool() const { return handle != nullptr; }
};

LoadedLibrary loadLibrary(const std::string& name);

// Whether the file that loadLibrary(name) would take is already loaded in the process.
bool isLoaded(const std::string& name);

struct ResolvedSymbol {
  void* address = nullptr;  // null on failure
  std::string error;        // names the symbol and carries the dlerror() text on failure
  explicit operator bool() const { return address != nullptr; }
};

ResolvedSymbol resolveSymbol(void* handle, const std::string& symbol);

// The folder of the running executable (no trailing '/').
std::string executableDirectory();

}  // namespace platform
