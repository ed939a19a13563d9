#pragma once

#include <cstdint>
#include <string>

#include "platform/messages.h"

namespace quor {

// The message of an interpreter error code; "Default error case.  Unknown error" for a code
// without one.
std::string interpreterErrorText(std::uint32_t code);

// What the Text Display shows of a failed program: the code's message, the program and, when
// the compiler said something, its message after a blank line.
std::string interpreterFailureText(std::uint32_t code, const std::string& source,
                                   const std::string& diagnostic);

// The box of a worker that could not be started.
void showInterpreterCreationError(platform::MessageOwner owner, const std::string& workerPath,
                                  const std::string& reason);

}  // namespace quor
