#pragma once
// The designer's version, as its About box shows it and as IPmodule files are checked against.

#include <string_view>

#include "platform/messages.h"

namespace quor {

inline constexpr std::string_view QuorVersionText = "Version 1.2.8";

// The number after the first word of the version text, read as a float the way "%s %f" reads it
// ("Version 1.2.8" gives 1.2). A text that does not give both shows "Cannot read Version Number
// from 'About' Dialog." and gives 0.0.
float readProgramVersion(std::string_view versionText, platform::MessageOwner owner);

}  // namespace quor
