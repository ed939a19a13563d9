#pragma once
// The filter designer's printing: the two-page report (the response plot, then the filter, its
// parameters and its IPmodules), the module list with its one printed page, and the commands
// Print, Print Direct, Print Preview and Print Setup. One printer serves the whole run; nothing
// of it is stored.
//
// Pages are laid out in units of 1/300 inch from the printable corner, whatever the printer's
// resolution, so a report looks the same on every printer.

#include <QPrinter>
#include <string>

namespace sievra {

class CKW20View;

class PrintCommands {
 public:
  // Dialogs open over dialogParent.
  PrintCommands(CKW20View& view, QWidget* dialogParent);
  PrintCommands(const PrintCommands&) = delete;
  PrintCommands& operator=(const PrintCommands&) = delete;

  QPrinter& printer() { return printer_; }

  // The print dialog for pages 1 to 2, then the chosen pages.
  void print();
  // The whole report without a dialog; the dialog after all when there is no printer.
  void printDirect();
  void printPreview();
  void printSetup();
  // The IPmodules command: the list, printed as often as the user asks, until it is closed. Only
  // a valid design has one.
  void showIPmoduleList();

  // Prints the report's pages fromPage to toPage (0 for the last) as one job named after the
  // filter. False, after telling the user, when the job could not start.
  bool renderReport(QPrinter& printer, int fromPage, int toPage);
  // The module list's page: its heading and the table.
  bool printIPmoduleList(QPrinter& printer, const std::string& table);

 private:
  void drawPlotPage(QPainter& painter, const QPrinter& printer);
  void drawTextPage(QPainter& painter, const QPrinter& printer);

  CKW20View& view_;
  QWidget* dialogParent_;
  QPrinter printer_{QPrinter::HighResolution};
};

}  // namespace sievra
