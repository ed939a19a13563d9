/*
 * Forwards status text and pointer visibility through one file-wide port pointer, dropping the
 * calls while it is null.
 */
#include "quor/model/canvas/FramePort.h"

namespace quor {
namespace {

FramePort* installedPort = nullptr;

}  // namespace

void setStatusText(const std::string& text) {
  if (installedPort != nullptr) installedPort->setStatusText(text);
}

void showCursor() {
  if (installedPort != nullptr) installedPort->showCursor();
}

void hideCursor() {
  if (installedPort != nullptr) installedPort->hideCursor();
}

ScopedFramePort::ScopedFramePort(FramePort& port) : previous_(installedPort) {
  installedPort = &port;
}

// Scopes must nest: ending them out of order reinstates the wrong port.
ScopedFramePort::~ScopedFramePort() { installedPort = previous_; }

}  // namespace quor
