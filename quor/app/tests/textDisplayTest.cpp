// The Text Display dialog: the text as lines, and the run flag STEP and RUN close it with.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "platform/qt/startup.h"
#include "platform/testing/offscreenTestMain.h"
#include "quor/app/dialogs/CTextDisplayDlg.h"
#include "quor/app/ports/QtTextDisplayPort.h"

// Checks how the dialog turns a string into read-only lines, then opens it through its port to see
// which integer each button hands back. Rows pair a button and typed number with the expected
// flag; a zero timer, set beforehand, presses the button while the port's call blocks.
class TextDisplayTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheTextAsLines() {
    quor::CTextDisplayDlg dialog("a\nb\nc\n");
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Text Display"));
    // The newline that ends the text adds no empty fourth line.
    QCOMPARE(dialog.textField()->document()->blockCount(), 3);
    QCOMPARE(dialog.textField()->toPlainText(), QStringLiteral("a\nb\nc"));
    QVERIFY(dialog.textField()->isReadOnly());
    const std::string longLine(5000, 'x');
    quor::CTextDisplayDlg cut(longLine + "\n");
    // Of 5001 characters passed in, the field holds 4095.
    QCOMPARE(cut.textField()->toPlainText().size(), 4095);
  }

  void buttonsGiveTheRunFlag_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("flag");
    QTest::newRow("STEP") << "1" << QString() << 0;
    QTest::newRow("STEP with a number") << "1"
                                        << "3" << 3;
    QTest::newRow("RUN") << "1095" << QString() << 1;
  }
  void buttonsGiveTheRunFlag() {
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(int, flag);
    QWidget owner;
    owner.show();
    quor::QtTextDisplayPort port;
    // The port's dialog is modal: answer it from the event loop it runs.
    QTimer::singleShot(0, [&] {
      // The search starts at owner, so the port must parent the dialog under the widget whose
      // token it gets.
      auto* dialog = owner.findChild<quor::CTextDisplayDlg*>();
      QVERIFY(dialog);
      QVERIFY(dialog->isModal());
      // A null string, as in the rows without a number, leaves the field untouched.
      if (!typed.isNull()) dialog->runField()->setText(typed);
      dialog->findChild<QPushButton*>(button)->click();
    });
    const int result =
        port.showTextDisplay(platform::MessageOwner::of(platform::qt::ownerToken(&owner)), "one\n");
    QCOMPARE(result, flag);
  }
};

OFFSCREEN_QTEST_MAIN(TextDisplayTest)
#include "textDisplayTest.moc"
