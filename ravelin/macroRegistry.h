#pragma once
// The process-wide macro registry and the dispatch of one calculation.

#include <string>

#include "ravelin/ravelin.h"

namespace ravelin {

// The settings file of the library, relative to the current directory (the designer makes its
// start directory current around every calculation).
inline constexpr const char* MacrosIniPath = "./quordata/macros.ini";

// Runs the macro or script the record names: what the runFunction export does.
void runFunction(TransferData& record);

// The AppendMacros entry of an additional macro library, loading the library when needed. A
// library that cannot be loaded, or has no AppendMacros, ends the process (codes 1 and 2) after
// telling the user.
AppendMacrosFunction loadComponentLibrary(const std::string& fileName);

}  // namespace ravelin
