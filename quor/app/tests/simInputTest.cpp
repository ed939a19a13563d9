// While a run holds the thread only Esc, paints and queued calls get through; a box the run opens
// gets all of its input. The oscilloscope the app makes closes through the view.

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <stdexcept>

#include "ShellFixture.h"
#include "platform/qt/qtMessageSink.h"
#include "platform/testing/offscreenTestMain.h"
#include "platform/testing/recordingMessageSink.h"
#include "quor/sim/widgets/COscilloscopeDlg.h"

using platform::testing::ScopedRecordingSink;
using quor::testing::Shell;

namespace {

constexpr int RunPumps = 500;
// The pump before which the test's input arrives.
constexpr int InputPump = 100;

enum class Input { Click, KeyD, F5, CloseBox };

void deliver(Shell& shell, Input input) {
  QWidget* area = shell.view().viewport();
  switch (input) {
    case Input::Click:
      QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(30, 40));
      break;
    case Input::KeyD:
      QTest::keySequence(area, QKeySequence(Qt::Key_D));
      break;
    case Input::F5:
      QTest::keySequence(area, QKeySequence(Qt::Key_F5));
      break;
    case Input::CloseBox:
      // The window system's close, as the title bar's close box sends it.
      shell.frame->windowHandle()->close();
      break;
  }
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Ends a box's modal loop with an answer of the test's own.
void hideWith(QMessageBox* box, QMessageBox::StandardButton answer) {
  box->setResult(answer);
  box->hide();
}

quor::COscilloscopeDlg* shownScope(Shell& shell, std::unique_ptr<quor::ScopeWindow>& owner) {
  owner = shell.ui.createScopeWindow();
  auto* scope = dynamic_cast<quor::COscilloscopeDlg*>(owner.get());
  scope->showRestored();
  return scope;
}

}  // namespace

Q_DECLARE_METATYPE(Input)

class SimInput : public QObject {
  Q_OBJECT

 private slots:
  // Each input is shown to reach the designer before and after the run; during it, nothing.
  void inputDuringARunReachesNothing_data() {
    QTest::addColumn<Input>("input");
    QTest::addColumn<QStringList>("outside");
    QTest::newRow("click") << Input::Click
                           << QStringList{"onLButtonDown(1,30,40)", "onLButtonUp(0,30,40)"};
    QTest::newRow("D") << Input::KeyD << QStringList{"cancelMode", "enterDeleteMode"};
    QTest::newRow("F5") << Input::F5 << QStringList{"beginSimulation"};
    // The design is modified: the close asks to save it (answered Cancel).
    QTest::newRow("close box") << Input::CloseBox << QStringList{};
  }
  void inputDuringARunReachesNothing() {
    QFETCH(Input, input);
    QFETCH(QStringList, outside);
    ScopedRecordingSink sink;
    Shell shell;
    shell.start();
    shell.view().setFocus();
    shell.doc->setModified(true);
    const bool closing = input == Input::CloseBox;
    auto outsideARun = [&] {
      shell.log.clear();
      const std::size_t boxes = sink.shown().size();
      if (closing) sink.answer(platform::AnswerCancel);
      deliver(shell, input);
      shell.settle();
      QCOMPARE(shell.calls(), outside);
      QCOMPARE(sink.shown().size(), boxes + (closing ? 1 : 0));
      if (closing) QCOMPARE(sink.shown().back().text, std::string("Save changes to Untitled?"));
    };
    outsideARun();
    if (QTest::currentTestFailed()) return;

    bool delivered = false;  // once: an F5 that got through would start a run in the run
    shell.log.runPumps = RunPumps;
    shell.log.onPump = [&](int i) {
      if (i != InputPump || delivered) return;
      delivered = true;
      deliver(shell, input);
    };
    shell.log.clear();
    const std::size_t boxes = sink.shown().size();
    shell.chip()->beginSimulation();
    shell.settle();
    QVERIFY(delivered);
    QCOMPARE(shell.calls(), QStringList{"beginSimulation"});
    QCOMPARE(sink.shown().size(), boxes);
    QVERIFY(shell.frame->isVisible());

    // The filter went with the run.
    shell.log.runPumps = 0;
    outsideARun();
    shell.doc->setModified(false);
  }

  void aRunThatThrowsLeavesTheInputOn() {
    Shell shell;
    shell.start();
    shell.view().setFocus();
    shell.log.runPumps = RunPumps;
    shell.log.onPump = [](int i) {
      if (i == InputPump) throw std::runtime_error("run failed");
    };
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, shell.chip()->beginSimulation());
    shell.log.clear();
    deliver(shell, Input::Click);
    QCOMPARE(shell.calls(), (QStringList{"onLButtonDown(1,30,40)", "onLButtonUp(0,30,40)"}));
  }

  void escReachesTheViewOnceAndTheScopeStaysOpen() {
    Shell shell;
    shell.start();
    std::unique_ptr<quor::ScopeWindow> owner;
    quor::COscilloscopeDlg* scope = shownScope(shell, owner);
    QVERIFY(QTest::qWaitForWindowExposed(scope));
    shell.settle();
    shell.log.clear();
    QStringList seenAfterEsc;
    shell.log.runPumps = RunPumps;
    shell.log.onPump = [&](int i) {
      // Outside the run Esc would close the scope (its Cancel).
      if (i == InputPump) QTest::keyClick(scope, Qt::Key_Escape);
      if (i == InputPump + 1) seenAfterEsc = shell.calls();
    };
    shell.chip()->beginSimulation();
    shell.settle();
    QCOMPARE(seenAfterEsc, (QStringList{"beginSimulation", "onChar(27,1,0)"}));
    QCOMPARE(shell.calls(), (QStringList{"beginSimulation", "onChar(27,1,0)"}));
    QVERIFY(scope->isVisible());
  }

  void paintsAndQueuedCallsRunDuringARun() {
    Shell shell;
    shell.start();
    PaintCounter counter(shell.view().viewport());
    bool queuedRan = false;
    int paintsDuringRun = 0;
    bool queuedDuringRun = false;
    shell.log.runPumps = RunPumps;
    shell.log.onPump = [&](int i) {
      if (i == InputPump) {
        counter.paints = 0;
        shell.view().viewport()->update();
        QMetaObject::invokeMethod(
            qApp, [&queuedRan] { queuedRan = true; }, Qt::QueuedConnection);
      }
      if (i == InputPump + 2) {
        paintsDuringRun = counter.paints;
        queuedDuringRun = queuedRan;
      }
    };
    shell.chip()->beginSimulation();
    QVERIFY(paintsDuringRun > 0);
    QVERIFY(queuedDuringRun);
  }

  void aBoxOfTheRunTakesItsClickAndItsEsc() {
    platform::qt::QtMessageSink boxes;
    platform::ScopedMessageSink installed(boxes);
    Shell shell;
    shell.start();
    int clicked = 0;
    int escaped = 0;
    shell.log.runPumps = RunPumps;
    shell.log.onPump = [&](int i) {
      if (i != InputPump) return;
      QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        // A click that did not get through must not leave the run waiting on the box (hidden, as
        // a close would be held back too).
        if (box->isVisible()) hideWith(box, QMessageBox::No);
      });
      clicked =
          platform::showMessage(platform::MessageOwner::mainWindow(), "Run", "Go on?",
                                platform::MessageIcon::None, platform::MessageButtons::YesNo, true);
      QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QTest::keyClick(box, Qt::Key_Escape);
        if (box->isVisible()) hideWith(box, QMessageBox::Ok);
      });
      escaped = platform::showMessage(platform::MessageOwner::mainWindow(), "Run", "Stop?",
                                      platform::MessageIcon::None,
                                      platform::MessageButtons::OkCancel, true);
    };
    shell.log.clear();
    shell.chip()->beginSimulation();
    QCOMPARE(clicked, platform::AnswerYes);
    QCOMPARE(escaped, platform::AnswerCancel);
    // The box's Esc was its own: the run was not asked to stop.
    QCOMPARE(shell.calls(), QStringList{"beginSimulation"});
  }

  void scopeCloseReachesTheChipModelThroughTheView() {
    Shell shell;
    shell.start();
    std::unique_ptr<quor::ScopeWindow> owner;
    quor::COscilloscopeDlg* scope = shownScope(shell, owner);
    shell.log.clear();
    scope->findChild<QPushButton*>(QStringLiteral("1"))->click();
    QCOMPARE(shell.calls(), QStringList{});  // queued: the window's handler is still running
    shell.settle();
    QCOMPARE(shell.calls(), QStringList{"hideOscilloscope"});
    QTest::keyClick(scope, Qt::Key_Escape);
    shell.settle();
    QCOMPARE(shell.calls(), (QStringList{"hideOscilloscope", "hideOscilloscope"}));
  }
};

OFFSCREEN_QTEST_MAIN(SimInput)
#include "simInputTest.moc"
