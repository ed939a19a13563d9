// The IPmodule list: its dialog, and Print Modules printing one page into a PDF file.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "ScriptedPrintPort.h"
#include "pdfTools.h"
#include "platform/testing/offscreenTestMain.h"
#include "platform/testing/recordingMessageSink.h"
#include "sievra/app/CIPmoduleListDlg.h"
#include "sievra/app/CKW20Doc.h"
#include "sievra/app/CKW20View.h"
#include "sievra/app/CMainFrame.h"
#include "sievra/app/fixedPitchFont.h"

namespace sievra {
namespace {

using platform::testing::ScopedRecordingSink;
using testing::pdfInfo;
using testing::pdfText;
using testing::ScopedScriptedPrintPort;
using Call = testing::ScriptedPrintPort::Call;

// The band-pass elliptic example's table, as the dialog shows it.
const QString EllipticTable = QStringLiteral(
    "IPmodule\tType\t\tFo-Khz\tDC Gn\tHF Gn\tQ\n"
    "1     F08   BandStop HiQ \t2.11  \t0.0859\t0.488 \t5.2   \n"
    "2     F08   BandStop HiQ \t9.46  \t2.78  \t0.488 \t5.2   \n"
    "3     F06   BandPass HiQ \t4.47  \t0.488 \t\t1.78  \n");

// Answers the module list each time it shows, one step a showing; past the script it closes it.
class ListDriver : public QObject {
 public:
  using Step = std::function<void(CIPmoduleListDlg&)>;
  // Filtering on the application catches dialogs that do not exist yet, such as the one a button
  // click creates and runs before it returns.
  explicit ListDriver(std::vector<Step> steps) : steps_(std::move(steps)) {
    qApp->installEventFilter(this);
  }
  ~ListDriver() override { qApp->removeEventFilter(this); }
  int shown() const { return shown_; }

  static void printModules(CIPmoduleListDlg& dialog) { dialog.printButton()->click(); }
  static void closeWindow(CIPmoduleListDlg& dialog) { dialog.closeButton()->click(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<CIPmoduleListDlg*>(watched);
    if (dialog && event->type() == QEvent::Show) {
      // With two steps, a third showing gets closeWindow, so a list that keeps coming back cannot
      // block the test for good.
      Step step = shown_ < static_cast<int>(steps_.size()) ? steps_[shown_] : Step(closeWindow);
      ++shown_;
      // A step whose check failed returns early: the dialog must not stay open then.
      QTimer::singleShot(0, dialog, [dialog, step] {
        step(*dialog);
        if (dialog->isVisible()) dialog->reject();
      });
    }
    // The event is only observed, so the dialog still receives it.
    return false;
  }

 private:
  std::vector<Step> steps_;
  int shown_ = 0;
};

// The order of the members matters. The sink and the port are in place before the frame exists,
// pdf needs dir, and the frame needs the document. Destruction runs backwards, so the frame goes
// first.
struct Program {
  ScopedRecordingSink sink;
  ScopedScriptedPrintPort port;
  QTemporaryDir dir;
  QString pdf = dir.filePath(QStringLiteral("modules.pdf"));
  CKW20Doc document;
  CMainFrame frame{document};

  // A failed check here leaves only the constructor, so the test body still runs, with the failure
  // recorded.
  explicit Program(bool openElliptic = true) {
    port.printToFile(pdf);
    if (openElliptic)
      QVERIFY(frame.view().openFile(RUN_LAYOUT_DIR "/Filters/bandpass_elliptic.kw2"));
  }
  ~Program() { document.setModified(false); }

  QPushButton* ipmodulesButton() {
    return qobject_cast<QPushButton*>(frame.view().control(IPmodulesButton));
  }
};

class PrintModulesTest : public QObject {
  Q_OBJECT

 private slots:
  void theListShowsTheTable() {
    Program p;
    QVERIFY(p.ipmodulesButton()->isEnabled());
    // A failed check inside the step returns from the lambda alone. This flag shows that the step
    // got as far as its last checks.
    bool checked = false;
    ListDriver driver({[&](CIPmoduleListDlg& dialog) {
      QCOMPARE(dialog.windowTitle(), QStringLiteral("Halvex IPmodules Required for this Filter"));
      QPlainTextEdit* table = dialog.tableEdit();
      QCOMPARE(table->objectName(), QStringLiteral("1021"));
      QVERIFY(table->isReadOnly());
      QCOMPARE(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
      QCOMPARE(table->toPlainText(), EllipticTable);
      // The columns line up: every ASCII character advances alike.
      QVERIFY(hasEqualAsciiAdvances(table->font()));
      // Tab stops lie eight spaces apart, the same spacing the printed list uses.
      QCOMPARE(table->tabStopDistance(),
               8 * QFontMetricsF(table->font()).horizontalAdvance(QLatin1Char(' ')));
      // Enter must close the list, not print it.
      QVERIFY(dialog.closeButton()->isDefault());
      QVERIFY(!dialog.printButton()->isDefault());
      QVERIFY(dialog.isSizeGripEnabled());
      checked = true;
      // Esc closes it as Close Window does.
      QTest::keyClick(&dialog, Qt::Key_Escape);
    }});
    // The click returns only when the list has closed, so the driver has done its work by the next
    // line.
    p.ipmodulesButton()->click();
    QVERIFY(checked);
    QCOMPARE(driver.shown(), 1);
    // Looking at the list must not ask for a printer.
    QVERIFY(p.port.calls().empty());
  }

  // Two showings are expected: printing brings the list back, and the second step closes it.
  void printModulesThenClose() {
    Program p;
    p.port.answer(true);
    ListDriver driver({ListDriver::printModules, ListDriver::closeWindow});
    p.ipmodulesButton()->click();
    QCOMPARE(driver.shown(), 2);
    // The list is offered to the print dialog as a single page, from 1 to 1.
    QCOMPARE(p.port.calls(), std::vector<Call>({{"choosePrinter", 1, 1}}));
    QVERIFY(p.sink.shown().empty());
    QString info = pdfInfo(p.pdf);
    // The line break in the pattern keeps a count such as 10 from passing as 1.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Sievra IPmodule List\\n"))));
    QString text = pdfText(p.pdf);
    for (const char* expected :
         {"Halvex IPmodules Required for this Filter", "F08", "BandStop", "F06", "0.0859", "1.78"})
      QVERIFY2(text.contains(QString::fromLatin1(expected)), expected);
  }

  // Cancelling still returns to the list, hence two showings, but the printer is asked for once
  // and no file appears.
  void cancelInThePrintDialogWritesNothing() {
    Program p;
    p.port.answer(false);
    ListDriver driver({ListDriver::printModules, ListDriver::closeWindow});
    p.ipmodulesButton()->click();
    QCOMPARE(driver.shown(), 2);
    QCOMPARE(p.port.calls().size(), std::size_t{1});
    QVERIFY(!QFile::exists(p.pdf));
    QVERIFY(p.sink.shown().empty());
  }

  void aListThatCannotPrintSaysSo() {
    Program p;
    // The folder does not exist, so the painter cannot open the file and printing fails at its
    // start.
    p.port.printToFile(p.dir.filePath(QStringLiteral("missing/modules.pdf")));
    p.port.answer(true);
    // The answer is set beforehand because the error message appears while the click is still
    // running.
    p.sink.answer(platform::AnswerOk);
    ListDriver driver({ListDriver::printModules, ListDriver::closeWindow});
    p.ipmodulesButton()->click();
    QCOMPARE(driver.shown(), 2);
    QCOMPARE(p.sink.shown().size(), std::size_t{1});
    QCOMPARE(p.sink.shown()[0].text, std::string("Unable to print"));
    QCOMPARE(p.sink.shown()[0].caption, std::string("ERROR"));
    // The failed job must not have created the folder either.
    QVERIFY(!QFileInfo::exists(p.dir.filePath(QStringLiteral("missing"))));
  }

  void aMarkedEditKeepsTheListAway() {
    Program p;
    auto* ripple = qobject_cast<QLineEdit*>(p.frame.view().control(RippleEdit));
    ripple->setText(QStringLiteral("0"));
    // The edit is told directly that it lost the focus, which is when the entered 0 gets marked
    // and the design stops being valid.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(ripple, &focusOut);
    QVERIFY(!p.ipmodulesButton()->isEnabled());
    // An empty script still counts a showing and closes the dialog, so a wrongly opened list fails
    // the test instead of hanging it.
    ListDriver driver({});
    // Calling the hook goes past the disabled button and reaches the validity check in
    // showIPmoduleList. Pressing Enter in the view is tried as well.
    p.frame.view().hooks().ipmodules();
    p.frame.view().enterPressed();
    QCOMPARE(driver.shown(), 0);
  }
};

}  // namespace
}  // namespace sievra

OFFSCREEN_QTEST_MAIN(sievra::PrintModulesTest)
#include "printModulesTest.moc"
