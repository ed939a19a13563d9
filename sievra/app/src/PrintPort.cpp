/*
 * Supplies the print port in use: the installed replacement, or else a Qt port built on first use.
 */
#include "sievra/app/PrintPort.h"

#include "sievra/app/QtPrintPort.h"

namespace sievra {
namespace {

PrintPort* installed = nullptr;

}  // namespace

PrintPort& currentPrintPort() {
  static QtPrintPort qtPort;
  return installed ? *installed : qtPort;
}

// The port is not owned and must outlive the scope. Nested scopes restore the previous port in
// reverse order.
ScopedPrintPort::ScopedPrintPort(PrintPort& port) : previous_(installed) { installed = &port; }

ScopedPrintPort::~ScopedPrintPort() { installed = previous_; }

}  // namespace sievra
