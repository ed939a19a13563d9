/*
 * Hands a text to the port installed last, or writes it to stderr when there is none; scoped
 * installers each restore the port they found, so they must end in reverse order.
 */
#include "quor/sim/TextDisplayPort.h"

#include <cstdio>

namespace quor {
namespace {

TextDisplayPort* installedPort = nullptr;

}  // namespace

int showTextDisplay(platform::MessageOwner owner, const std::string& text) {
  if (installedPort != nullptr) return installedPort->showTextDisplay(owner, text);
  std::fwrite(text.data(), 1, text.size(), stderr);
  if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
  std::fflush(stderr);
  return 0;
}

ScopedTextDisplayPort::ScopedTextDisplayPort(TextDisplayPort& port) : previous_(installedPort) {
  installedPort = &port;
}

ScopedTextDisplayPort::~ScopedTextDisplayPort() { installedPort = previous_; }

}  // namespace quor
