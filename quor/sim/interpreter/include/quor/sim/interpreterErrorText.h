#pragma once

#include <cstdint>
#include <string>

namespace quor {

// The message of an interpreter error code; "Default error case.  Unknown error" for a code
// without one.
std::string interpreterErrorText(std::uint32_t code);

}  // namespace quor
