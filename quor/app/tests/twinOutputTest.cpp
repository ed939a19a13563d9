// The second chip model's output on the real window: a configuration file written into the current
// directory, and the chip settings dialog.

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "ShellFixture.h"
#include "platform/ini.h"
#include "platform/recordingSoundPlayer.h"
#include "platform/sound.h"
#include "platform/testing/offscreenTestMain.h"
#include "platform/testing/recordingMessageSink.h"

using quor::testing::Shell;

class TwinOutputTest : public QObject {
  Q_OBJECT

 private slots:
  void writesIntoTheCurrentDirectoryAndRunsChipSettings() {
    platform::testing::ScopedRecordingSink sink;
    sink.answerFirstButtonWhenUnscripted();
    platform::RecordingSoundPlayer sound;
    platform::ScopedSoundPlayer soundGuard(sound);
    Shell shell({.realChipModels = true});
    const std::string ini = shell.startDir + "/quordata/quor.ini";
    QVERIFY(platform::writeProfileString("Device", "ChipType", "QXCA384", ini));
    shell.start();
    const std::string demo = shell.path("Circuits/demo-qxca384.ckt");
    std::filesystem::copy_file(std::string(RUN_LAYOUT_DIR) + "/Circuits/demo-qxca384.ckt", demo);
    QVERIFY(shell.frame->openDocument(demo));
    shell.settle();

    shell.frame->action(32801)->trigger();
    shell.settle();
    QVERIFY(QFileInfo::exists(QString::fromStdString(shell.startDir + "/demo-qxca384.ms2")));
    QVERIFY(shell.frame->statusBar()->currentMessage().startsWith(QStringLiteral("Written to: ")));
    QVERIFY(sink.shown().empty());

    QVERIFY(platform::writeProfileString("Settings", "Values", "garbage", ini));
    QString title;
    QTimer::singleShot(0, [&title] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      title = dialog->windowTitle();
      dialog->reject();
    });
    shell.frame->action(32771)->trigger();
    shell.settle();
    QCOMPARE(title, QStringLiteral("Set Electrical Parameters"));
    QVERIFY(platform::readProfileString("Settings", "Values", "", 256, ini) != "garbage");
  }
};

OFFSCREEN_QTEST_MAIN(TwinOutputTest)
#include "twinOutputTest.moc"
