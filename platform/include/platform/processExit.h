#pragma once
// The one way the system ends the process on purpose (a missing or damaged macro library): the
// standard streams are flushed and the process exits with the code given.

namespace platform {

[[noreturn]] void exitProcess(int code);

}  // namespace platform
