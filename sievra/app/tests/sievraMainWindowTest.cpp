#include <QtTest>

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

QTEST_MAIN(SievraMainWindowTest)
#include "sievraMainWindowTest.moc"
