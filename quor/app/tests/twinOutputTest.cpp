// The second chip model's output on the real window: a configuration file written into the current
// directory.

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QtTest>
#include <filesystem>

#include "ShellFixture.h"
#include "platform/ini.h"
#include "platform/recordingSoundPlayer.h"
#include "platform/sound.h"
#include "platform/testing/offscreenTestMain.h"
#include "platform/testing/recordingMessageSink.h"
#include "quor/app/ports/QtFramePort.h"
#include "quor/model/canvas/FramePort.h"

using quor::testing::Shell;

class TwinOutputTest : public QObject {
  Q_OBJECT

 private slots:
  void writesIntoTheCurrentDirectory() {
    platform::testing::ScopedRecordingSink sink;
    sink.answerFirstButtonWhenUnscripted();
    platform::RecordingSoundPlayer sound;
    platform::ScopedSoundPlayer soundGuard(sound);
    Shell shell({.realChipModels = true});
    const std::string ini = shell.startDir + "/quordata/quor.ini";
    QVERIFY(platform::writeProfileString("Device", "ChipType", "QXCA384", ini));
    shell.start();
    // The status pane as the application installs it.
    const quor::ScopedFramePort frame(shell.frame->framePort());
    const std::string demo = shell.path("Circuits/demo-qxca384.ckt");
    std::filesystem::copy_file(std::string(RUN_LAYOUT_DIR) + "/Circuits/demo-qxca384.ckt", demo);
    QVERIFY(shell.frame->openDocument(demo));
    shell.settle();

    shell.frame->action(32801)->trigger();
    shell.settle();
    // The document keeps the designs' folder current.
    QVERIFY(QFileInfo::exists(QString::fromStdString(shell.path("Circuits/demo-qxca384.ms2"))));
    const QString written = QStringLiteral("Written to: ") +
                            QDir(QString::fromStdString(shell.path("Circuits"))).canonicalPath() +
                            QStringLiteral("/demo-qxca384.ms2");
    QCOMPARE(shell.frame->findChild<QLabel*>(QStringLiteral("pane0"))->text(), written);
    QVERIFY(sink.shown().empty());
  }
};

OFFSCREEN_QTEST_MAIN(TwinOutputTest)
#include "twinOutputTest.moc"
