// The filter designer's window, driven as a user would: typing, leaving fields, keys, menu
// commands and mouse moves, with scripted file dialogs and recorded message boxes.

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <memory>

#include "platform/qt/startup.h"
#include "platform/testing/offscreenTestMain.h"
#include "platform/testing/recordingMessageSink.h"
#include "platform/testing/scriptedFileDialogs.h"
#include "sievra/app/CAboutDlg.h"
#include "sievra/app/CKW20App.h"
#include "sievra/app/CKW20Doc.h"
#include "sievra/app/CKW20View.h"
#include "sievra/app/CMainFrame.h"
#include "sievra/app/PlotHost.h"

namespace sievra {
namespace {

using platform::testing::ScopedRecordingSink;
using platform::testing::ScopedScriptedFileDialogs;

// Builds the path from the source folder that the build passes in, so the tests run from any
// working directory. From sievra/app/tests it leads to sievra/form/tests/data.
std::string fixture(const char* name) {
  return std::string(TEST_SOURCE_DIR) + "/../../form/tests/data/" + name;
}

// One window with its document, scripted dialogs and a recording sink.
struct Program {
  // The sink and the dialogs are declared first, so they are in place before the document and the
  // frame exist and are destroyed after them.
  ScopedRecordingSink sink;
  ScopedScriptedFileDialogs dialogs;
  CKW20Doc document;
  CMainFrame frame{document};

  CKW20View& view() { return frame.view(); }
  // The cast gives null when the control is of another class, and the tests use the result
  // unchecked, so T has to match the id.
  template <typename T = QWidget>
  T* control(int id) {
    return qobject_cast<T*>(view().control(id));
  }
  QLineEdit* edit(int id) { return control<QLineEdit>(id); }

  // Sends the event straight to the edit, so it works without a shown window or real focus. The
  // reason counts: the form ignores a popup taking the focus but acts on Tab.
  void leave(int id, Qt::FocusReason reason = Qt::TabFocusReason) {
    QFocusEvent focusOut(QEvent::FocusOut, reason);
    QApplication::sendEvent(edit(id), &focusOut);
  }
  // The text alone is not judged; the form looks at it when the field is left.
  void type(int id, const char* text) {
    edit(id)->setText(QString::fromLatin1(text));
    leave(id);
  }
  // The point is in the plot host's own pixels. Qt names no causing button for a move, so a drag
  // is expressed only through the buttons held down.
  void moveMouse(QPoint device, Qt::MouseButtons buttons = Qt::NoButton) {
    QPointF local(device);
    QMouseEvent move(QEvent::MouseMove, local, frame.mapToGlobal(local), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(&view().plotHost(), &move);
  }
};

// Asks for the Active colour group by name, so the answer does not depend on whether the window is
// active at the moment.
bool isYellowOnRed(QLineEdit* edit) {
  return edit->palette().color(QPalette::Active, QPalette::Base) == QColor(255, 0, 0) &&
         edit->palette().color(QPalette::Active, QPalette::Text) == QColor(255, 255, 0);
}

// Apart from the about box test, each slot builds its own Program. Answers for dialogs and message
// boxes are queued before the step that uses them, and recomputeCount tells whether an event
// really reached the form's calculation.
class SievraWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensAsTheFormWithItsControls() {
    Program p;
    QCOMPARE(p.frame.windowTitle(), QStringLiteral("Untitled - Sievra"));
    QVERIFY(p.frame.size().width() >= p.view().minimumSize().width());
    // The form gets exactly its minimum size when the window opens, with nothing cut off and no
    // spare room.
    QCOMPARE(p.frame.centralWidget()->size(), p.view().minimumSize());
    QCOMPARE(p.view().plotHost().geometry(), QRect(0, 0, 718, 392));
    QCOMPARE(p.view().plotHost().objectName(), QStringLiteral("1008"));
    QCOMPARE(p.edit(RippleEdit)->text(), QStringLiteral("3.0"));
    QCOMPARE(p.edit(ClockEdit)->text(), QStringLiteral("1000.0"));
    QCOMPARE(p.control<QLabel>(CornerHighLabel)->text(),
             QStringLiteral("Corner Freq.  High\n(0.007 to 1000 kHz)"));
    for (int id : {BesselButton, StepBox, ImpulseBox, PoleZeroBox, ClockEdit})
      QVERIFY2(!p.view().control(id)->isEnabled(), qPrintable(QString::number(id)));
    QVERIFY(!p.edit(CornerHighEdit)->isEnabled());
    QVERIFY(!p.control<QLabel>(StopHighUnit)->isEnabled());
    // The braces turn the enumerators into int. CabsFirst + 4 is already an int, and a list of
    // mixed types would not compile in this loop.
    for (int id : {int{PolesFirst}, CabsFirst + 4, int{StatusLine}}) {
      QVERIFY(p.edit(id)->isReadOnly());
      QCOMPARE(p.edit(id)->alignment(), Qt::AlignCenter);
    }
    // Compared with the form's own text, not a fixed number, so this checks the link between form
    // and control and not the filter mathematics.
    QCOMPARE(p.edit(PolesFirst)->text(), QString::fromStdString(p.view().form().polesText(0)));
    QVERIFY(p.control<QRadioButton>(LowPassButton)->isChecked());
    QVERIFY(p.control<QCheckBox>(AmplitudeDbBox)->isChecked());
    // The window installs the module list: a valid design has its button on.
    QVERIFY(p.control<QPushButton>(IPmodulesButton)->isEnabled());
    for (const char* name : {"CAP", "NUM", "SCRL"}) {
      auto* label = p.frame.statusBar()->findChild<QLabel*>(QString::fromLatin1(name));
      QVERIFY(label && !label->isEnabled());
    }
    for (const char* name : {"Save", "SaveAs", "RecentFile"})
      QVERIFY2(!p.frame.action(QString::fromLatin1(name))->isEnabled(), name);
    for (const char* name : {"Print", "PrintPreview", "PrintSetup", "HelpTopics"})
      QVERIFY2(p.frame.action(QString::fromLatin1(name))->isEnabled(), name);
    QCOMPARE(p.frame.action("New")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QCOMPARE(p.frame.action("Print")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QStringList toolbar;
    // Separators are actions too and have to be left out. The others are compared in their order
    // on the bar.
    for (QAction* a : p.frame.findChild<QToolBar*>()->actions())
      if (!a->isSeparator()) toolbar << a->objectName();
    QCOMPARE(toolbar, QStringList({"New", "Open", "Save", "Print", "About"}));
    QCOMPARE(p.view().plotHost().backBuffer().format(), QImage::Format_RGB32);
    // This pixel lies on the curve of the default design. The next test expects the same pixel to
    // be black once the design is invalid.
    QCOMPARE(p.view().plotHost().backBuffer().pixel(100, 39), qRgb(0, 255, 0));
  }

  void anInvalidFieldTurnsRedWhenLeft() {
    Program p;
    p.type(RippleEdit, "0");
    QVERIFY(isYellowOnRed(p.edit(RippleEdit)));
    QVERIFY(!isYellowOnRed(p.edit(GainEdit)));
    QCOMPARE(p.edit(StatusLine)->text(),
             QStringLiteral("INPUT PARAMETER OUT OF RANGE - UNABLE TO PLOT"));
    // Results of the last valid design must not stay on show beside a refused input, so the fields
    // are emptied.
    QCOMPARE(p.edit(PolesFirst)->text(), QString());
    QCOMPARE(p.edit(CabsFirst)->text(), QString());
    QVERIFY(!p.control<QPushButton>(IPmodulesButton)->isEnabled());
    QVERIFY(p.document.isModified());
    QVERIFY(p.frame.action("Save")->isEnabled());
    QCOMPARE(p.view().plotHost().backBuffer().pixel(100, 39), qRgb(0, 0, 0));

    // A menu taking the focus, or leaving the clock, changes nothing.
    int recomputes = p.view().form().recomputeCount();
    p.edit(RippleEdit)->setText("3");
    p.leave(RippleEdit, Qt::PopupFocusReason);
    p.leave(ClockEdit);
    QCOMPARE(p.view().form().recomputeCount(), recomputes);
    // The corrected text has been in the field since before the popup, but only this real leave
    // has it judged and clears the red.
    p.leave(RippleEdit);
    QVERIFY(!isYellowOnRed(p.edit(RippleEdit)));
    QVERIFY(p.view().form().designValid());
  }

  void enterRunsTheFocusedButtonOrRecomputes() {
    Program p;
    int calls = 0;
    ViewHooks hooks;
    // Takes the place of the button's real command, so the count shows how often the button ran.
    hooks.ipmodules = [&] { ++calls; };
    p.view().setHooks(hooks);
    auto* button = p.control<QPushButton>(IPmodulesButton);
    QVERIFY(button->isEnabled());
    p.frame.show();
    // Keyboard focus is given only in an active window, so without this wait setFocus would not
    // take effect in time.
    QVERIFY(QTest::qWaitForWindowActive(&p.frame));
    button->setFocus();
    // Leaving the edit that had the focus counts as a change.
    p.document.setModified(false);
    // Enter on a focused button must only press it. The document staying unmodified shows that the
    // key did not count as a change to the form as well.
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(calls, 1);
    QVERIFY(!p.document.isModified());

    p.edit(RippleEdit)->setFocus();
    p.edit(RippleEdit)->setText("0");
    // The edit never loses the focus here, so the one extra recompute can come only from the Enter
    // key.
    int recomputes = p.view().form().recomputeCount();
    QTest::keyClick(p.edit(RippleEdit), Qt::Key_Return);
    QCOMPARE(p.view().form().recomputeCount(), recomputes + 1);
    QCOMPARE(calls, 1);
    QVERIFY(isYellowOnRed(p.edit(RippleEdit)));
    QVERIFY(p.document.isModified());
    // Leaves no changes to ask about when the shown window is torn down.
    p.document.setModified(false);
  }

  void savingOpeningAndRenaming() {
    QTemporaryDir dir;
    Program p;
    p.type(RippleEdit, "2.5");
    std::string first = dir.filePath("first.kw2").toStdString();
    // The path has to be waiting before the command is triggered, since the dialog asks for it
    // inside trigger().
    p.dialogs.answer(first);
    p.frame.action("Save")->trigger();
    QCOMPARE(p.dialogs.requests().size(), std::size_t{1});
    QVERIFY(p.dialogs.requests()[0].request.confirmOverwrite);
    QCOMPARE(p.dialogs.requests()[0].request.initialName, std::string("Untitled"));
    QVERIFY(QFile::exists(QString::fromStdString(first)));
    // Save writes an untitled document to the chosen file without taking over its name. SaveAs
    // does take it, as the title shows further down.
    QCOMPARE(p.frame.windowTitle(), QStringLiteral("Untitled - Sievra"));
    QVERIFY(!p.frame.action("Save")->isEnabled());

    p.type(GainEdit, "1");
    std::string second = dir.filePath("second.kw2").toStdString();
    p.dialogs.answer(second);
    p.frame.action("SaveAs")->trigger();
    QCOMPARE(p.frame.windowTitle(), QStringLiteral("second - Sievra"));
    QVERIFY(p.dialogs.requests()[1].request.confirmOverwrite);

    // A refused file leaves everything as it was.
    p.type(GainEdit, "2");
    // Two boxes are expected, in this order: the question about unsaved changes, answered with No,
    // and then the message refusing the file.
    p.sink.answer(platform::AnswerNo);
    p.sink.answer(platform::AnswerOk);
    p.dialogs.answer(fixture("header_v200.kw2"));
    p.frame.action("Open")->trigger();
    QCOMPARE(p.sink.shown().back().text, std::string("Bad save file\nI can't handle this version"));
    QCOMPARE(p.frame.windowTitle(), QStringLiteral("second - Sievra"));
    QCOMPARE(p.edit(GainEdit)->text(), QStringLiteral("2"));
    // The flag must survive the refused file, or the edit to the gain could later be lost without
    // a question.
    QVERIFY(p.document.isModified());

    // The document is still modified, so the next Open asks about saving once more.
    p.sink.answer(platform::AnswerNo);
    p.dialogs.answer(fixture("bandpass.kw2"));
    p.frame.action("Open")->trigger();
    QCOMPARE(p.frame.windowTitle(), QStringLiteral("bandpass - Sievra"));
    QVERIFY(p.control<QRadioButton>(BandPassButton)->isChecked());
    QVERIFY(p.control<QRadioButton>(EllipticButton)->isChecked());
    QVERIFY(p.control<QCheckBox>(SmallSignalBox)->isChecked());
    QCOMPARE(p.edit(CornerLowEdit)->text(), QStringLiteral("2"));
    QVERIFY(!p.document.isModified());
    // No answer may be left over: that would mean an expected message box never appeared.
    QCOMPARE(p.sink.unusedAnswers(), std::size_t{0});
  }

  void openingAnotherTypeDisablesTheFocusedEdgeWithoutAChange() {
    Program p;
    p.frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&p.frame));
    // The high corner is disabled for the low pass filter the window starts with, and a disabled
    // edit cannot take the focus.
    p.control<QRadioButton>(BandPassButton)->click();
    p.edit(CornerHighEdit)->setFocus();
    QVERIFY(p.edit(CornerHighEdit)->hasFocus());
    // The click and the focus change above may have marked the document, so the flag is cleared
    // just before the step under test.
    p.document.setModified(false);
    int recomputes = p.view().form().recomputeCount();
    // Loading this file disables the edit that has the focus, and Qt then takes the focus away
    // from it. Treating that as the user leaving the field would recompute a second time and mark
    // the fresh document modified; only the load itself may add one.
    QVERIFY(p.view().openFile(fixture("default.kw2")));
    QVERIFY(!p.edit(CornerHighEdit)->isEnabled());
    QCOMPARE(p.view().form().recomputeCount(), recomputes + 1);
    QVERIFY(!p.document.isModified());
  }

  void closingAsksToSave() {
    Program p;
    p.frame.show();
    p.type(RippleEdit, "2");
    // Yes opens the save dialog; cancelling it keeps the window.
    p.sink.answer(platform::AnswerYes);
    QVERIFY(!p.frame.close());
    QCOMPARE(p.dialogs.requests().size(), std::size_t{1});
    QCOMPARE(p.sink.shown().back().text, std::string("Save changes to Untitled?"));
    QCOMPARE(p.sink.shown().back().caption, std::string("Sievra"));
    QVERIFY(p.frame.isVisible());
    p.sink.answer(platform::AnswerCancel);
    QVERIFY(!p.frame.close());
    QVERIFY(p.frame.isVisible());
    // No discards the changes, so this time the close goes through.
    p.sink.answer(platform::AnswerNo);
    QVERIFY(p.frame.close());
  }

  void theCommandLineFileMustOpen() {
    Program p;
    p.sink.answer(platform::AnswerOk);
    // The first argument is the program's own name. A file that cannot be opened gives false after
    // the message has been shown.
    QVERIFY(!CKW20App::openCommandLineFile(p.frame, {"sievra", "/no/such/filter.kw2"}));
    QCOMPARE(p.sink.shown().size(), std::size_t{1});
    QCOMPARE(p.sink.shown()[0].text, std::string("Unable to open file for reading"));
    QCOMPARE(p.sink.shown()[0].icon, platform::MessageIcon::Error);
    // Having no file to open is a success, not an error.
    QVERIFY(CKW20App::openCommandLineFile(p.frame, {"sievra"}));
    // An argument starting with dashes is passed over, and the path after it is opened.
    QVERIFY(CKW20App::openCommandLineFile(
        p.frame, {"sievra", "--verbose", QString::fromStdString(fixture("highpass.kw2"))}));
    QCOMPARE(p.frame.windowTitle(), QStringLiteral("highpass - Sievra"));
  }

  void theMouseReadsOutAndDragsMarkers() {
    Program p;
    // This point is next to the corner marker, hence the sideways cursor below. The readout
    // belongs to the nearest sample, so it gives 1.001 kHz and not exactly 1.
    p.moveMouse(QPoint(353, 196));
    QCOMPARE(p.view().form().sampleIndex(), 172);
    // The two amplitudes are the same value in two units: 10 to the power of -3/20 is 0.708.
    QCOMPARE(p.frame.statusBar()->currentMessage(),
             QStringLiteral("Frequency =  1.001 Khz   Amplitude = -3.000 dB   0.708 V/V  Phase "
                            "= -224.865 Deg  Group Delay =  0.801 mSec"));
    QCOMPARE(p.view().plotHost().cursor().shape(), Qt::SizeHorCursor);
    p.moveMouse(QPoint(200, 196));
    QCOMPARE(p.view().plotHost().cursor().shape(), Qt::CrossCursor);
    // So far to the left there is no sample to read out, so the message has to go and the cursor
    // returns to the arrow.
    p.moveMouse(QPoint(10, 196));
    QCOMPARE(p.view().plotHost().cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(p.frame.statusBar()->currentMessage(), QString());

    // Dragging the corner marker from 1 kHz to the right.
    p.moveMouse(QPoint(352, 196), Qt::LeftButton);
    // The first move with the button held takes hold of the marker and this one carries it 44
    // pixels to the right, which raises the corner from 1 to 1.9 kHz. No separate press event is
    // needed.
    p.moveMouse(QPoint(396, 196), Qt::LeftButton);
    QCOMPARE(p.edit(CornerLowEdit)->text(), QStringLiteral("1.9"));
    QVERIFY(p.document.isModified());
    QCOMPARE(p.edit(StatusLine)->text(), QString::fromStdString(p.view().form().statusLine()));
  }

  void smallSignalChangesTheCabsButNotThePlot() {
    Program p;
    p.control<QRadioButton>(BandPassButton)->click();
    QCOMPARE(p.edit(CornerLowEdit)->text(), QStringLiteral("2.0"));
    p.type(GainEdit, "10");
    // Cleared here so that the flag checked at the end can come only from the small signal box.
    p.document.setModified(false);
    QCOMPARE(p.edit(CabsFirst)->text(), QStringLiteral("8"));
    QCOMPARE(p.edit(CabsFirst + 1)->text(), QStringLiteral("6"));
    // A deep copy, so that a redraw of the back buffer cannot change the picture it is compared
    // with.
    QImage before = p.view().plotHost().backBuffer().copy();
    p.control<QCheckBox>(SmallSignalBox)->click();
    // Switching the box moves the first number, 8, to the third field and marks the first two with
    // asterisks, while the response and so the plot stay the same to the pixel.
    QCOMPARE(p.edit(CabsFirst)->text(), QStringLiteral("**"));
    QCOMPARE(p.edit(CabsFirst + 1)->text(), QStringLiteral("**"));
    QCOMPARE(p.edit(CabsFirst + 2)->text(), QStringLiteral("8"));
    QVERIFY(p.document.isModified());
    QCOMPARE(p.view().plotHost().backBuffer(), before);
  }

  void optionBoxesFollowTheirRules() {
    Program p;
    // Phase and group delay exclude each other, and the later click wins. The same holds for
    // amplitude in volts against decibels.
    p.control<QCheckBox>(PhaseDegreesBox)->click();
    p.control<QCheckBox>(GroupDelayBox)->click();
    QVERIFY(!p.control<QCheckBox>(PhaseDegreesBox)->isChecked());
    QVERIFY(p.control<QCheckBox>(GroupDelayBox)->isChecked());
    p.control<QCheckBox>(AmplitudeVoltsBox)->click();
    QVERIFY(!p.control<QCheckBox>(AmplitudeDbBox)->isChecked());
    // A high pass has only an upper corner, so the two corner edits swap their enabled state
    // compared with the low pass.
    p.control<QRadioButton>(HighPassButton)->click();
    QVERIFY(p.edit(CornerHighEdit)->isEnabled());
    QVERIFY(!p.edit(CornerLowEdit)->isEnabled());
    QVERIFY(p.document.isModified());
  }

  void aboutBox() {
    CAboutDlg about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About Sievra"));
    QStringList texts;
    // Labels without text are skipped, and the remaining ones must match the expected list in
    // order, so an additional line of text would fail the test.
    for (QLabel* label : about.findChildren<QLabel*>())
      if (!label->text().isEmpty()) texts << label->text();
    QCOMPARE(texts, QStringList({"Sievra", "Version 1.2.8"}));
    auto* buttons = about.findChild<QDialogButtonBox*>();
    // Equality, not a test for one flag, so a further standard button would fail too.
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok);
  }
};

}  // namespace
}  // namespace sievra

// Stands outside the namespace, so the class needs its qualified name. The moc output follows
// because the Q_OBJECT class is defined in this source file.
OFFSCREEN_QTEST_MAIN(sievra::SievraWindowTest)
#include "sievraWindowTest.moc"
