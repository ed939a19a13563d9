#pragma once
// The printer dialogs both programs ask through: choosing the printer and the pages, page
// set-up and the preview. The program shows Qt's dialogs; tests print to PDF files from a script.

#include <functional>
#include <utility>

class QPrinter;

namespace platform::qt {

class PrintPort {
 public:
  virtual ~PrintPort() = default;
  // The print dialog for pages minPage to maxPage; false when the user cancelled. The printer
  // keeps what was chosen: the device, the print range and its pages.
  virtual bool choosePrinter(QPrinter& printer, int minPage, int maxPage) = 0;
  virtual void pageSetup(QPrinter& printer) = 0;
  // Shows the pages render draws on the printer until the user closes the preview.
  virtual void preview(QPrinter& printer, const std::function<void(QPrinter&)>& render) = 0;
  // Whether a job can go to the printer as it stands, without asking first.
  virtual bool printerInstalled(const QPrinter& printer) = 0;
};

// The pages the print dialog left in the printer, within 1 to last.
std::pair<int, int> chosenPages(const QPrinter& printer, int last);

// The port in force: Qt's dialogs unless a ScopedPrintPort installed another.
PrintPort& currentPrintPort();

// Installs a port for its lifetime and restores the previous one afterwards.
class ScopedPrintPort {
 public:
  explicit ScopedPrintPort(PrintPort& port);
  ~ScopedPrintPort();
  ScopedPrintPort(const ScopedPrintPort&) = delete;
  ScopedPrintPort& operator=(const ScopedPrintPort&) = delete;

 private:
  PrintPort* previous_;
};

}  // namespace platform::qt
