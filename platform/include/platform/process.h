#pragma once
// Starting outside programs: the program is looked up on PATH and started detached, in a session
// of its own, without waiting for it. A program that cannot be started is reported to the caller.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The full path of `program` as the shell would find it: a name holding a '/' is taken as it
// stands, any other is searched for in the folders of PATH (an empty entry is the current
// directory). Only a regular, executable file counts.
std::optional<std::string> findOnPath(std::string_view program);

// Starts `path` with no arguments, in `directory` when one is given, detached from this process
// (its own session; it is never waited for and leaves no zombie). False when the program could
// not be started: a fork failure, a missing directory or an exec failure.
bool startDetached(const std::string& path, const std::optional<std::string>& directory);

}  // namespace platform
