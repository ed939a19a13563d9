// The S-Record Start Address dialog: a refused address beeps and keeps it open, a good one closes
// it, Esc leaves the address at 0.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "platform/recordingSoundPlayer.h"
#include "platform/sound.h"
#include "platform/testing/offscreenTestMain.h"
#include "quor/app/dialogs/CSRecordAddressDlg.h"

class SRecordAddressTest : public QObject {
  Q_OBJECT

 private slots:
  void refusedAddressBeepsAndStays() {
    platform::RecordingSoundPlayer sound;
    // Sends the program's sounds to the recorder for this test. It is declared after the recorder
    // and so is released before it.
    platform::ScopedSoundPlayer guard(sound);
    quor::CSRecordAddressDlg dialog;
    dialog.setAddressWidth(2);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("S-Record Start Address"));
    QCOMPARE(dialog.addressField()->maxLength(), 6);
    QCOMPARE(dialog.findChildren<QPushButton*>().size(), 1);
    QCOMPARE(dialog.findChildren<QLabel*>().size(), 5);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // With an address width of 2 the highest start accepted is hex FC95, which leaves 875
    // addresses up to FFFF, itself included. FC96 is one too high, so this tests both sides of the
    // limit.
    dialog.addressField()->setText(QStringLiteral("FC96"));
    dialog.okButton()->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(sound.calls().size(), std::size_t{1});
    QVERIFY(sound.calls()[0].kind == platform::RecordingSoundPlayer::Call::Kind::Beep);

    dialog.addressField()->setText(QStringLiteral("FC95"));
    dialog.okButton()->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.address(), std::string("FC95"));
    // Still the one beep from before: the accepted address adds none.
    QCOMPARE(sound.calls().size(), std::size_t{1});
  }

  void escapeGivesZero() {
    // ask() does not return until its dialog closes, so the input is queued beforehand. The timer
    // fires inside the dialog's own event loop, where the dialog is the active modal widget.
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<quor::CSRecordAddressDlg*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      // An address is entered first, to show that Esc discards it instead of returning it.
      dialog->addressField()->setText(QStringLiteral("100"));
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QCOMPARE(quor::CSRecordAddressDlg::ask(3), std::string("0"));
  }
};

OFFSCREEN_QTEST_MAIN(SRecordAddressTest)
#include "sRecordAddressTest.moc"
