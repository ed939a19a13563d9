// The second chip model's output on the real window: a configuration file written into the current
// directory, and the chip settings dialog, whose Cancel still saves the settings.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>
#include <chrono>
#include <filesystem>

#include "ModalScript.h"
#include "ShellFixture.h"
#include "platform/ini.h"
#include "platform/recordingSoundPlayer.h"
#include "platform/sound.h"
#include "platform/testing/offscreenTestMain.h"
#include "platform/testing/recordingMessageSink.h"
#include "quor/app/ShellHooks.h"
#include "quor/app/dialogs/CElectricalParamsDlg.h"
#include "quor/app/dialogs/QtDesktopViewer.h"
#include "quor/app/dialogs/designerDialogs.h"
#include "quor/app/ports/QtFramePort.h"
#include "quor/model/canvas/FramePort.h"

using quor::testing::Shell;

namespace {

// The QXCA384 demo, copied into the shell's Circuits folder and opened; gives the load errors
// (recorded, so that a damaged load neither hangs in a modal box nor passes unseen).
std::string openDemo(Shell& shell) {
  std::string errors;
  shell.ui.hooks().loadErrors = [&errors](const std::string& text) { errors += text; };
  const std::string demo = shell.path("Circuits/demo-qxca384.ckt");
  std::filesystem::copy_file(std::string(RUN_LAYOUT_DIR) + "/Circuits/demo-qxca384.ckt", demo);
  if (!shell.frame->openDocument(demo)) errors += "not opened";
  shell.settle();
  shell.ui.hooks().loadErrors = nullptr;
  return errors;
}

}  // namespace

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
    QCOMPARE(QString::fromStdString(openDemo(shell)), QString());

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

  void chipSettingsCancelRewritesTheSettingsFile() {
    platform::testing::ScopedRecordingSink sink;
    sink.answerFirstButtonWhenUnscripted();
    Shell shell({.realChipModels = true});
    const std::string ini = shell.startDir + "/quordata/quor.ini";
    QVERIFY(platform::writeProfileString("Device", "ChipType", "QXCA384", ini));
    // The chip models' dialogs as the application installs them: the fixture's own hooks are
    // empty and answer Cancel without showing anything.
    quor::DesignerDialogs dialogs(std::make_unique<quor::QtDesktopViewer>());
    quor::ShellHooks unusedShellHooks;
    dialogs.install(unusedShellHooks, shell.ui.hooks());
    shell.start();
    dialogs.setParent(shell.frame.get());
    QCOMPARE(QString::fromStdString(openDemo(shell)), QString());
    QVERIFY(!shell.doc->isModified());

    // A stale line and an old time, so that a rewrite shows in both.
    QVERIFY(platform::writeProfileString("Settings", "Values", "stale", ini));
    const auto old = std::filesystem::last_write_time(ini) - std::chrono::hours(24);
    std::filesystem::last_write_time(ini, old);

    // The dialog is cancelled from the command's modal loop; any other dialog is rejected after a
    // while, so a dialog that never shows, or another in its place, fails instead of hanging.
    bool isParamsDialog = false;
    QWidget* seenParent = nullptr;
    QString seenTitle;
    quor::testing::ModalScript script;
    script.expect(QStringLiteral("Set Electrical Parameters"), [&](QDialog& dialog) {
      isParamsDialog = qobject_cast<quor::CElectricalParamsDlg*>(&dialog) != nullptr;
      seenParent = dialog.parentWidget();
      seenTitle = dialog.windowTitle();
      if (auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("2"))) cancel->click();
    });
    QAction* command = shell.frame->action(32771);
    QVERIFY(command);
    QCOMPARE(command->text(), QStringLiteral("&Chip settings..."));
    QVERIFY(command->isEnabled());
    command->trigger();
    shell.settle();

    QVERIFY2(script.pending() == 0, "the chip settings dialog never showed");
    QCOMPARE(script.unexpected(), QStringList());
    QVERIFY(isParamsDialog);
    QCOMPARE(seenTitle, QStringLiteral("Set Electrical Parameters"));
    QCOMPARE(seenParent, static_cast<QWidget*>(shell.frame.get()));
    const std::string values = platform::readProfileString("Settings", "Values", "", 256, ini);
    // The demo's settings, unchanged, in the second model's fifteen fields.
    QCOMPARE(QString::fromStdString(values),
             QStringLiteral("1 3 188 1 1 1 1 1000.000000 1000.000000 1000.000000 1000.000000 "
                            "1000.000000 0 1 1"));
    QVERIFY(std::filesystem::last_write_time(ini) > old);
    QVERIFY(!shell.doc->isModified());
    QVERIFY(sink.shown().empty());
  }
};

OFFSCREEN_QTEST_MAIN(TwinOutputTest)
#include "twinOutputTest.moc"
