// The demo design simulated as a user does it, on the real window, chip model and worker: a 1 kHz
// sine generator on LC's pin 1, CH1 on that pin and CH2 on G01's output, a 2 ms run from F5, and
// the oscilloscope's picture written.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <filesystem>

#include "ModalScript.h"
#include "ShellFixture.h"
#include "platform/ini.h"
#include "platform/testing/offscreenTestMain.h"
#include "platform/testing/recordingMessageSink.h"
#include "quor/app/dialogs/smallDialogs.h"
#include "quor/chip/QXCA217.h"
#include "quor/chip/newChipModel.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/IOCell.h"
#include "quor/sim/widgets/COscilloscopeDlg.h"

using quor::testing::Shell;

using quor::testing::ModalScript;

class SimEndToEndTest : public QObject {
  Q_OBJECT

  static void key(Shell& shell, Qt::Key key) {
    // A modal dialog that closed may leave no window active, and shortcuts need the main one.
    QApplication::setActiveWindow(shell.frame.get());
    QVERIFY(QTest::qWaitForWindowActive(shell.frame.get()));
    shell.view().setFocus();
    QTest::keySequence(shell.view().viewport(), QKeySequence(key));
    shell.settle();
  }

  static void click(Shell& shell, quor::DevicePoint p) {
    QWidget* area = shell.view().viewport();
    QVERIFY2(area->rect().contains(p.x, p.y), "the point is outside the view");
    QTest::mouseMove(area, QPoint(p.x, p.y));
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(p.x, p.y));
    shell.settle();
  }

 private slots:
  void aSineThroughTheInvertingGain() {
    platform::testing::ScopedRecordingSink sink;
    sink.answerFirstButtonWhenUnscripted();
    Shell shell({.realChipModels = true, .realWorker = true});
    QVERIFY(platform::writeProfileString("Libraries", "LibraryPath", RUN_LAYOUT_DIR "/libraries",
                                         shell.startDir + "/quordata/quor.ini"));
    // The end time through the real Setup Simulation dialog's own checks.
    shell.ui.hooks().setupSimulation = [](const quor::SetupSimulationValues& values) {
      quor::CSetupSimulationDlg dialog(values);
      dialog.findChild<QLineEdit*>(QStringLiteral("1005"))->setText(QStringLiteral("0.002"));
      dialog.accept();
      return quor::SetupSimulationResult{dialog.result() == QDialog::Accepted, dialog.values()};
    };
    shell.start();
    shell.setViewportSize(1000, 750);
    const std::string design = shell.path("Circuits/sim-demo.ckt");
    std::filesystem::copy_file(std::string(RUN_LAYOUT_DIR) + "/Circuits/sim-demo.ckt", design);
    QVERIFY(shell.frame->openDocument(design));
    shell.settle();
    auto* chip = dynamic_cast<quor::QXCA217*>(shell.doc->getDevice());
    QVERIFY(chip);
    QCOMPARE(partsOf(*chip).design.circuits().size(), std::size_t{1});

    quor::DevicePoint lcPin;
    bool found = false;
    for (const auto& base : partsOf(*chip).layout.ioCells()) {
      const auto* cell = dynamic_cast<const quor::IOCell*>(base.get());
      if (cell && cell->getName() == "LC") {
        lcPin = cell->getPinPoint(1);
        found = true;
      }
    }
    QVERIFY(found);
    const quor::DevicePoint gainOutput = partsOf(*chip).design.circuits()[0]->getPortCentre(1);

    // G, then a click on the pin: the generator's dialog, set to 1 kHz, and Done.
    ModalScript dialogs;
    dialogs.expect(QStringLiteral("Signal Generator Control"), [](QDialog& dialog) {
      dialog.findChild<QLineEdit*>(QStringLiteral("1002"))->setText(QStringLiteral("1"));
      dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    key(shell, Qt::Key_G);
    click(shell, lcPin);
    QCOMPARE(dialogs.pending(), std::size_t{0});
    QCOMPARE(partsOf(*chip).simulation->generators().size(), std::size_t{1});

    key(shell, Qt::Key_P);
    click(shell, lcPin);
    QVERIFY(partsOf(*chip).simulation->channelProbe(1));
    key(shell, Qt::Key_P);
    click(shell, gainOutput);
    QVERIFY(partsOf(*chip).simulation->channelProbe(2));

    shell.frame->action(32836)->trigger();
    shell.settle();
    QCOMPARE(partsOf(*chip).simulation->runSettings().stopTime, 0.002);
    key(shell, Qt::Key_F5);

    auto* scope = dynamic_cast<quor::COscilloscopeDlg*>(partsOf(*chip).simulation->scopeWindow());
    QVERIFY(scope);
    QVERIFY(scope->isVisible());
    const auto& ch1 = scope->model().trace(1).samples;
    const auto& ch2 = scope->model().trace(2).samples;
    QCOMPARE(ch1.size(), std::size_t{4000});
    QCOMPARE(ch2.size(), std::size_t{4000});
    QVERIFY2(std::abs(ch1[500] - 1.0) <= 1e-6, qPrintable(QString::number(ch1[500])));
    // G01 samples in phase 1 (odd steps) and holds in phase 2: at the peak it shows -2 times the
    // step before.
    QVERIFY2(std::abs(ch2[500] + 2.0 * ch1[499]) <= 1e-5, qPrintable(QString::number(ch2[500])));
    QCOMPARE(ch2[500], ch2[499]);
    for (const auto& box : sink.shown()) qWarning("box: %s", box.text.c_str());
    QVERIFY(sink.shown().empty());
    QCOMPARE(dialogs.unexpected(), QStringList());

    const QString picture = shell.root.filePath(QStringLiteral("scope.png"));
    QVERIFY(scope->display().image().save(picture));
    const QImage written(picture);
    QCOMPARE(written.size(), scope->display().image().size());
  }
};

OFFSCREEN_QTEST_MAIN(SimEndToEndTest)
#include "simEndToEndTest.moc"
