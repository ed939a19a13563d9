// The printed filter report and the print commands, printed through the real paths into PDF
// files and looked at with poppler's tools.

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "platform/qttesting/ScriptedPrintPort.h"
#include "platform/qttesting/pdfTools.h"
#include "platform/testing/offscreenTestMain.h"
#include "platform/testing/recordingMessageSink.h"
#include "sievra/app/CKW20Doc.h"
#include "sievra/app/CKW20View.h"
#include "sievra/app/CMainFrame.h"
#include "sievra/app/HelpWindow.h"
#include "sievra/app/PlotHost.h"
#include "sievra/app/PrintCommands.h"

namespace sievra {
namespace {

using platform::testing::countDarkPixels;
using platform::testing::countPixels;
using platform::testing::pdfInfo;
using platform::testing::pdfPages;
using platform::testing::pdfText;
using platform::testing::ScopedRecordingSink;
using platform::testing::ScopedScriptedPrintPort;
using Call = platform::testing::ScriptedPrintPort::Call;

// The chart turns white and yellow pens black on paper but leaves green alone, so exact green
// pixels on a page show a curve and exact yellow ones must not occur.
const QRgb PureGreen = qRgb(0, 255, 0);
const QRgb PureYellow = qRgb(255, 255, 0);

// The order of the members matters. The sink and the port come first, so they are in place while
// the frame is built and outlive it; pdf needs dir, and frame needs document.
struct Program {
  ScopedRecordingSink sink;
  ScopedScriptedPrintPort port;
  QTemporaryDir dir;
  QString pdf = dir.filePath(QStringLiteral("report.pdf"));
  CKW20Doc document;
  CMainFrame frame{document};

  Program() { port.printToFile(pdf); }
  // The body runs before the members are destroyed, so the frame goes down with an unmodified
  // document even after a test has typed into it.
  ~Program() { document.setModified(false); }

  CKW20View& view() { return frame.view(); }
  // Setting the text does not move the focus, so the focus-out event is sent by hand. sendEvent
  // returns after the handler has run, so the form can be examined at once. The id must belong to
  // a line edit, as the cast is used unchecked.
  void type(int id, const char* text) {
    auto* edit = qobject_cast<QLineEdit*>(view().control(id));
    edit->setText(QString::fromLatin1(text));
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &focusOut);
  }
  // The answer must be queued before the command runs, because the command asks for the printer
  // while it is being triggered. Zeros set no range and give both pages; print(2, 2) gives the
  // second page alone.
  void print(int fromPage = 0, int toPage = 0) {
    port.answer(true, fromPage, toPage);
    frame.action(QStringLiteral("Print"))->trigger();
  }
};

// QtTest runs each private slot as a test of its own. Every slot builds its own Program, so no
// document, queued answer or PDF file carries over to the next.
class PrintReportTest : public QObject {
  Q_OBJECT

 private slots:
  void theReportHasThePlotThenTheText() {
    Program p;
    // A deep copy keeps the pixels from before the job, whatever is drawn into the back buffer
    // later.
    const QImage screen = p.view().plotHost().backBuffer().copy();
    p.print();
    // print() answered with 0 and 0, so the 1 and 2 recorded here come from the program's request:
    // the pages of the report.
    QCOMPARE(p.port.calls(), std::vector<Call>({{"choosePrinter", 1, 2}}));
    QVERIFY(p.sink.shown().empty());

    QString info = pdfInfo(p.pdf);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Untitled\\n"))));
    QString first = pdfText(p.pdf, 1, 1);
    QVERIFY2(first.contains(QStringLiteral("Filter design: Untitled")), qPrintable(first));
    QVERIFY(first.contains(QStringLiteral("Page 1 of 2")));
    QVERIFY(first.contains(QStringLiteral("kHz")));
    QString second = pdfText(p.pdf, 2, 2);
    for (const char* expected :
         {"Page 2 of 2", "Low Pass", "Butterworth", "NOT saved!", "F01", "F02", "F09"})
      QVERIFY2(second.contains(QString::fromLatin1(expected)), expected);

    std::vector<QImage> pages = pdfPages(p.pdf);
    QCOMPARE(pages.size(), std::size_t{2});
    // 8.5 inches at 150 dots each make 1275, so this also shows that the page is upright.
    QCOMPARE(pages[0].width(), 1275);  // Letter at 150 dpi
    // The pixel counts are only lower bounds, as exact numbers would depend on how the page is
    // rasterised.
    QVERIFY(countPixels(pages[0], PureGreen) > 100);
    QVERIFY(countDarkPixels(pages[1]) > 500);

    // The screen is left as it was.
    QCOMPARE(p.view().plotHost().backBuffer(), screen);
    // Printing gives the chart the paper's extents and zoom for a while. These values return only
    // when endPrint has run.
    const CChart& chart = p.view().plotHost().chart();
    QCOMPARE(chart.size(), QSize(PlotHost::Width, PlotHost::Height));
    QCOMPARE(chart.zoom(), 1.0);
    QVERIFY(!chart.printing());
  }

  void thePhasePrintsBlackNotYellow() {
    Program p;
    qobject_cast<QCheckBox*>(p.view().control(PhaseDegreesBox))->click();
    QVERIFY(p.view().form().options().phaseDegrees);
    // Yellow has to be on the screen first, or finding none on paper would prove nothing.
    QVERIFY(countPixels(p.view().plotHost().backBuffer(), PureYellow) > 0);
    p.print();
    std::vector<QImage> pages = pdfPages(p.pdf);
    QCOMPARE(pages.size(), std::size_t{2});
    QCOMPARE(countPixels(pages[0], PureYellow), 0);
    QVERIFY(countPixels(pages[0], PureGreen) > 100);
  }

  void aMarkedEditLeavesTheAxesAndABlankSecondPage() {
    Program p;
    // A ripple of 0 is out of range, so there is no valid design to plot or to describe.
    p.type(RippleEdit, "0");
    QVERIFY(!p.view().form().designValid());
    p.print();
    std::vector<QImage> pages = pdfPages(p.pdf);
    QCOMPARE(pages.size(), std::size_t{2});
    QCOMPARE(countPixels(pages[0], PureGreen), 0);
    QVERIFY(countDarkPixels(pages[0]) > 100);  // header and axes
    // Every pixel must be white: the second page is still put out, but without even a header.
    QCOMPARE(countPixels(pages[1], qRgb(255, 255, 255)), pages[1].width() * pages[1].height());
  }

  void aRangeOfPageTwoPrintsOnlyTheText() {
    Program p;
    p.print(2, 2);
    QVERIFY(pdfInfo(p.pdf).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    QString text = pdfText(p.pdf);
    // The page keeps its number within the whole report although it is the only one in the file.
    QVERIFY(text.contains(QStringLiteral("Page 2 of 2")));
    QVERIFY(text.contains(QStringLiteral("The following Corvane IPmodules")));
    QVERIFY(!text.contains(QStringLiteral("Page 1 of 2")));
  }

  void previewSetupAndDirect() {
    Program p;
    p.frame.action(QStringLiteral("PrintPreview"))->trigger();
    QCOMPARE(p.port.previewPages(), 2);
    p.frame.action(QStringLiteral("PrintSetup"))->trigger();
    QCOMPARE(p.port.calls(), std::vector<Call>({{"preview"}, {"pageSetup"}}));

    // Without a printer, Print Direct asks after all; cancelling prints nothing.
    QFile::remove(p.pdf);
    p.port.answer(false);
    p.view().hooks().printDirect();
    QCOMPARE(p.port.calls().back(), (Call{"choosePrinter", 1, 2}));
    // The file was removed above, so its absence shows that the cancelled command started no job.
    QVERIFY(!QFile::exists(p.pdf));

    // With one, it prints the whole report at once.
    p.port.setPrinterInstalled(true);
    // Exactly one more call may follow, the query for a printer. A second one would mean that the
    // user was asked as well.
    std::size_t asked = p.port.calls().size();
    p.view().hooks().printDirect();
    QCOMPARE(p.port.calls().size(), asked + 1);
    QCOMPARE(p.port.calls().back(), (Call{"printerInstalled"}));
    QVERIFY(pdfInfo(p.pdf).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    QVERIFY(p.sink.shown().empty());
  }

  void aJobThatCannotStartSaysSo() {
    Program p;
    // The folder does not exist, so the output file cannot be created and the job fails at its
    // start.
    p.port.printToFile(p.dir.filePath(QStringLiteral("missing/report.pdf")));
    p.sink.answer(platform::AnswerOk);
    p.print();
    QCOMPARE(p.sink.shown().size(), std::size_t{1});
    QCOMPARE(p.sink.shown()[0].text, std::string("Unable to print"));
    QCOMPARE(p.sink.shown()[0].caption, std::string("ERROR"));
    QCOMPARE(p.sink.shown()[0].icon, platform::MessageIcon::Error);
    // The failed job must not create the folder either.
    QVERIFY(!QFileInfo::exists(p.dir.filePath(QStringLiteral("missing"))));
    // The chart is back on the screen all the same.
    QCOMPARE(p.view().plotHost().chart().size(), QSize(PlotHost::Width, PlotHost::Height));
  }

  void helpTopicsShowsTheProgramsPage() {
    Program p;
    QAction* help = p.frame.action(QStringLiteral("HelpTopics"));
    QVERIFY(help->isEnabled());
    help->trigger();
    HelpWindow* window = p.frame.helpWindow();
    QVERIFY(window && window->isVisible());
    QString text = window->browser()->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("A bad value in a greyed field still blocks the plot")),
             qPrintable(text));
    for (const char* topic : {"Red fields", "Files", "Printing", "The form"})
      QVERIFY2(text.contains(QString::fromLatin1(topic)), topic);
    // A second request must reuse the open window instead of making another.
    help->trigger();
    QCOMPARE(p.frame.helpWindow(), window);
  }
};

}  // namespace
}  // namespace sievra

// The test class is defined in this source file, so the moc output for its Q_OBJECT has to be
// included here, after the class.
OFFSCREEN_QTEST_MAIN(sievra::PrintReportTest)
#include "printReportTest.moc"
