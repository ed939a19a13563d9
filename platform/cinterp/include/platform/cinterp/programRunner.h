#pragma once
// The worker's core: compiles one program text with TinyCC into memory it maps itself, runs it and
// forgets everything about it. The text is the body of one function; its value is what it
// printed, else the value of its `return`.

#include <string_view>

#include "platform/Interpreter.h"

namespace platform::cinterp {

// Where TinyCC's runtime archive lies; set by the build.
const char* runtimeArchivePath();

InterpreterReply runProgram(std::string_view source);

}  // namespace platform::cinterp
