// The oscilloscope window: made hidden, channels enabled and disabled by the chip model, Close
// and Esc, trace dragging and hover cursors, resizing, scrolling and the time per division, the
// labels and read-outs, and a sample store that runs out of memory.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>
#include <cstdlib>
#include <new>

#include "platform/testing/offscreenTestMain.h"
#include "platform/testing/recordingMessageSink.h"
#include "quor/sim/widgets/COscilloscopeDlg.h"
#include "quor/sim/widgets/CToggleBitmapButton.h"

using quor::COscilloscopeDlg;
using quor::CToggleBitmapButton;

// The test thread's next allocation fails, as one would with memory exhausted.
namespace {
// Per thread, so that an allocation on another thread neither fails nor uses up the flag.
thread_local bool failNextAllocation = false;
}

// Replaces the allocator for the whole test program. The flag is cleared before the throw so that
// only one allocation fails and the code handling the error can allocate again, for its message
// box among other things. Size 0 asks for one byte because malloc(0) may return null, which would
// look like exhausted memory.
void* operator new(std::size_t size) {
  if (failNextAllocation) {
    failNextAllocation = false;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so it must go back through free. Both
// forms are replaced because the compiler may call either.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

class OscilloscopeTest : public QObject {
  Q_OBJECT

  template <typename W>
  static W* control(COscilloscopeDlg& dlg, int id) {
    // The id must belong to a child of type W: nothing is checked here, and callers use the result
    // at once.
    return dlg.findChild<W*>(QString::number(id));
  }

  // 1 V on CH1 over the whole display, shown.
  static void record(COscilloscopeDlg& dlg) {
    // 4000 samples of 0.5 us make a record of 2 ms, forty times the 50 us that the display spans
    // at first. Several tests build their expected numbers on this.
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
    // Ten divisions of 40 pixels and one closing line across, eight and one down: 10 * 40 + 1 =
    // 401 and 8 * 40 + 1 = 321.
    QCOMPARE(dlg.model().displayWidth(), 401);
    QCOMPARE(dlg.model().displayHeight(), 321);
    // No channel has been enabled by the model yet, so the channel's button cannot be used.
    QVERIFY(!control<CToggleBitmapButton>(dlg, 1008)->isEnabled());
    QCOMPARE(control<QSpinBox>(dlg, 1026)->value(), 9);
    QCOMPARE(control<QSpinBox>(dlg, 1029)->minimum(), -14);
  }

  void chipModelEnablesAndDisablesChannels() {
    COscilloscopeDlg dlg;
    dlg.enableScopeChannel(2);
    auto* button = control<CToggleBitmapButton>(dlg, 1012);
    // Both hold only if the dialog enables the button before turning it on, since
    // CToggleBitmapButton turns itself off whenever it is enabled or disabled.
    QVERIFY(button->isEnabled() && button->isOn());
    QVERIFY(control<QSpinBox>(dlg, 1004)->isEnabled());
    QCOMPARE(control<QLabel>(dlg, 1018)->text(), QStringLiteral("1.0 V "));
    dlg.addScopeSample(2, 0.5);
    dlg.disableScopeChannel(2);
    QVERIFY(!button->isEnabled() && !button->isOn());
    QVERIFY(!control<QSpinBox>(dlg, 1004)->isEnabled());
    QCOMPARE(control<QLabel>(dlg, 1018)->text(), QString());
    // Disabling a channel also discards what it has recorded.
    QVERIFY(dlg.model().trace(2).samples.empty());
  }

  void closeAndEscGoToTheOwner() {
    // With true the window does not hide itself but emits closeRequested and leaves the rest to
    // its owner.
    COscilloscopeDlg dlg(true);
    QSignalSpy spy(&dlg, &COscilloscopeDlg::closeRequested);
    dlg.show();
    control<QPushButton>(dlg, 1)->click();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QCOMPARE(spy.count(), 2);
    // The argument tells the two apart: 1 for the Close button, 2 for Esc.
    QCOMPARE(spy[0][0].toInt(), 1);
    QCOMPARE(spy[1][0].toInt(), 2);
    QVERIFY(dlg.isVisible());  // the owner hides it

    // Made without the flag, the window hides by itself on Esc.
    COscilloscopeDlg alone;
    alone.show();
    QTest::keyClick(&alone, Qt::Key_Escape);
    QVERIFY(!alone.isVisible());
  }

  void draggingATraceMovesItsPosition() {
    COscilloscopeDlg dlg;
    record(dlg);
    QWidget* area = dlg.displayArea();
    // Shown at its initial size, the window is no wider than the display needs.
    QCOMPARE(area->size(), QSize(401, 321));
    QCOMPARE(dlg.display().channelAt(210, 119), 1);
    // Starts away from the trace, so the change to the hand proves that the cursor follows the
    // pointer.
    QTest::mouseMove(area, QPoint(300, 300));
    QCOMPARE(area->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(area, QPoint(210, 119));
    QCOMPARE(area->cursor().shape(), Qt::PointingHandCursor);

    // The drag takes hold of a trace only if the press is on it, hence the point that channelAt
    // found above.
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(210, 119));
    // Fourteen units cover the 160 pixels from the middle to the edge, 160 / 14 = 11.43 each, and
    // 23 / 11.43 is just over 2.
    QTest::mouseMove(area, QPoint(210, 96));  // 23 px: two units of 11.43
    QCOMPARE(dlg.model().channel(1).position, 2);
    QCOMPARE(control<QLabel>(dlg, 1021)->text(), QStringLiteral("2"));
    // From 119 to -80 is 199 pixels, about 17 units, held to the limit of 14. The pointer may
    // leave the display during a drag.
    QTest::mouseMove(area, QPoint(210, -80));
    QCOMPARE(dlg.model().channel(1).position, 14);
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(210, -80));
  }

  void resizingKeepsTenByEight() {
    COscilloscopeDlg dlg;
    record(dlg);
    // Grows the window by just what the display lacks, so that the display itself becomes 801 by
    // 641 whatever the controls around it take up.
    dlg.resize(dlg.size() + QSize(801, 641) - dlg.displayArea()->size());
    QCoreApplication::processEvents();
    QCOMPARE(dlg.displayArea()->size(), QSize(801, 641));
    // 800 / 10 and 640 / 8 both give 80, so the divisions stay square; the trace then has one
    // point for each of the 801 pixel columns.
    QCOMPARE(dlg.model().horizontalDivision(), 80);
    QCOMPARE(dlg.model().verticalDivision(), 80);
    QCOMPARE(dlg.model().tracePoints(1).size(), size_t(801));
  }

  void labelsInTheChannelColours() {
    COscilloscopeDlg dlg;
    QCOMPARE(control<QLabel>(dlg, 1017)->font().weight(), QFont::Black);
    // The same green that the CH2 button uses for its caption.
    QVERIFY(control<QLabel>(dlg, 1018)->styleSheet().contains("rgb(51, 255, 51)"));
    QVERIFY(control<QLabel>(dlg, 1037)->styleSheet().contains("rgb(255, 0, 0)"));
  }

  void sharedControlsCaptionsAndTexts() {
    COscilloscopeDlg dlg;
    QCOMPARE(control<QCheckBox>(dlg, 1015)->text(), QStringLiteral("Grid"));
    QVERIFY(control<QCheckBox>(dlg, 1015)->isChecked());
    QCOMPARE(control<QCheckBox>(dlg, 1047)->text(), QStringLiteral("Cursor"));
    QVERIFY(!control<QCheckBox>(dlg, 1047)->isChecked());
    QCOMPARE(control<QPushButton>(dlg, 1)->text(), QStringLiteral("Close"));
    QCOMPARE(control<QLabel>(dlg, 1010)->text(), QStringLiteral("  5 us"));
    QCOMPARE(control<QLabel>(dlg, 1040)->text(), QStringLiteral("   0.000 us"));
    // The right edge of the display: ten divisions of 5 us from a start at 0.
    QCOMPARE(control<QLabel>(dlg, 1041)->text(), QStringLiteral("  50.000 us"));
    QCOMPARE(control<QLabel>(dlg, 1037)->text(), QString());

    // With the Cursor on, a click on the display fills the read-outs: at the left edge, the
    // start of the scrolled record.
    record(dlg);
    // A page is ten divisions, a full screen of 50 us, so the left edge now stands at 50 us. The
    // record must be longer than one screen for this to move at all.
    control<QScrollBar>(dlg, 1042)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    control<QCheckBox>(dlg, 1047)->setChecked(true);
    QTest::mouseClick(dlg.displayArea(), Qt::LeftButton, {}, QPoint(0, 300));
    QCOMPARE(control<QLabel>(dlg, 1037)->text(), QStringLiteral("  50.000 us"));
    QCOMPARE(control<QLabel>(dlg, 1046)->text(), QStringLiteral("   1.00  V"));
    QCOMPARE(control<QLabel>(dlg, 1043)->text(), QString());  // CH2 is off
    control<QCheckBox>(dlg, 1047)->setChecked(false);
    // Turning the cursor off empties the read-outs again.
    QCOMPARE(control<QLabel>(dlg, 1037)->text(), QString());
    QCOMPARE(control<QLabel>(dlg, 1046)->text(), QString());
  }

  // The texts that change with the record and the cursor keep room for their widest form: a
  // window laid out when they were empty or short must not cut off their units later.
  void changingTextsFitAtTheInitialSize() {
    COscilloscopeDlg dlg;
    dlg.setScopeTimeStep(5e-7);
    dlg.enableScopeChannel(1);
    dlg.enableScopeChannel(2);
    // Two million samples of 0.5 us last 1 s, long enough for the time per division chosen below,
    // which a short record would not allow.
    for (int i = 0; i < 2000000; ++i) {
      dlg.addScopeSample(1, -0.25f);
      dlg.addScopeSample(2, -2.0f);
    }
    dlg.show();
    dlg.refreshScope();
    control<QSpinBox>(dlg, 1027)->setValue(12);  // 20 ms a division, to 200 ms
    control<QCheckBox>(dlg, 1047)->setChecked(true);
    // The last pixel column, where the time read-out is at its largest.
    const int right = dlg.displayArea()->width() - 1;
    QTest::mouseClick(dlg.displayArea(), Qt::LeftButton, {}, QPoint(right, 300));
    QCoreApplication::processEvents();
    QCOMPARE(control<QLabel>(dlg, 1037)->text().trimmed().right(2), QStringLiteral("ms"));
    // A negative value below 1 V is shown in mV, which makes a longer text than volts do.
    QCOMPARE(control<QLabel>(dlg, 1046)->text(), QStringLiteral("-250.00 mV"));
    for (int id : {1040, 1041, 1037, 1046, 1043, 1047}) {
      QWidget* w = control<QWidget>(dlg, id);
      // A label narrower than its size hint would cut off its text.
      QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(QString::number(id)));
    }
  }

  void sliderStepsAndTheScrollSpinFollow() {
    COscilloscopeDlg dlg;
    record(dlg);  // 2 ms at "  5 us": positions 0-399
    auto* slider = control<QScrollBar>(dlg, 1042);
    auto* spin = control<QSpinBox>(dlg, 1038);
    // The 2 ms record holds 400 divisions of 5 us, and the scroll position counts divisions.
    QCOMPARE(slider->maximum(), 399);
    QCOMPARE(spin->maximum(), 399);
    struct Step {
      QAbstractSlider::SliderAction action;
      int value;
    };
    // The steps build on each other from position 0, so their order matters: a single step moves
    // 1, a page 10, and steps past either end stay there.
    const Step steps[] = {
        {QAbstractSlider::SliderSingleStepAdd, 1},   {QAbstractSlider::SliderPageStepAdd, 11},
        {QAbstractSlider::SliderSingleStepSub, 10},  {QAbstractSlider::SliderToMaximum, 399},
        {QAbstractSlider::SliderSingleStepAdd, 399}, {QAbstractSlider::SliderPageStepSub, 389},
        {QAbstractSlider::SliderToMinimum, 0},       {QAbstractSlider::SliderPageStepSub, 0},
    };
    for (const Step& step : steps) {
      slider->triggerAction(step.action);
      QCOMPARE(slider->value(), step.value);
      QCOMPARE(spin->value(), step.value);
      QCOMPARE(dlg.model().scrollPosition(), step.value);
    }
    // The table ended at 0, so this page leads to position 10, and 10 * 5 us is the 50 us at the
    // left edge.
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(control<QLabel>(dlg, 1040)->text(), QStringLiteral("  50.000 us"));
    QCOMPARE(control<QLabel>(dlg, 1041)->text(), QStringLiteral(" 100.000 us"));

    // The spin moves the slider, within the same range.
    spin->setValue(250);
    QCOMPARE(slider->value(), 250);
    // Beyond the range the spin box holds the value to its maximum, and the slider gets the held
    // value.
    spin->setValue(1000);
    QCOMPARE(spin->value(), 399);
    QCOMPARE(slider->value(), 399);
  }

  void timePerDivisionIsHeldToWhatTheRecordNeeds() {
    COscilloscopeDlg dlg;
    record(dlg);
    auto* index = control<QSpinBox>(dlg, 1027);
    // Index 8 is 200 us a division, and ten of those show the whole 2 ms, so no larger index is
    // offered.
    QCOMPARE(index->maximum(), 8);
    index->setValue(12);
    QCOMPARE(index->value(), 8);
    QCOMPARE(dlg.model().timeIndex(), 8);
    QCOMPARE(control<QLabel>(dlg, 1010)->text(), QStringLiteral("200 us"));
    // At 200 us the record takes ten divisions, which gives positions 0 to 9.
    QCOMPARE(control<QScrollBar>(dlg, 1042)->maximum(), 9);
    QCOMPARE(control<QLabel>(dlg, 1041)->text(), QStringLiteral("   2.000 ms"));

    // The next run records 0.1 ms: the range shrinks and takes the index with it.
    dlg.clearScopeTraces();
    for (int i = 0; i < 200; ++i) dlg.addScopeSample(1, 1.0);
    dlg.refreshScope();
    // 200 samples of 0.5 us make 0.1 ms, which fits in the 200 us that index 5 shows at 20 us a
    // division.
    QCOMPARE(index->maximum(), 5);
    QCOMPARE(index->value(), 5);
    QCOMPARE(control<QLabel>(dlg, 1010)->text(), QStringLiteral(" 20 us"));
  }

  void outOfMemoryIsShownOnceARun() {
    // Two answers for the two boxes expected, one in each run.
    platform::testing::ScopedRecordingSink sink{platform::AnswerOk, platform::AnswerOk};
    COscilloscopeDlg dlg;
    dlg.enableScopeChannel(1);
    auto addFailing = [&dlg] {
      // Armed just before the call and cleared after it, so that a call which allocates nothing
      // cannot leave the failure to strike the test itself.
      failNextAllocation = true;
      dlg.addScopeSample(1, 1.0);
      failNextAllocation = false;
    };
    addFailing();
    addFailing();
    // Two failures in one run, but a single message.
    QCOMPARE(sink.shown().size(), std::size_t{1});
    QCOMPARE(sink.shown()[0].caption, std::string("Oscilloscope"));
    QCOMPARE(sink.shown()[0].text, std::string("Out of memory!\n"));
    // The samples that found no memory are dropped, and the trace is not left half changed.
    QVERIFY(dlg.model().trace(1).samples.empty());
    // The run goes on.
    dlg.addScopeSample(1, 0.5);
    QCOMPARE(dlg.model().trace(1).samples.size(), std::size_t{1});

    // A new run may say it again.
    dlg.clearScopeTraces();
    addFailing();
    QCOMPARE(sink.shown().size(), std::size_t{2});
  }
};

OFFSCREEN_QTEST_MAIN(OscilloscopeTest)
#include "oscilloscopeTest.moc"
