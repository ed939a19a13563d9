/*
 * Holds one process-wide port pointer that scoped guards swap, with Qt's dialogs as the fallback.
 */
#include "platform/qt/PrintPort.h"

#include <QPrinter>
#include <algorithm>

#include "platform/qt/QtPrintPort.h"

namespace platform::qt {
namespace {

PrintPort* installed = nullptr;

}  // namespace

// With last 5, a chosen range of 3 to 9 gives {3, 5}, and a from page of 0 gives {1, 5}.
std::pair<int, int> chosenPages(const QPrinter& printer, int last) {
  if (printer.printRange() != QPrinter::PageRange || printer.fromPage() < 1) return {1, last};
  const int to = printer.toPage() < 1 ? last : std::min(printer.toPage(), last);
  return {std::min(printer.fromPage(), last), to};
}

PrintPort& currentPrintPort() {
  static QtPrintPort qtPort;
  return installed ? *installed : qtPort;
}

ScopedPrintPort::ScopedPrintPort(PrintPort& port) : previous_(installed) { installed = &port; }

ScopedPrintPort::~ScopedPrintPort() { installed = previous_; }

}  // namespace platform::qt
