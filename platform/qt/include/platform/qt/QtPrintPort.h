#pragma once
// The printer dialogs as Qt's own, over the main window.

#include "platform/qt/PrintPort.h"

namespace platform::qt {

class QtPrintPort : public PrintPort {
 public:
  bool choosePrinter(QPrinter& printer, int minPage, int maxPage) override;
  void pageSetup(QPrinter& printer) override;
  void preview(QPrinter& printer, const std::function<void(QPrinter&)>& render) override;
  // A PDF file always takes the job; a printer only when the system has one.
  bool printerInstalled(const QPrinter& printer) override;
};

}  // namespace platform::qt
