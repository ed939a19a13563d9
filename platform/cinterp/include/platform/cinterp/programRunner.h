#pragma once
// The worker's core: compiles a program text with TinyCC into memory it maps itself and runs it.
// The text is the body of one function; its value is what it printed, else the value of its
// `return`.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Interpreter.h"

namespace platform::cinterp {

// Where TinyCC's runtime archive lies; set by the build.
const char* runtimeArchivePath();
// Reads the runtime archive, the one file compiling needs, once; the worker calls it before its
// sandbox forbids opening files. Compiling reads it from an anonymous copy. Programs themselves
// open nothing.
void openRuntimeArchive();
// The copy's descriptor, which the worker's children keep; -1 before it was read.
int runtimeArchiveDescriptor();
// In a child of the worker: a copy of its own in place of the one it inherited, so that its
// compiling never moves the offset another process reads at. False when none could be made.
bool ownRuntimeArchive();

// One compiled program, kept to be run any number of times. Declarations go between the prelude
// and the function, so that diagnostics still count the program's own lines; globals names those
// of its globals whose addresses symbol() gives. Only the program's image is kept: the compiler's
// memory serves the next program.
class CompiledProgram {
 public:
  explicit CompiledProgram(std::string_view source, std::string_view declarations = {},
                           const std::vector<std::string>& globals = {});
  ~CompiledProgram();
  CompiledProgram(const CompiledProgram&) = delete;
  CompiledProgram& operator=(const CompiledProgram&) = delete;

  // The reply of a program that did not compile; code 0 when it did.
  const InterpreterReply& failure() const { return failure_; }
  // The address of a global named when it was compiled, or null.
  void* symbol(const char* name) const;
  // Runs it once; returns the reply's code.
  std::uint32_t run(InterpreterReply& reply);

 private:
  struct Parts;
  void compile(std::string_view source, std::string_view declarations);

  std::unique_ptr<Parts> parts_;
  InterpreterReply failure_;
  double (*run_)() = nullptr;
  int* returned_ = nullptr;
};

// Compiles, runs and forgets the program.
InterpreterReply runProgram(std::string_view source);
// Compiles and runs a program of nothing and forgets it, keeping the memory it took for the
// programs to come: a process made for programs calls it before it takes the first.
void warmUp();
// Gives back the memory the printed text of the last runs took.
void releaseOutput();

}  // namespace platform::cinterp
