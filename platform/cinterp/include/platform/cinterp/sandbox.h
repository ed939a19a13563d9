#pragma once
// Confines the worker before it takes its first program: the whitelist of callable functions is
// no sandbox on its own, since TinyCC compiles inline assembly and a program could reach the
// kernel directly. After this, reading files stays possible; writing, creating, executing,
// networking and signalling end the process with SIGSYS.

namespace platform::cinterp {

// False when a step failed; the worker must then not announce itself.
bool enterSandbox();

}  // namespace platform::cinterp
