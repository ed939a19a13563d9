// A picture of each designer dialog, written to gallery/ beside the test, to look at.

#include <QDir>
#include <QSpinBox>
#include <QtTest>
#include <cmath>

#include "platform/paths.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/offscreenTestMain.h"
#include "platform/testing/recordingMessageSink.h"
#include "quor/app/dialogs/CElectricalParamsDlg.h"
#include "quor/app/dialogs/CSelectIPmoduleDlg.h"
#include "quor/app/dialogs/CSetParametersDlg.h"
#include "quor/app/dialogs/CSplashDlg.h"
#include "quor/app/dialogs/smallDialogs.h"
#include "quor/app/forms/moduleNotes.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/testing/FakeCanvasHost.h"
#include "quor/sim/SignalGenerator.h"
#include "quor/sim/widgets/COscilloscopeDlg.h"
#include "quor/sim/widgets/CSignalGeneratorDlg.h"

using namespace quor;

// Refuses each path, so nothing leaves the test while the dialogs that need a viewer are pictured.
class NoViewer : public DesktopViewer {
 public:
  bool open(const std::string&) override { return false; }
};

// One slot makes the pictures in turn. Each dialog is built with fixed input, so a picture changes
// only when the dialog or its data does.
class DialogGalleryTest : public QObject {
  Q_OBJECT

  QDir folder_;

  // Waits until the window is exposed, since a grab before the first layout could show an
  // unfinished dialog. A failed QVERIFY returns from this helper only. The failure is recorded,
  // and eachDialog goes on to the next picture.
  void save(QDialog& dialog, const QString& name) {
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage picture = dialog.grab().toImage();
    QVERIFY(!picture.isNull());
    QVERIFY(picture.save(folder_.filePath(name + QStringLiteral(".png"))));
    dialog.hide();
  }

 private slots:
  void initTestCase() {
    // currentPath() is absolute, so folder_ keeps pointing at the same gallery even when
    // eachDialog works in another current directory. mkpath() comes before cd(), because cd()
    // leaves the folder unchanged when the target does not exist.
    folder_ = QDir(QDir::currentPath());
    folder_.mkpath(QStringLiteral("gallery"));
    folder_.cd(QStringLiteral("gallery"));
  }

  void eachDialog() {
    platform::testing::ScopedRecordingSink sink;
    sink.answerFirstButtonWhenUnscripted();
    platform::CurrentDirectoryGuard current(START_DIR);
    NoViewer viewer;

    std::string library;
    SelectIPmoduleResult chosen;
    CSelectIPmoduleDlg select(START_DIR, library, chosen, viewer);
    save(select, QStringLiteral("select_ipmodule"));

    quor::testing::FakeCanvasHost host(768, 537);
    CCanvas canvas{host};
    canvas.setText(START_DIR);
    canvas.getDC();
    canvas.updateExtents();
    Circuit circuit(canvas);
    QCOMPARE(circuit.loadIPmodule(START_DIR, "Corvane A", "(G01) Inverting Gain", ""),
             std::string());
    circuit.setNames("Corvane A", "(G01) Inverting Gain");
    CSetParametersDlg parameters(START_DIR, circuit, false, viewer);
    save(parameters, QStringLiteral("set_parameters"));
    // save() only hides the dialog. This ends it as cancelled while the circuit it works on still
    // exists.
    parameters.reject();

    CElectricalParamsDlg electrical(ChipSettingsRecord{});
    save(electrical, QStringLiteral("electrical_parameters"));
    CLoadErrorsDlg errors("Cannot place IPmodule (G01) Inverting Gain\r\nCannot find F09.amm\r\n");
    save(errors, QStringLiteral("load_errors"));
    CSoundDlg sound(1);
    save(sound, QStringLiteral("sound"));
    CNewDeviceDlg device(0);
    save(device, QStringLiteral("new_device"));
    CSerialPortDlg port(0);
    save(port, QStringLiteral("serial_port"));
    CSetupSimulationDlg setup({0, 0.001, 5e-7, 2000, false});
    save(setup, QStringLiteral("setup_simulation"));
    CCellUsageDlg usage({"0, Gain allocated", "0 Integrator", "1, Filter allocated", "3 Free"});
    save(usage, QStringLiteral("cell_usage"));
    // The large last argument keeps the splash from closing by itself before its picture is taken.
    CSplashDlg splash(std::string(START_DIR) + "/splsh16.bmp", nullptr, 60000);
    save(splash, QStringLiteral("splash"));
    SignalGenerator generator;
    CSignalGeneratorDlg signal(generator);
    save(signal, QStringLiteral("signal_generator_control"));
    // Two periods of a 1 V sine on CH1 and the same inverted at 2 V on CH2, as a run leaves them.
    COscilloscopeDlg scope;
    scope.setScopeTimeStep(5e-7);
    for (int channel : {1, 2}) {
      scope.enableScopeChannel(channel);
      // One period is 2000 samples, as i * pi / 1000 reaches 2 pi there. At 5e-7 s a sample that
      // is 1 ms, so 4000 samples make 2 ms.
      for (int i = 0; i < 4000; ++i)
        scope.addScopeSample(channel, (channel == 1 ? 1.0 : -2.0) * std::sin(i * M_PI / 1000));
    }
    scope.showRestored();
    scope.refreshScope();
    scope.findChild<QSpinBox*>(QStringLiteral("1027"))->setValue(8);  // 200 us
    save(scope, QStringLiteral("oscilloscope"));

    // One file for each save() call above. A new dialog needs the count raised, and a picture left
    // in the folder under a name no longer used is counted too.
    QCOMPARE(folder_.entryList({QStringLiteral("*.png")}).size(), 12);
  }
};

OFFSCREEN_QTEST_MAIN(DialogGalleryTest)
#include "dialogGalleryTest.moc"
