// The oscilloscope window: made hidden, channels enabled and disabled by the chip model, Close
// and Esc, trace dragging and hover cursors, resizing and the labels.

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include "platform/testing/offscreenTestMain.h"
#include "quor/sim/widgets/COscilloscopeDlg.h"
#include "quor/sim/widgets/CToggleBitmapButton.h"

using quor::COscilloscopeDlg;
using quor::CToggleBitmapButton;

class OscilloscopeTest : public QObject {
  Q_OBJECT

  template <typename W>
  static W* control(COscilloscopeDlg& dlg, int id) {
    return dlg.findChild<W*>(QString::number(id));
  }

  // 1 V on CH1 over the whole display, shown.
  static void record(COscilloscopeDlg& dlg) {
    dlg.setScopeTimeStep(5e-7);
    dlg.enableScopeChannel(1);
    for (int i = 0; i < 4000; ++i) dlg.addScopeSample(1, 1.0);
    dlg.show();
    dlg.refreshScope();
  }

 private slots:
  void madeHiddenWithItsDefaults() {
    COscilloscopeDlg dlg;
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Oscilloscope"));
    QCOMPARE(dlg.model().displayWidth(), 401);
    QCOMPARE(dlg.model().displayHeight(), 321);
    QVERIFY(!control<CToggleBitmapButton>(dlg, 1008)->isEnabled());
    QCOMPARE(control<QSpinBox>(dlg, 1026)->value(), 9);
    QCOMPARE(control<QSpinBox>(dlg, 1029)->minimum(), -14);
  }

  void chipModelEnablesAndDisablesChannels() {
    COscilloscopeDlg dlg;
    dlg.enableScopeChannel(2);
    auto* button = control<CToggleBitmapButton>(dlg, 1012);
    QVERIFY(button->isEnabled() && button->isOn());
    QVERIFY(control<QSpinBox>(dlg, 1004)->isEnabled());
    QCOMPARE(control<QLabel>(dlg, 1018)->text(), QStringLiteral("1.0 V "));
    dlg.addScopeSample(2, 0.5);
    dlg.disableScopeChannel(2);
    QVERIFY(!button->isEnabled() && !button->isOn());
    QVERIFY(!control<QSpinBox>(dlg, 1004)->isEnabled());
    QCOMPARE(control<QLabel>(dlg, 1018)->text(), QString());
    QVERIFY(dlg.model().trace(2).samples.empty());
  }

  void closeAndEscGoToTheOwner() {
    COscilloscopeDlg dlg(true);
    QSignalSpy spy(&dlg, &COscilloscopeDlg::closeRequested);
    dlg.show();
    control<QPushButton>(dlg, 1)->click();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy[0][0].toInt(), 1);
    QCOMPARE(spy[1][0].toInt(), 2);
    QVERIFY(dlg.isVisible());  // the owner hides it

    COscilloscopeDlg alone;
    alone.show();
    QTest::keyClick(&alone, Qt::Key_Escape);
    QVERIFY(!alone.isVisible());
  }

  void draggingATraceMovesItsPosition() {
    COscilloscopeDlg dlg;
    record(dlg);
    QWidget* area = dlg.displayArea();
    QCOMPARE(dlg.display().channelAt(200, 120), 1);
    QTest::mouseMove(area, QPoint(300, 300));
    QCOMPARE(area->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(area, QPoint(200, 120));
    QCOMPARE(area->cursor().shape(), Qt::PointingHandCursor);

    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(200, 120));
    QTest::mouseMove(area, QPoint(200, 97));  // 23 px: two units of 11.43
    QCOMPARE(dlg.model().channel(1).position, 2);
    QCOMPARE(control<QLabel>(dlg, 1021)->text(), QStringLiteral("2"));
    QTest::mouseMove(area, QPoint(200, -80));
    QCOMPARE(dlg.model().channel(1).position, 14);
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(200, -80));
  }

  void resizingKeepsTenByEight() {
    COscilloscopeDlg dlg;
    record(dlg);
    dlg.resize(dlg.size() + QSize(801, 641) - dlg.displayArea()->size());
    QCoreApplication::processEvents();
    QCOMPARE(dlg.displayArea()->size(), QSize(801, 641));
    QCOMPARE(dlg.model().horizontalDivision(), 80);
    QCOMPARE(dlg.model().verticalDivision(), 80);
    QCOMPARE(dlg.model().tracePoints(1).size(), size_t(801));
  }

  void labelsInTheChannelColours() {
    COscilloscopeDlg dlg;
    QCOMPARE(control<QLabel>(dlg, 1017)->font().weight(), QFont::Black);
    QVERIFY(control<QLabel>(dlg, 1018)->styleSheet().contains("rgb(51, 255, 51)"));
    QVERIFY(control<QLabel>(dlg, 1037)->styleSheet().contains("rgb(255, 0, 0)"));
  }
};

OFFSCREEN_QTEST_MAIN(OscilloscopeTest)
#include "oscilloscopeTest.moc"
