#pragma once
// The Text Display: a modal window that shows a long text (a generated program, or an interpreter
// error with the program that caused it) and lets the user step on (STEP) or let a simulation run
// on without further display (RUN). The program installs its port for the life of the main
// window; with none installed the text goes to stderr.

#include <string>

#include "platform/messages.h"

namespace quor {

class TextDisplayPort {
 public:
  virtual ~TextDisplayPort() = default;
  // Shows the text modally and returns the run flag it was closed with.
  virtual int showTextDisplay(platform::MessageOwner owner, const std::string& text) = 0;
};

// Through the installed port; with none, writes the text to stderr and returns 0.
int showTextDisplay(platform::MessageOwner owner, const std::string& text);

// Installs a port for its lifetime and restores the previous one afterwards.
class ScopedTextDisplayPort {
 public:
  explicit ScopedTextDisplayPort(TextDisplayPort& port);
  ~ScopedTextDisplayPort();
  ScopedTextDisplayPort(const ScopedTextDisplayPort&) = delete;
  ScopedTextDisplayPort& operator=(const ScopedTextDisplayPort&) = delete;

 private:
  TextDisplayPort* previous_;
};

}  // namespace quor
