/*
 * Loads a shared library on first use and resolves its exports, keeping the file name and the
 * handle in one process-wide record. Both binds go through bindExport, which asks libraryHandle
 * for the handle and so triggers the load; later binds reuse the handle but look their symbol up
 * again. A failed load or lookup shows a box and then exits the process, with a different code for
 * each.
 */
#include "quor/model/circuit/macroLibrary.h"

#include "platform/loader.h"
#include "platform/messages.h"
#include "platform/processExit.h"

namespace quor {
namespace {

struct Binding {
  std::string fileName = "libravelin.so";
  void* handle = nullptr;
};

Binding& binding() {
  static Binding b;
  return b;
}

void* libraryHandle() {
  Binding& b = binding();
  // Once set, the handle is returned without looking at fileName, so a new name must come before
  // the first bind.
  if (b.handle != nullptr) return b.handle;
  const platform::LoadedLibrary library = platform::loadLibrary(b.fileName);
  if (!library) {
    platform::showMessage(platform::MessageOwner::none(), "Error loading a component file",
                          "The component file required by Halvex, libravelin.so, is missing.\r\n"
                          "Please make sure that this file is in the directory of quor",
                          platform::MessageIcon::Warning);
    platform::exitProcess(1);
  }
  b.handle = library.handle;
  return b.handle;
}

void* bindExport(const char* name) {
  const platform::ResolvedSymbol symbol = platform::resolveSymbol(libraryHandle(), name);
  if (!symbol) {
    platform::showMessage(platform::MessageOwner::none(), "Error accessing a component function",
                          "The 'libravelin.so' is invalid or damaged.\r\n"
                          "Please make sure that this file is in the original Halvex file.",
                          platform::MessageIcon::Warning);
    platform::exitProcess(2);
  }
  return symbol.address;
}

}  // namespace

RunFunctionFunction bindRunFunction() {
  return reinterpret_cast<RunFunctionFunction>(bindExport("runFunction"));
}

TransferData* bindCreateTransferData() {
  // The export is called at once, so the caller gets a record rather than a function pointer as
  // from bindRunFunction.
  return reinterpret_cast<CreateTransferDataFunction>(bindExport("_Create_TransferData"))();
}

void setMacroLibraryFileName(const std::string& fileName) { binding().fileName = fileName; }

}  // namespace quor
