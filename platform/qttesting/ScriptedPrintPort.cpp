/*
 * Stands in for the print dialogs without showing any: calls are logged, scripted answers are used
 * up in order, and accepted jobs and previews are redirected to the PDF path.
 */
#include "platform/qttesting/ScriptedPrintPort.h"

#include <QPrintPreviewWidget>
#include <QPrinter>

namespace platform::testing {

void ScriptedPrintPort::answer(bool accept, int fromPage, int toPage) {
  script_.push_back({accept, fromPage, toPage});
}

void ScriptedPrintPort::toFile(QPrinter& printer) const {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path_);
  printer.setPageSize(QPageSize(QPageSize::Letter));
  printer.setResolution(300);
}

bool ScriptedPrintPort::choosePrinter(QPrinter& printer, int minPage, int maxPage) {
  calls_.push_back({"choosePrinter", minPage, maxPage});
  // An exhausted script acts as Cancel and leaves the printer untouched.
  if (script_.empty()) return false;
  Answer next = script_.front();
  script_.pop_front();
  if (!next.accept) return false;
  toFile(printer);
  // A scripted answer of 2 to 3 selects those pages; a from page of 0 selects them all, whatever
  // toPage says.
  if (next.fromPage > 0) {
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(next.fromPage, next.toPage);
  } else {
    printer.setPrintRange(QPrinter::AllPages);
  }
  return true;
}

void ScriptedPrintPort::pageSetup(QPrinter&) { calls_.push_back({"pageSetup"}); }

void ScriptedPrintPort::preview(QPrinter& printer, const std::function<void(QPrinter&)>& render) {
  calls_.push_back({"preview"});
  toFile(printer);
  QPrintPreviewWidget widget(&printer);
  QObject::connect(&widget, &QPrintPreviewWidget::paintRequested,
                   [&render](QPrinter* target) { render(*target); });
  // This emits paintRequested, so render has drawn its pages before they are counted.
  widget.updatePreview();
  previewPages_ = widget.pageCount();
}

bool ScriptedPrintPort::printerInstalled(const QPrinter&) {
  calls_.push_back({"printerInstalled"});
  return installed_;
}

}  // namespace platform::testing
