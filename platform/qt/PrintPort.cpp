#include "platform/qt/PrintPort.h"

#include "platform/qt/QtPrintPort.h"

namespace platform::qt {
namespace {

PrintPort* installed = nullptr;

}  // namespace

PrintPort& currentPrintPort() {
  static QtPrintPort qtPort;
  return installed ? *installed : qtPort;
}

ScopedPrintPort::ScopedPrintPort(PrintPort& port) : previous_(installed) { installed = &port; }

ScopedPrintPort::~ScopedPrintPort() { installed = previous_; }

}  // namespace platform::qt
