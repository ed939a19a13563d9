// Printing: the pages the IPmodule texts take, and a job to a PDF file with the drawing on page 1
// and the texts after it.

#include <QRegularExpression>
#include <QScrollBar>
#include <QtTest>

#include "ShellFixture.h"
#include "platform/qttesting/ScriptedPrintPort.h"
#include "platform/qttesting/pdfTools.h"
#include "platform/testing/offscreenTestMain.h"
#include "quor/app/commandTable.h"
#include "quor/app/shellRules.h"
#include "quor/chip/QXCA217.h"
#include "quor/chip/newChipModel.h"
#include "quor/model/placed/IOCell.h"

using platform::testing::pdfInfo;
using platform::testing::pdfText;
using platform::testing::ScopedScriptedPrintPort;
using quor::testing::Shell;

namespace {

// The name and the number in each line let a test find out from the PDF which text, and which part
// of it, landed on a page. Numbers start at 1, and 0 lines give an empty string.
std::string text(const std::string& name, int lines) {
  std::string out;
  for (int i = 1; i <= lines; ++i) out += name + " line " + std::to_string(i) + "\n";
  return out;
}

// Reads the page count from the pdfInfo() report. The result is -1 when there is no such line, so
// an unreadable PDF fails the comparison instead of passing as 0 pages.
int pages(const QString& pdf) {
  QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(pdfInfo(pdf));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

// A print port that prints into the PDF and confirms the print dialog.
struct ConfirmedPrintPort : ScopedScriptedPrintPort {
  // The file and the answer are set on construction, so they are in place before a shell can start
  // a job.
  explicit ConfirmedPrintPort(const QString& pdf) {
    printToFile(pdf);
    answer(true);
  }
};

// A print job into a PDF of a temporary folder, and a started shell with an 800 x 600 view.
struct PrintJob {
  // The view size is set after start(), when the view exists. The expected print zoom in the tests
  // is worked out from this width of 800.
  explicit PrintJob(const char* name, quor::testing::ShellOptions options = {})
      : pdf(out.filePath(QString::fromLatin1(name))), port(pdf), shell(options) {
    shell.start();
    shell.setViewportSize(800, 600);
  }

  // The order of these members matters. The path needs the folder, the port needs the path, and
  // the shell needs the port in place. Destruction runs backwards, so the shell is gone before the
  // port, and the folder is removed last.
  QTemporaryDir out;
  QString pdf;
  ConfirmedPrintPort port;
  Shell shell;
};

// The first two tests check the layout rules alone, without a window. The others trigger the
// frame's print commands and look at the recorded port calls or the finished PDF.
class PrintTest : public QObject {
  Q_OBJECT

 private slots:
  // Page 1 belongs to the drawing, so texts start on page 2. A text that does not fit in the rest
  // of a page starts on a new one, and only a text longer than a page is split.
  void textsFillPagesInOrder_data() {
    QTest::addColumn<std::vector<int>>("lines");
    QTest::addColumn<std::vector<int>>("firstPages");
    QTest::addColumn<std::vector<int>>("lastPages");
    QTest::addColumn<int>("last");
    // The second text would bring page 2 to 60 lines, so it moves to page 3. The third brings that
    // page to 40 and shares it.
    QTest::newRow("30 30 10") << std::vector<int>{30, 30, 10} << std::vector<int>{2, 3, 3}
                              << std::vector<int>{2, 3, 3} << 3;
    // Without texts the drawing's page is still printed, so the last page is 1 and not 0.
    QTest::newRow("none") << std::vector<int>{} << std::vector<int>{} << std::vector<int>{} << 1;
    QTest::newRow("57") << std::vector<int>{57} << std::vector<int>{2} << std::vector<int>{2} << 2;
    // 58 lines still fit on one page, but they leave no room for even a single line of the next
    // text.
    QTest::newRow("58 then 1") << std::vector<int>{58, 1} << std::vector<int>{2, 3}
                               << std::vector<int>{2, 3} << 3;
    QTest::newRow("10 50 50") << std::vector<int>{10, 50, 50} << std::vector<int>{2, 3, 4}
                              << std::vector<int>{2, 3, 4} << 4;
    // The only row with a split: 70 lines are more than one page takes, so the text begins on page
    // 2 and ends on page 3.
    QTest::newRow("70") << std::vector<int>{70} << std::vector<int>{2} << std::vector<int>{3} << 3;
  }
  void textsFillPagesInOrder() {
    QFETCH(std::vector<int>, lines);
    QFETCH(std::vector<int>, firstPages);
    QFETCH(std::vector<int>, lastPages);
    QFETCH(int, last);
    // Takes the placements apart into two lists, so a failure shows whether the first or the last
    // page is wrong.
    const std::vector<quor::TextPlacement> placed = quor::placeTexts(lines);
    std::vector<int> first, lastOf;
    for (const quor::TextPlacement& p : placed) {
      first.push_back(p.firstPage);
      lastOf.push_back(p.lastPage());
    }
    QCOMPARE(first, firstPages);
    QCOMPARE(lastOf, lastPages);
    QCOMPARE(quor::lastPrintedPage(placed), last);
  }

  void printedLinesSkipEmptyOnes() {
    QCOMPARE(quor::printedLines("a\n\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
  }

  void printsTheDrawingThenTheTexts() {
    PrintJob job("job.pdf");
    const QString& pdf = job.pdf;
    ScopedScriptedPrintPort& port = job.port;
    Shell& shell = job.shell;
    QCOMPARE(shell.view().viewport()->size(), QSize(800, 600));
    shell.log.cellInfoTexts = {text("alpha", 30), text("beta", 30), text("gamma", 10)};
    // Starting and sizing the shell has already drawn the chip. The logs are emptied so that the
    // checks below see the print job alone.
    shell.log.drawZooms.clear();
    shell.log.drawAspects.clear();
    shell.log.clear();
    shell.frame->action(quor::cmd::Print)->trigger();
    QCOMPARE(port.calls().size(), std::size_t{1});
    // The print dialog is offered the right range before anything is printed: 30, 30 and 10 lines
    // take pages 2 and 3 after the drawing.
    QCOMPARE(port.calls()[0].maxPage, 3);
    QCOMPARE(shell.log.drawZooms.size(), std::size_t{1});
    // The 800 pixels of the view are stretched to 95 % of a paper 2550 pixels wide, which is a
    // zoom of about 3.03. The float factor has to stay as it is, since the rounding is part of the
    // expected value.
    QCOMPARE(shell.log.drawZooms[0], 2550 * 0.95f / 800);
    QCOMPARE(shell.log.drawAspects[0], 0.65f);
    QVERIFY(shell.log.calls == std::vector<std::string>{"drawChipOutline"});
    // The job draws through the view's own canvas, so the zoom it sets has to be put back
    // afterwards.
    QCOMPARE(shell.view().canvas()->getZoom(), 1.0f);
    QCOMPARE(pages(pdf), 3);
    const QString page2 = pdfText(pdf, 2, 2);
    QVERIFY(page2.contains(QStringLiteral("alpha line 30")));
    QVERIFY(!page2.contains(QStringLiteral("beta")));
    const QString page3 = pdfText(pdf, 3, 3);
    QVERIFY(page3.contains(QStringLiteral("beta line 1")));
    QVERIFY(page3.contains(QStringLiteral("gamma line 10")));
    // Lines run down the page in order.
    QVERIFY(page3.indexOf(QStringLiteral("beta line 30")) <
            page3.indexOf(QStringLiteral("gamma line 1")));
  }

  void aJobKeepsTheZoomAndTheScrollOut() {
    PrintJob job("zoomed.pdf");
    Shell& shell = job.shell;
    shell.view().canvas()->setZoom(2.0f);
    // The refresh lets the scroll range grow with the new zoom. Without it the scroll bar could
    // cut the value 100 down to its old, smaller range.
    shell.view().onCommand(quor::cmd::Refresh);
    shell.settle();
    shell.view().horizontalScrollBar()->setValue(100);
    shell.settle();
    shell.log.drawZooms.clear();
    shell.log.drawOriginsX.clear();
    shell.frame->action(quor::cmd::Print)->trigger();
    // The page is drawn from origin 0 although the view is scrolled by 100. Afterwards the view
    // has its zoom of 2 and its scroll position again.
    QCOMPARE(shell.log.drawOriginsX, std::vector<int>{0});
    QCOMPARE(shell.view().canvas()->getZoom(), 2.0f);
    shell.settle();
    QCOMPARE(shell.view().canvas()->getOrigin().x, 100);
    QCOMPARE(pages(job.pdf), 1);
  }

  void theRealChipModelPrintsItsDrawing() {
    PrintJob job("chip.pdf", {.realChipModels = true});
    const QString& pdf = job.pdf;
    Shell& shell = job.shell;
    shell.frame->action(quor::cmd::Print)->trigger();
    QCOMPARE(pages(pdf), 1);
    std::vector<QImage> images = platform::testing::pdfPages(pdf);
    QCOMPARE(images.size(), std::size_t{1});
    // The chip's lines, black on white, across most of the page's width.
    QVERIFY(platform::testing::countDarkPixels(images[0]) > 5000);
  }

  // The I/O cells' bodies are filled with the screen's background, which prints as paper: their
  // switches and amplifiers stay readable.
  void printedIOCellsAreMostlyPaper() {
    PrintJob job("iocells.pdf", {.realChipModels = true});
    const QString& pdf = job.pdf;
    Shell& shell = job.shell;
    // A fake model would make this cast fail, so the check also proves that the shell was started
    // with the real one.
    auto* chip = dynamic_cast<quor::QXCA217*>(shell.doc->getDevice());
    QVERIFY(chip != nullptr);
    shell.frame->action(quor::cmd::Print)->trigger();
    std::vector<QImage> images = platform::testing::pdfPages(pdf);
    QCOMPARE(images.size(), std::size_t{1});
    const QImage& page = images[0];

    // Printer pixels while printing: the width scaled to 95 % of the paper, the height to 0.65 of
    // the width; the page picture is at 150 dpi from the printable area's corner.
    QPrinter& printer = shell.view().printer();
    // The printer is read after the job, so the resolution and the page layout are the ones the
    // job used.
    const double resolution = printer.resolution();
    const double paper = printer.pageLayout().fullRectPixels(int(resolution)).width();
    const QRect printable = printer.pageLayout().paintRectPixels(int(resolution));
    // A cell's position is given in hundredths of the drawing's width and height. On a paper 2550
    // pixels wide one unit is about 24.2 pixels across and 15.7 down.
    const double perUnitX = paper * 0.95 * 0.01;
    const double perUnitY = paper * 0.95 * 0.65 * 0.01;
    // Converts printer pixels to pixels of the page picture: at 300 dpi the factor is 0.5.
    const double toPage = 150.0 / resolution;
    int cells = 0;
    for (const auto& io : partsOf(*chip).layout.ioCells()) {
      const auto* cell = dynamic_cast<const quor::IOCell*>(io.get());
      QVERIFY(cell != nullptr);
      // The inner part of the body (13.5 x 4.5 units, aspect-corrected in x, turned on the sides).
      const bool turned = cell->getRotation() != 0.0f;
      // The 0.65 makes both directions equally long on paper, since a unit down is only 0.65 of a
      // unit across. An upright cell is tested over 3.25 units to either side and 1.5 up and down.
      // A turned one swaps the sides before the factor is applied.
      const double halfX = (turned ? 1.5 : 5.0) * 0.65;
      const double halfY = turned ? 5.0 : 1.5;
      auto px = [&](double x) { return int((printable.left() + x * perUnitX) * toPage); };
      auto py = [&](double y) { return int((printable.top() + y * perUnitY) * toPage); };
      const QRect body(QPoint(px(cell->getX() - halfX), py(cell->getY() - halfY)),
                       QPoint(px(cell->getX() + halfX), py(cell->getY() + halfY)));
      // Keeps the pixel reads below inside the picture, and catches a wrong scale early.
      QVERIFY(page.rect().contains(body));
      int paperPixels = 0;
      for (int y = body.top(); y <= body.bottom(); ++y) {
        // Only pure white counts as paper. The mask drops the alpha byte, so it has no say in the
        // comparison.
        for (int x = body.left(); x <= body.right(); ++x)
          paperPixels += (page.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu ? 1 : 0;
      }
      // A QRect built from two points includes both, so width times height is exactly the number
      // of pixels the loops visit. Lines may cover some of the body, but more than half must be
      // white.
      const int area = body.width() * body.height();
      QVERIFY2(paperPixels * 2 > area, qPrintable(QStringLiteral("%1: %2 of %3 paper")
                                                      .arg(QString::fromStdString(cell->getName()))
                                                      .arg(paperPixels)
                                                      .arg(area)));
      ++cells;
    }
    // Guards against a loop that found no cells, or too few, and so passed without testing
    // anything.
    QCOMPARE(cells, 13);
  }

  void directPrintWithoutAPrinterAsksFirst() {
    ScopedScriptedPrintPort port;
    // With no printer the command first asks the port whether there is one and then lets the user
    // choose. The exact count of two shows that no job was sent.
    port.setPrinterInstalled(false);
    Shell shell;
    shell.start();
    shell.frame->action(quor::cmd::PrintDirect)->trigger();
    QCOMPARE(port.calls().size(), std::size_t{2});
    QCOMPARE(port.calls()[0].what, std::string("printerInstalled"));
    QCOMPARE(port.calls()[1].what, std::string("choosePrinter"));
  }

  void previewAndSetupUseTheSharedPrinter() {
    ScopedScriptedPrintPort port;
    QTemporaryDir out;
    port.printToFile(out.filePath(QStringLiteral("preview.pdf")));
    Shell shell;
    shell.start();
    // 70 lines take pages 2 and 3, so with the drawing the preview has three pages.
    shell.log.cellInfoTexts = {text("a", 70)};
    shell.frame->action(quor::cmd::PrintPreview)->trigger();
    QCOMPARE(port.previewPages(), 3);
    shell.frame->action(quor::cmd::PrintSetup)->trigger();
    QCOMPARE(port.calls().back().what, std::string("pageSetup"));
  }
};

OFFSCREEN_QTEST_MAIN(PrintTest)
#include "printTest.moc"
