#pragma once
// Confines the worker before it takes its first request: the whitelist of callable functions is
// no sandbox on its own, since TinyCC compiles inline assembly and a program could reach the
// kernel directly. No file is opened after this; the worker may still make, end and wait for the
// children that compile and run programs, each of which confines itself further (confineRunner).
// Anything else ends the process with SIGSYS.

#include <sys/types.h>

namespace platform::cinterp {

// False when a step failed; the worker must then not announce itself.
bool enterSandbox();

// In a child of the worker, before it takes a program: it dies with the worker, and may no
// longer make processes or change its confinement. False when the worker is already gone.
bool confineRunner(pid_t supervisor);

}  // namespace platform::cinterp
