// The Signal Generator Control dialog over a generator: the wave buttons and the fields they show,
// focus loss and Done with bad numbers, tooltips, Cancel's question and Browse.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <map>

#include "platform/testing/TempDir.h"
#include "platform/testing/offscreenTestMain.h"
#include "platform/testing/recordingMessageSink.h"
#include "platform/testing/scriptedFileDialogs.h"
#include "quor/sim/SignalGenerator.h"
#include "quor/sim/widgets/CSignalGeneratorDlg.h"
#include "quor/sim/widgets/CToggleBitmapButton.h"

using platform::testing::ScopedRecordingSink;
using quor::CSignalGeneratorDlg;
using quor::CToggleBitmapButton;
using quor::SignalGenerator;

namespace {

// The wave buttons by kind (Arbitrary to Triangle).
constexpr int kWaveIds[] = {1056, 1057, 1053, 1054, 1052, 1055};

// The dialog's controls carry their id in decimal as object name. A missing id and a control of
// another type both end the run here, rather than in a null pointer later.
template <typename W = QWidget>
W* control(QDialog& dlg, int id) {
  W* widget = dlg.findChild<W*>(QString::number(id));
  if (!widget) qFatal("no control %d", id);
  return widget;
}

// kind indexes kWaveIds, so it must be 0 to 5.
CToggleBitmapButton* wave(QDialog& dlg, int kind) {
  return control<CToggleBitmapButton>(dlg, kWaveIds[kind]);
}

// The pressed wave buttons, by kind.
QList<int> pressed(QDialog& dlg) {
  // A list rather than one kind, so that two buttons down at once, or none, show up in a
  // comparison.
  QList<int> kinds;
  for (int kind = 0; kind < 6; ++kind)
    if (wave(dlg, kind)->isOn()) kinds << kind;
  return kinds;
}

// Which of the fields show, as SignalGenerator::Fields, checked against their captions (the
// labels whose buddy is the field).
SignalGenerator::Fields shownFields(QDialog& dlg) {
  // isVisible() is false for every child of a hidden window, so the dialog must be shown before
  // this is asked.
  const auto shown = [&](int id) {
    QWidget* field = control(dlg, id);
    // A caption must show and hide together with its field. The check uses qFatal because QVERIFY
    // returns without a value and so does not fit in a function that has a result.
    for (QLabel* label : dlg.findChildren<QLabel*>())
      if (label->buddy() == field && label->isVisible() != field->isVisible()) qFatal("caption");
    return field->isVisible() && field->isEnabled();
  };
  const bool browse = shown(1003);
  // Fields has one flag for the Browse button and the file name, and one for offset and frequency,
  // so each pair must agree before one of the two can speak for both.
  if (browse != shown(1006) || shown(1001) != shown(1002)) qFatal("fields out of step");
  return {.amplitude = shown(1000),
          .frequencyOffset = shown(1002),
          .dutyCycle = shown(1005),
          .impulseTime = shown(1004),
          .phase = shown(1007),
          .dataFile = browse};
}

// Types as a user would: taking the focus makes the field left behind lose it, and selecting
// everything first makes the new text replace the old. The field must be visible to take the
// focus.
void type(QDialog& dlg, int id, const QString& text) {
  auto* edit = control<QLineEdit>(dlg, id);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// Leaves the field the focus is in.
void leave(QDialog& dlg) {
  // Focus goes to the Cancel button without pressing it. The field's focus loss is what makes the
  // dialog check the number, and processEvents runs whatever that has queued.
  control(dlg, 2)->setFocus();
  QCoreApplication::processEvents();
}

// Focus changes need an active window, so tests that type or leave a field start here. A failed
// QVERIFY returns only from this helper; the test is marked as failed but runs on.
void showActive(QDialog& dlg) {
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  QVERIFY(QTest::qWaitForWindowActive(&dlg));
}

}  // namespace

// Each test makes its own generator and hands it to the dialog, which changes it in place: tests
// read results from the generator while the dialog is still open. The generator is declared first
// so that it outlives the dialog.
class GeneratorDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithTheSineAndItsFields() {
    SignalGenerator generator;
    // None is not kept: the dialog falls back to the sine and writes that into the generator as it
    // opens.
    generator.kind = SignalGenerator::None;
    CSignalGeneratorDlg dlg(generator);
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Signal Generator Control"));
    QCOMPARE(generator.kind, int{SignalGenerator::Sine});
    QCOMPARE(pressed(dlg), QList<int>{SignalGenerator::Sine});
    QVERIFY(shownFields(dlg) == SignalGenerator::fieldsFor(SignalGenerator::Sine));
    // Control 1 is Done, enabled because a sine needs no file.
    QVERIFY(control(dlg, 1)->isEnabled());
    QCOMPARE(control<QLineEdit>(dlg, 1000)->text(), QStringLiteral("1"));
    QCOMPARE(control<QLineEdit>(dlg, 1002)->text(), QStringLiteral("20"));
    QCOMPARE(control<QLineEdit>(dlg, 1005)->text(), QStringLiteral("50"));

    // Another wave opens with its own button pressed and its numbers in full.
    generator.kind = SignalGenerator::Square;
    // Sixteen significant digits go in and the field shows fifteen, so the tail 3456 comes back
    // rounded as 346.
    generator.frequency = 0.001234567890123456;
    CSignalGeneratorDlg square(generator);
    square.show();
    QCOMPARE(pressed(square), QList<int>{SignalGenerator::Square});
    QCOMPARE(control<QLineEdit>(square, 1002)->text(), QStringLiteral("0.00123456789012346"));
  }

  void eachWaveButtonShowsItsFields() {
    SignalGenerator generator;
    CSignalGeneratorDlg dlg(generator);
    dlg.show();
    for (int kind = 0; kind < 6; ++kind) {
      // The click goes to the button's own press and release handling. The dialog must then turn
      // off the button that was on before, which the pressed() comparison checks.
      QTest::mouseClick(wave(dlg, kind), Qt::LeftButton);
      QCOMPARE(generator.kind, kind);
      QCOMPARE(pressed(dlg), QList<int>{kind});
      QVERIFY2(shownFields(dlg) == SignalGenerator::fieldsFor(kind),
               qPrintable(QString::number(kind)));
      // The arbitrary wave has no file yet.
      QCOMPARE(control(dlg, 1)->isEnabled(), kind != SignalGenerator::Arbitrary);
    }
    // A pressed button clicked again leaves no wave: nothing shows and Done is off.
    QTest::mouseClick(wave(dlg, SignalGenerator::Square), Qt::LeftButton);
    // The loop ended on kind 5, the triangle, so the first click presses Square and this one
    // releases it.
    QTest::mouseClick(wave(dlg, SignalGenerator::Square), Qt::LeftButton);
    QCOMPARE(generator.kind, int{SignalGenerator::None});
    QCOMPARE(pressed(dlg), QList<int>{});
    QVERIFY(shownFields(dlg) == SignalGenerator::Fields{});
    QVERIFY(!control(dlg, 1)->isEnabled());
  }

  // Each row names a field, a text it must refuse, the message expected and the value the field
  // must go back to, which is the generator's initial one.
  void aFieldLeftOutOfRangeGetsItsValueBack_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("restored");
    QTest::newRow("amplitude") << 1000 << "3"
                               << "Please enter a number between -2.5 and 2.5."
                               << "1";
    QTest::newRow("offset") << 1001 << "-2.6"
                            << "Please enter a number between -2.5 and 2.5."
                            << "0";
    // The field counts in kHz: its limits 0.001 and 100000 are the 1 Hz and 100 MHz of the
    // tooltip, so 0.0005 is half the least value.
    QTest::newRow("frequency") << 1002 << "0.0005"
                               << "Please enter a number between 0.001 and 100000."
                               << "20";
    // One past the limit; 10000 ms is the 10 s of the tooltip.
    QTest::newRow("impulse") << 1004 << "10001"
                             << "Please enter a number between 0 and 10000."
                             << "0";
    // Text that is no number at all gets the message without a range, unlike the inf, 1e999 and
    // nan rows below.
    QTest::newRow("duty") << 1005 << "abc"
                          << "Please enter a number."
                          << "50";
    // What is no finite number is outside every range.
    QTest::newRow("amplitude inf") << 1000 << "inf"
                                   << "Please enter a number between -2.5 and 2.5."
                                   << "1";
    QTest::newRow("frequency 1e999") << 1002 << "1e999"
                                     << "Please enter a number between 0.001 and 100000."
                                     << "20";
    QTest::newRow("duty nan") << 1005 << "nan"
                              << "Please enter a number between 0 and 100."
                              << "50";
  }
  void aFieldLeftOutOfRangeGetsItsValueBack() {
    QFETCH(int, id);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, restored);
    ScopedRecordingSink sink;
    // The bad number brings up a message box; the sink answers it so that the test does not wait
    // for a user.
    sink.answerFirstButtonWhenUnscripted();
    SignalGenerator generator;
    // Every ranged field shows for one of these two waves.
    generator.kind = id == 1004 ? SignalGenerator::Impulse : SignalGenerator::Square;
    // A copy taken before the dialog exists, to show later that the refused number did not reach
    // the generator.
    const SignalGenerator before = generator;
    CSignalGeneratorDlg dlg(generator);
    showActive(dlg);
    type(dlg, id, typed);
    leave(dlg);
    // Exactly one: sending the focus back to the field must not bring up the message a second
    // time.
    QCOMPARE(sink.shown().size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(sink.shown()[0].text), message);
    auto* edit = control<QLineEdit>(dlg, id);
    QCOMPARE(edit->text(), restored);
    // The restored value is selected and the field has the focus again, so the next typing
    // replaces it.
    QCOMPARE(edit->selectedText(), restored);
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(generator.amplitude, before.amplitude);
    QCOMPARE(generator.frequency, before.frequency);
    QCOMPARE(generator.dutyCycle, before.dutyCycle);

    // A number in range is taken when the field is left.
    type(dlg, id, QStringLiteral("1.5"));
    // 1.5 lies within all five ranges, the narrowest being -2.5 to 2.5, so one text serves every
    // row.
    leave(dlg);
    QCOMPARE(sink.shown().size(), std::size_t{1});
    QCOMPARE(edit->text(), QStringLiteral("1.5"));
    // Built only after the field was left, because it copies the generator's values as they are at
    // this moment.
    const std::map<int, double> taken{{1000, generator.amplitude},
                                      {1001, generator.offset},
                                      {1002, generator.frequency},
                                      {1004, generator.impulseTime},
                                      {1005, generator.dutyCycle}};
    QCOMPARE(taken.at(id), 1.5);
  }

  void doneReadsEveryField() {
    ScopedRecordingSink sink;
    sink.answerFirstButtonWhenUnscripted();
    SignalGenerator generator;
    CSignalGeneratorDlg dlg(generator);
    showActive(dlg);
    // The phase has no range, but it must be a number.
    type(dlg, 1007, QStringLiteral("ninety"));
    // click() does not move the focus, so no focus loss checks the field first: Done itself has to
    // read it and refuse to close.
    control<QPushButton>(dlg, 1)->click();
    QVERIFY(dlg.isVisible());
    QCOMPARE(sink.shown().size(), std::size_t{1});
    QCOMPARE(sink.shown()[0].text, std::string("Please enter a number."));
    // Unlike a ranged field after focus loss, the phase keeps the wrong text, selected for
    // correction.
    QCOMPARE(control<QLineEdit>(dlg, 1007)->selectedText(), QStringLiteral("ninety"));
    // Nor does it take a number that is not finite, and its box says which field is wrong.
    for (const QString& typed : {QStringLiteral("inf"), QStringLiteral("-inf"),
                                 QStringLiteral("nan"), QStringLiteral("1e999")}) {
      // Messages pile up in the sink over the loop, so each round counts from where it started.
      const std::size_t before = sink.shown().size();
      type(dlg, 1007, typed);
      control<QPushButton>(dlg, 1)->click();
      QVERIFY2(dlg.isVisible(), qPrintable(typed));
      QCOMPARE(sink.shown().size(), before + 1);
      QCOMPARE(sink.shown().back().text,
               std::string("Please enter a finite number for the Phase."));
      QCOMPARE(control<QLineEdit>(dlg, 1007)->selectedText(), typed);
      // Done must not store a refused value, not even for a moment that outlasts the click.
      QCOMPARE(generator.phase, 0.0);
    }

    type(dlg, 1007, QStringLiteral("90"));
    control<QPushButton>(dlg, 1)->click();
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int{QDialog::Accepted});
    QCOMPARE(generator.phase, 90.0);
    // The phase is in degrees: a sine of amplitude 1 and offset 0 starts at sin(90°) = 1.
    QCOMPARE(generator.signalValueAt(0), 1.0);
  }

  void tooltips_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("tip");
    QTest::newRow("square") << 1052 << "Square Wave";
    QTest::newRow("sine") << 1054 << "Sine Wave";
    QTest::newRow("arbitrary") << 1056 << "Arbitrary Wave";
    QTest::newRow("sawtooth") << 1053 << "Sawtooth Wave";
    QTest::newRow("impulse") << 1057 << "Dirac Impulse";
    QTest::newRow("triangle") << 1055 << "Triangle Wave";
    QTest::newRow("amplitude") << 1000 << "Amplitude (-2.5 V, 2.5 V)";
    QTest::newRow("frequency") << 1002 << "Frequency (1 Hz, 100 MHz)";
    QTest::newRow("duty") << 1005 << "Duty Cycle (0, 100)";
    QTest::newRow("offset") << 1001 << "Offset (-2.5 V, 2.5 V)";
    // The tooltips give limits in V, Hz and s, while the frequency and impulse fields themselves
    // take kHz and ms.
    QTest::newRow("impulse time") << 1004 << "Impulse Location (0 s, 10 s)";
    QTest::newRow("browse") << 1003 << "Select Arbitrary Data File";
  }
  // The dialog is not shown here: tooltips are set when it is made, also on fields that the
  // current wave would hide.
  void tooltips() {
    QFETCH(int, id);
    QFETCH(QString, tip);
    SignalGenerator generator;
    CSignalGeneratorDlg dlg(generator);
    QCOMPARE(control(dlg, id)->toolTip(), tip);
  }

  void cancelAsksAndYesLeavesNoWave() {
    // The answers are used in order, one for each way out: No for Esc, No for the close box and
    // Yes for the Cancel button.
    ScopedRecordingSink sink{platform::AnswerNo, platform::AnswerNo, platform::AnswerYes};
    SignalGenerator generator;
    generator.kind = SignalGenerator::Triangle;
    CSignalGeneratorDlg dlg(generator);
    showActive(dlg);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QVERIFY(dlg.isVisible());
    dlg.close();  // the close box
    QVERIFY(dlg.isVisible());
    // After two answers of No the wave must be just as it was.
    QCOMPARE(generator.kind, int{SignalGenerator::Triangle});
    control<QPushButton>(dlg, 2)->click();
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int{QDialog::Rejected});
    QCOMPARE(sink.shown().size(), std::size_t{3});
    const platform::MessageBox& box = sink.shown()[0];
    QCOMPARE(box.caption, std::string("Warning"));
    QCOMPARE(box.text, std::string("Signal generator will not be created!\n\nAre you sure you want "
                                   "to abort the\nsignal generator control?"));
    QVERIFY(box.icon == platform::MessageIcon::Warning);
    QVERIFY(box.buttons == platform::MessageButtons::YesNo);
    // Only Yes clears the wave. The buttons go back to Sine all the same, so here the pressed
    // button and the generator's kind differ on purpose.
    QCOMPARE(generator.kind, int{SignalGenerator::None});
    QCOMPARE(pressed(dlg), QList<int>{SignalGenerator::Sine});

    // A new dialog over the generator left at None starts from the sine again, as on a first
    // opening.
    CSignalGeneratorDlg again(generator);
    again.show();
    QCOMPARE(pressed(again), QList<int>{SignalGenerator::Sine});
    QCOMPARE(generator.kind, int{SignalGenerator::Sine});
    QVERIFY(shownFields(again) == SignalGenerator::fieldsFor(SignalGenerator::Sine));
  }

  void browseLoadsAWaveformFile() {
    platform::testing::TempDir dir;
    const std::string amw = dir.file("wave.amw");
    // Three lines of a time and a value, which must become three entries in waveData().
    platform::testing::writeTextFile(amw, "0 0\n0.001 1.5\n0.002 -1\n");
    // One answer, for the information box shown after the file is loaded; the cancelled Browse
    // brings up none.
    ScopedRecordingSink sink{platform::AnswerOk};
    platform::testing::ScopedScriptedFileDialogs files;
    // The answers serve the two Browse clicks in turn: first the path, then nullopt for a file
    // dialog that is cancelled.
    files.answer(amw);
    files.answer(std::nullopt);
    SignalGenerator generator;
    CSignalGeneratorDlg dlg(generator);
    dlg.show();
    QTest::mouseClick(wave(dlg, SignalGenerator::Arbitrary), Qt::LeftButton);
    QVERIFY(!control(dlg, 1)->isEnabled());

    control<QPushButton>(dlg, 1003)->click();
    QCOMPARE(control<QLineEdit>(dlg, 1006)->text(), QString::fromStdString(amw));
    QVERIFY(control(dlg, 1)->isEnabled());
    QCOMPARE(generator.waveData().size(), std::size_t{3});
    QCOMPARE(sink.shown().at(0).caption, std::string("Signal Data File Information"));
    QCOMPARE(files.requests().at(0).request.filter,
             std::string("Halvex Waveform Files (*.amw);;Wave Files (*.wav)"));

    // A Browse cancelled drops the file, and Done with it.
    control<QPushButton>(dlg, 1003)->click();
    QCOMPARE(control<QLineEdit>(dlg, 1006)->text(), QString());
    QVERIFY(!control(dlg, 1)->isEnabled());
    QVERIFY(generator.waveData().empty());
  }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file;
// its name must follow the file's name.
OFFSCREEN_QTEST_MAIN(GeneratorDialogTest)
#include "generatorDialogTest.moc"
