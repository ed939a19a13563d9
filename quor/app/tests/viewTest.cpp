// The view's renders, the pending read of an opened design, the New a reader asks for, zoom,
// scrolling and the mouse.

#include <QApplication>
#include <QCursor>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

#include "ShellFixture.h"
#include "platform/testing/offscreenTestMain.h"
#include "platform/testing/recordingMessageSink.h"
#include "quor/app/commandTable.h"
#include "quor/app/shellRules.h"

using platform::testing::ScopedRecordingSink;
using quor::testing::Shell;

namespace {

std::string writeDesign(const Shell& shell, const std::string& name) {
  const std::string path = shell.path("Circuits/" + name);
  QFile file(QString::fromStdString(path));
  file.open(QIODevice::WriteOnly);
  file.write("design\n");
  return path;
}

int differingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  }
  return n;
}

}  // namespace

class ViewTest : public QObject {
  Q_OBJECT

 private slots:
  void openedDesignIsReadOnceInARender() {
    Shell shell;
    shell.start();
    std::string firstLine;
    shell.log.onRead = [&firstLine](platform::LineReader& in) {
      platform::TextLine line;
      if (in.next(line)) firstLine = line.text;
    };
    QVERIFY(shell.frame->openDocument(writeDesign(shell, "one.ckt")));
    QCOMPARE(shell.log.reads, 0);  // not before the render
    shell.settle();
    shell.view().onCommand(quor::cmd::Refresh);
    shell.settle();
    QVERIFY(shell.view().renderCount() >= 2);
    QCOMPARE(shell.log.reads, 1);
    QCOMPARE(firstLine, std::string("design"));
  }

  void paintOnlyCopiesTheBackBuffer() {
    Shell shell;
    shell.start();
    const int before = shell.log.total;
    shell.view().viewport()->repaint();
    QCOMPARE(shell.log.total, before);
  }

  void aReaderThatGivesUpGetsItsNewAfterItReturns() {
    ScopedRecordingSink sink{platform::AnswerOk};
    Shell shell;
    shell.start();
    QVERIFY(shell.frame->openDocument(writeDesign(shell, "bad.ckt")));
    const int made = shell.made;
    shell.doc->setModified(true);
    shell.log.onRead = [&shell, made](platform::LineReader&) {
      platform::showMessage(platform::MessageOwner::mainWindow(), "info", "damaged");
      shell.ui.requestNewDocument();
      // The model reading is still the document's own.
      QCOMPARE(shell.made, made);
    };
    shell.settle();
    QCOMPARE(shell.log.reads, 1);
    QCOMPARE(shell.made, made + 1);
    QCOMPARE(sink.shown().size(), std::size_t{1});  // no save prompt
    QCOMPARE(shell.frame->windowTitle(), QStringLiteral("Untitled - Halvex"));
  }

  void aNewQueuedDuringARunRunsAfterIt() {
    Shell shell;
    shell.start();
    const int made = shell.made;
    shell.log.onSimulation = [&shell, made] {
      shell.ui.requestNewDocument();
      // The run's pump: the queued New waits while the model is simulating.
      for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(10);
      }
      QCOMPARE(shell.made, made);
    };
    shell.chip()->beginSimulation();
    QTRY_COMPARE(shell.made, made + 1);
  }

  void everyCanvasReachesTheInterpreterClient() {
    Shell shell;
    shell.start();
    auto check = [&shell] {
      QVERIFY(shell.chip()->canvas() == shell.view().canvas());
      shell.chip()->canvas()->interpretExpression("return 1;");
    };
    check();
    shell.frame->newDocument(false);
    shell.settle();
    check();
    QVERIFY(shell.frame->openDocument(writeDesign(shell, "c.ckt")));
    shell.settle();
    check();
    QCOMPARE(shell.interpreter.sources().size(), std::size_t{3});
    QCOMPARE(shell.view().canvas()->getText(), shell.startDir);
  }

  void zoomSteps_data() {
    QTest::addColumn<float>("from");
    QTest::addColumn<int>("command");
    QTest::addColumn<float>("to");
    QTest::newRow("in from 8") << 8.0f << quor::cmd::ZoomIn << 10.0f;
    QTest::newRow("in from 7.4505806") << 7.4505806f << quor::cmd::ZoomIn << 9.31322575f;
    QTest::newRow("out from 1") << 1.0f << quor::cmd::ZoomOut << 1.0f;
    QTest::newRow("out from 10") << 10.0f << quor::cmd::ZoomOut << 8.0f;
    QTest::newRow("out from 8") << 8.0f << quor::cmd::ZoomOut << 6.4000001f;
    QTest::newRow("fit") << 6.0f << quor::cmd::ZoomFit << 1.0f;
  }
  void zoomSteps() {
    QFETCH(float, from);
    QFETCH(int, command);
    QFETCH(float, to);
    Shell shell;
    shell.start();
    shell.view().canvas()->setZoom(from);
    shell.frame->action(command)->trigger();
    QCOMPARE(shell.view().canvas()->getZoom(), to);
    shell.settle();
    QCOMPARE(shell.log.drawZooms.back(), to);
  }

  void scrollTellsTheChipModelBeforeTheBarMoves() {
    Shell shell;
    shell.start();
    shell.view().setZoom(2.0f);
    shell.settle();
    QScrollBar* bar = shell.view().horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // The zoom kept the middle in place; the steps below start from the corner.
    bar->setValue(0);
    shell.view().verticalScrollBar()->setValue(0);
    shell.settle();
    QCOMPARE(bar->singleStep(),
             std::max(1, int(shell.view().canvas()->getWidth() * shell.view().canvas()->getZoom()) /
                             100));
    std::vector<int> seen;
    shell.log.onScroll = [&seen, bar] { seen.push_back(bar->value()); };
    const int draws = shell.log.draws;
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(seen, std::vector<int>{0});
    QVERIFY(bar->value() > 0);
    shell.settle();
    QVERIFY(shell.log.draws > draws);
    QCOMPARE(shell.view().canvas()->getOrigin().x, bar->value());

    // The wheel and the keys scroll through the same notice, once each.
    QScrollBar* vertical = shell.view().verticalScrollBar();
    seen.clear();
    shell.log.onScroll = [&seen, vertical] { seen.push_back(vertical->value()); };
    QWheelEvent wheel(QPointF(50, 50), shell.view().viewport()->mapToGlobal(QPointF(50, 50)),
                      QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(shell.view().viewport(), &wheel);
    QCOMPARE(seen, std::vector<int>{0});
    QVERIFY(vertical->value() > 0);
    const int before = vertical->value();
    QTest::keyClick(shell.view().viewport(), Qt::Key_Down);
    QCOMPARE(seen, (std::vector<int>{0, before}));
    QVERIFY(vertical->value() > before);
  }

  // A resize draws the whole of the new client area: the render after it equals a refresh.
  void aResizeDrawsTheWholeNewArea() {
    Shell shell({.realChipModels = true});
    shell.start();
    shell.setViewportSize(500, 350);
    shell.setViewportSize(900, 650);
    const QImage resized = shell.view().backBuffer().copy();
    QCOMPARE(resized.size(), QSize(900, 650));
    shell.view().onCommand(quor::cmd::Refresh);
    shell.settle();
    QCOMPARE(differingPixels(resized, shell.view().backBuffer()), 0);
  }

  // Zooming keeps the chosen point where it was on the screen: with the keys I and O the point
  // under the pointer when it is over the drawing, else the middle of the view; from the menu or
  // the toolbar always the middle, though the menu dropped down over the drawing.
  void zoomKeepsTheChosenPoint_data() {
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("pointerOver");
    QTest::newRow("key, pointer over the drawing") << true << true;
    QTest::newRow("key, pointer elsewhere") << true << false;
    QTest::newRow("menu, pointer over the drawing") << false << true;
    QTest::newRow("menu, pointer elsewhere") << false << false;
  }
  void zoomKeepsTheChosenPoint() {
    QFETCH(bool, byKey);
    QFETCH(bool, pointerOver);
    Shell shell({.realChipModels = true});
    shell.start();
    shell.setViewportSize(800, 600);
    QWidget* area = shell.view().viewport();
    const QPoint pointer(230, 170);
    QCursor::setPos(area->mapToGlobal(pointerOver ? pointer : QPoint(-50, -50)));
    quor::CCanvas& canvas = *shell.view().canvas();
    const bool aboutPointer = byKey && pointerOver;
    for (int i = 0; i < 12; ++i) {
      const QPoint before = aboutPointer ? pointer : area->rect().center();
      const quor::WorldPoint chosen = canvas.deviceToWorld(before.x(), before.y());
      if (byKey) {
        QApplication::setActiveWindow(shell.frame.get());
        QVERIFY(QTest::qWaitForWindowActive(shell.frame.get()));
        QTest::keySequence(area, QKeySequence(Qt::Key_I));
      } else {
        shell.frame->action(quor::cmd::ZoomIn)->trigger();
      }
      shell.settle();
      // The scroll bars take their room at the first step: the middle moves with the view's.
      const QPoint anchor = aboutPointer ? pointer : area->rect().center();
      const quor::DevicePoint now = canvas.worldToDevice(chosen.x, chosen.y);
      QVERIFY2(std::abs(now.x - anchor.x()) <= 1 && std::abs(now.y - anchor.y()) <= 1,
               qPrintable(QStringLiteral("step %1: (%2, %3)").arg(i).arg(now.x).arg(now.y)));
    }
    QCOMPARE(canvas.getZoom(), 10.0f);
    // At the largest zoom the chip is in view, not the black beyond its corner.
    const QImage& shown = shell.view().backBuffer();
    int lit = 0;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) lit += (shown.pixel(x, y) & 0xFFFFFFu) != 0 ? 1 : 0;
    }
    QVERIFY2(lit > 500, qPrintable(QString::number(lit)));
  }

  void mouseFlagsFollowTheButtonsHeld() {
    Shell shell;
    shell.start();
    QWidget* area = shell.view().viewport();
    shell.log.clear();
    // A bare move: no button held, mouse tracking on.
    QTest::mouseMove(area, QPoint(30, 40));
    QTest::mousePress(area, Qt::LeftButton, Qt::ControlModifier, QPoint(10, 20));
    QTest::mouseRelease(area, Qt::LeftButton, Qt::ControlModifier, QPoint(10, 20));
    QTest::mousePress(area, Qt::RightButton, Qt::NoModifier, QPoint(5, 6));
    QTest::mouseRelease(area, Qt::RightButton, Qt::NoModifier, QPoint(5, 6));
    QCOMPARE(shell.calls(), (QStringList{"onMouseMove(0,30,40)", "onLButtonDown(9,10,20)",
                                         "onLButtonUp(8,10,20)", "onRButtonDown(2,5,6)"}));
  }
};

OFFSCREEN_QTEST_MAIN(ViewTest)
#include "viewTest.moc"
