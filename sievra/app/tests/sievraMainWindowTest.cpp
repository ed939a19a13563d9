/*
 * Shows a default-constructed main window, waits until the window system has exposed it, and
 * checks that close() is accepted.
 */
#include <QtTest>

#include "platform/testing/offscreenTestMain.h"
#include "sievra/app/SievraMainWindow.h"

class SievraMainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensAndCloses() {
    sievra::SievraMainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.close());
  }
};

OFFSCREEN_QTEST_MAIN(SievraMainWindowTest)
#include "sievraMainWindowTest.moc"
