/*
 * Opens the main window offscreen and checks that it has a filled menu bar and a visible status
 * bar, then that it agrees to close. The status bar counts as visible only once the window is
 * shown.
 */
#include <QMenuBar>
#include <QStatusBar>
#include <QtTest>

#include "platform/testing/offscreenTestMain.h"
#include "quor/app/QuorMainWindow.h"

class QuorMainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithMenuAndStatusBar() {
    quor::QuorMainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.menuBar() != nullptr);
    QVERIFY(!window.menuBar()->actions().isEmpty());
    QVERIFY(window.statusBar() != nullptr);
    QVERIFY(window.statusBar()->isVisible());
    QVERIFY(window.close());
  }
};

OFFSCREEN_QTEST_MAIN(QuorMainWindowTest)
#include "quorMainWindowTest.moc"
