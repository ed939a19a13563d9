/*
 * Prints the two-page filter report and the one-page module list. The public commands ask the
 * current print port for a printer or a preview, then pass the printer to a rendering method,
 * which opens the job, draws in units of 1/300 inch and closes it. They share one printer object,
 * so settings chosen for one job carry over to the next. The report borrows the on-screen chart
 * and has to give it back its font.
 */
#include "sievra/app/PrintCommands.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <utility>

#include "platform/messages.h"
#include "sievra/app/CIPmoduleListDlg.h"
#include "sievra/app/CKW20View.h"
#include "sievra/app/PlotHost.h"
#include "sievra/app/PrintPort.h"
#include "sievra/app/fixedPitchFont.h"
#include "sievra/chart/responsePlot.h"
#include "sievra/form/reportText.h"

namespace sievra {
namespace {

// The report's unit: printer dots differ from printer to printer, this does not.
constexpr double UnitsPerInch = 300.0;
// The page text and the chart's face on paper: 40 units is 9.6 points.
constexpr int PageFontHeight = 40;
constexpr double HeaderTop = 100.0;
constexpr double PageBodyTop = 200.0;
constexpr double TextPageLeft = 100.0;
// The plot takes this share of the paper's width.
constexpr double PlotPaperShare = 0.94;
constexpr double ListTextOrigin = 250.0;
constexpr double ListPointSize = 10.0;
constexpr const char* ListJobName = "Sievra IPmodule List";
constexpr const char* ListHeading = "\r\nHalvex IPmodules Required for this Filter\r\n";
constexpr int TabCharacters = 8;

// On a 600 dpi device one unit becomes two dots. The scale multiplies whatever the painter already
// has, so it must be applied once per fresh state.
void toReportUnits(QPainter& painter) {
  QPaintDevice* device = painter.device();
  painter.scale(device->logicalDpiX() / UnitsPerInch, device->logicalDpiY() / UnitsPerInch);
}

// Only the size is kept; the origin is zero because the painter starts at the corner of the
// printable area. A printable width of 8 inches gives 2400 units.
QRectF printableRect(const QPrinter& printer) {
  QRectF inches = printer.pageLayout().paintRect(QPageLayout::Inch);
  return QRectF(0.0, 0.0, inches.width() * UnitsPerInch, inches.height() * UnitsPerInch);
}

// Measures the whole sheet, margins included: 8.5 inches gives 2550 units.
double paperWidth(const QPrinter& printer) {
  return printer.pageLayout().fullRect(QPageLayout::Inch).width() * UnitsPerInch;
}

QString pageText(const std::string& text) {
  QString drawn = QString::fromStdString(text);
  drawn.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return drawn;
}

// Draws text with its line breaks, unwrapped, with tabs every eight characters of the font (the
// average character of the page's face, a space of the list's fixed-pitch one). Qt's layout takes
// tab stops in screen pixels and scales them by the device's resolution, which on paper spreads
// the columns over the page; the distance is measured back into the page's units first.
void drawTabbedText(QPainter& painter, const QRectF& rect, const std::string& text,
                    double characterWidth) {
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  constexpr double Probe = 100.0;
  option.setTabStopDistance(Probe);
  // A lone tab is laid out to see how far the device stretches the stop. If 100 comes back as 600,
  // the scale is 6, and a wanted distance of 160 units is requested as about 26.7. A failed
  // measurement leaves the scale at 1.
  QTextLayout layout(QStringLiteral("\t"), painter.font(), painter.device());
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  double scale =
      line.isValid() && line.naturalTextWidth() > 0.0 ? line.naturalTextWidth() / Probe : 1.0;
  option.setTabStopDistance(TabCharacters * characterWidth / scale);
  painter.drawText(rect, pageText(text), option);
}

// The pages the print dialog left in the printer, within 1 to last.
std::pair<int, int> chosenPages(const QPrinter& printer, int last) {
  // With two pages, a request for 2 to 5 becomes 2 to 2, and a missing end means the last page. A
  // reversed request such as 2 to 1 stays reversed, and renderReport then prints nothing.
  if (printer.printRange() != QPrinter::PageRange || printer.fromPage() < 1) return {1, last};
  int to = printer.toPage() < 1 ? last : std::min(printer.toPage(), last);
  return {std::min(printer.fromPage(), last), to};
}

void unableToPrint() {
  platform::showMessage(platform::MessageOwner::mainWindow(), "ERROR", "Unable to print",
                        platform::MessageIcon::Error);
}

}  // namespace

PrintCommands::PrintCommands(CKW20View& view, QWidget* dialogParent)
    : view_(view), dialogParent_(dialogParent) {}

void PrintCommands::print() {
  if (!currentPrintPort().choosePrinter(printer_, 1, ReportPages)) return;
  auto [from, to] = chosenPages(printer_, ReportPages);
  renderReport(printer_, from, to);
}

// Skips the dialog when the printer is installed; otherwise the user gets to choose one.
void PrintCommands::printDirect() {
  if (!currentPrintPort().printerInstalled(printer_)) {
    print();
    return;
  }
  renderReport(printer_, 1, ReportPages);
}

void PrintCommands::printPreview() {
  // The preview shows the whole report, whatever range the last job printed.
  printer_.setPrintRange(QPrinter::AllPages);
  // The range is read from the target on each call, so one set while the preview is open is
  // respected.
  currentPrintPort().preview(printer_, [this](QPrinter& target) {
    auto [from, to] = chosenPages(target, ReportPages);
    renderReport(target, from, to);
  });
}

void PrintCommands::printSetup() { currentPrintPort().pageSetup(printer_); }

// Without a valid design there is no list to show. The dialog is accepted to ask for printing,
// after which the list comes back, even if the printer choice was cancelled; any other result ends
// the loop.
void PrintCommands::showIPmoduleList() {
  const FilterForm& form = view_.form();
  if (!form.designValid()) return;
  const std::string& table = form.result().ipmoduleTable;
  CIPmoduleListDlg dialog(dialogParent_);
  dialog.setTable(table);
  while (dialog.exec() == QDialog::Accepted) {
    if (currentPrintPort().choosePrinter(printer_, 1, 1)) printIPmoduleList(printer_, table);
  }
}

// Limits the range first: 0 to 0 becomes the whole report. An empty range counts as success and
// starts no job.
bool PrintCommands::renderReport(QPrinter& printer, int fromPage, int toPage) {
  fromPage = std::max(fromPage, 1);
  toPage = toPage < 1 ? ReportPages : std::min(toPage, ReportPages);
  if (fromPage > toPage) return true;
  printer.setDocName(QString::fromStdString(reportTitle(view_.form())));
  QPainter painter;
  // Opened before the chart's font is touched, so a failure has nothing to restore.
  if (!painter.begin(&printer)) {
    unableToPrint();
    return false;
  }
  CChart& chart = view_.plotHost().chart();
  LogFont screenFont = chart.selectFont(RomanFamily, "Roman", PageFontHeight);
  for (int page = fromPage; page <= toPage; ++page) {
    // begin has already opened the first page; a call before it would leave a blank sheet.
    if (page > fromPage) printer.newPage();
    // Each page starts from the saved state, or the scaling and the plot's shift would build up
    // from page to page.
    painter.save();
    toReportUnits(painter);
    painter.setPen(Qt::black);
    painter.setFont(chart.font());
    if (page == 1)
      drawPlotPage(painter, printer);
    else
      drawTextPage(painter, printer);
    painter.restore();
  }
  chart.selectFont(screenFont);
  return painter.end();
}

void PrintCommands::drawPlotPage(QPainter& painter, const QPrinter& printer) {
  const QRectF printable = printableRect(printer);
  drawTabbedText(painter, QRectF(0.0, HeaderTop, printable.width(), printable.height()),
                 reportHeader(view_.form(), 1), QFontMetricsF(painter.font()).averageCharWidth());
  painter.translate(0.0, PageBodyTop);
  CChart& chart = view_.plotHost().chart();
  chart.beginPrint(painter);
  chart.setZoom(paperWidth(printer) * PlotPaperShare / chart.size().width());
  drawResponsePlot(chart, view_.form(), true);
  chart.endPrint();
}

void PrintCommands::drawTextPage(QPainter& painter, const QPrinter& printer) {
  std::string text = reportPageText(view_.form());
  // With no text the page stays blank, but it is still part of the job.
  if (text.empty()) return;
  drawTabbedText(painter, printableRect(printer).translated(TextPageLeft, PageBodyTop), text,
                 QFontMetricsF(painter.font()).averageCharWidth());
}

bool PrintCommands::printIPmoduleList(QPrinter& printer, const std::string& table) {
  printer.setDocName(QString::fromLatin1(ListJobName));
  QPainter painter;
  if (!painter.begin(&printer)) {
    unableToPrint();
    return false;
  }
  toReportUnits(painter);
  QFont font = fixedPitchFont();
  // Sized in pixels because the painter already scales units to dots: 10 points are 41.67 units,
  // rounded to 42. A point size would be scaled by the resolution a second time.
  font.setPixelSize(qRound(ListPointSize * UnitsPerInch / 72.0));
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QRectF printable = printableRect(printer);
  drawTabbedText(painter,
                 QRectF(ListTextOrigin, ListTextOrigin, printable.width(), printable.height()),
                 ListHeading + table, QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
  return painter.end();
}

}  // namespace sievra
