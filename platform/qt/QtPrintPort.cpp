/*
 * Runs Qt's print dialogs modally over the main window, each built on the caller's QPrinter, so
 * the user's choices land in that object and no result is copied back.
 */
#include "platform/qt/QtPrintPort.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/qt/qtMessageSink.h"

namespace platform::qt {
namespace {

QWidget* dialogParent() { return platform::qt::ownerWidget(platform::MessageOwner::mainWindow()); }

}  // namespace

bool QtPrintPort::choosePrinter(QPrinter& printer, int minPage, int maxPage) {
  QPrintDialog dialog(&printer, dialogParent());
  dialog.setMinMax(minPage, maxPage);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  // Only an accepted dialog counts as a choice; closing it in some other way reads as Cancel.
  return dialog.exec() == QDialog::Accepted;
}

void QtPrintPort::pageSetup(QPrinter& printer) {
  QPageSetupDialog dialog(&printer, dialogParent());
  dialog.exec();
}

void QtPrintPort::preview(QPrinter& printer, const std::function<void(QPrinter&)>& render) {
  QPrintPreviewDialog dialog(&printer, dialogParent());
  // The preview asks for its pages again when settings change, so render may run several times.
  // Holding it by reference works because exec() blocks until the preview closes.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                   [&render](QPrinter* target) { render(*target); });
  dialog.exec();
}

bool QtPrintPort::printerInstalled(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat ||
         !QPrinterInfo::availablePrinterNames().isEmpty();
}

}  // namespace platform::qt
