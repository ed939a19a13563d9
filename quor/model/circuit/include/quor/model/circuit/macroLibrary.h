#pragma once
// Binding of the macro library libravelin.so, by file name at run time. The first bind loads it
// and the process keeps it; a library that is missing, or lacks an export, ends the designer
// after a box (exit code 1 or 2): it cannot compute a single macro module without it.

#include <string>

#include "ravelin/ravelin.h"

namespace quor {

RunFunctionFunction bindRunFunction();
// A new record from the library's factory (null when it could not make one).
TransferData* bindCreateTransferData();

// The file the first bind loads (default "libravelin.so", looked up beside the executable
// first); later changes have no effect once the library is loaded.
void setMacroLibraryFileName(const std::string& fileName);

}  // namespace quor
