// The toggle bitmap button: its looks from the pointer and the clicks, and when it redraws.

#include <QEnterEvent>
#include <QSignalSpy>
#include <QtTest>

#include "platform/testing/offscreenTestMain.h"
#include "quor/sim/widgets/CToggleBitmapButton.h"

using quor::CToggleBitmapButton;

// The tests read visualState(), the picture index chosen, beside drawnState(), the index last
// recorded as drawn; the two differ between a press and its click.
class ToggleButtonTest : public QObject {
  Q_OBJECT

  static void enter(QWidget* w) {
    // The event is made by hand and delivered before sendEvent returns, so the look does not
    // depend on where a real pointer is.
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(w, &event);
  }
  static void leave(QWidget* w) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
  }

 private slots:
  void pointerAndClicksChooseTheLook() {
    CToggleBitmapButton button(QStringLiteral("SQUARE"));
    button.resize(button.sizeHint());
    button.show();
    QCOMPARE(button.visualState(), 3);
    enter(&button);
    QCOMPARE(button.visualState(), 2);
    // The owner's slot, connected after the button's own, sees the new state.
    bool seen = false;
    // Qt calls slots in the order they were connected, and the button connects its own in its
    // constructor, before this one can be added.
    connect(&button, &QAbstractButton::clicked, this, [&] { seen = button.isOn(); });
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    // The press already shows the picture for on under the pointer, while the drawn index stays at
    // 2 until the click.
    QCOMPARE(button.visualState(), 0);
    QCOMPARE(button.drawnState(), 2);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(seen);
    QCOMPARE(button.visualState(), 0);
    QCOMPARE(button.drawnState(), 0);
    leave(&button);
    // On without the pointer.
    QCOMPARE(button.visualState(), 1);
    // A second click turns it off again.
    enter(&button);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(button.visualState(), 2);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!button.isOn());
    QCOMPARE(button.visualState(), 2);
  }

  void setStateRedrawsOnlyOnAChange() {
    CToggleBitmapButton button(QStringLiteral("CH1"));
    button.show();
    // Counted from here because making the button may itself count as a redraw.
    const int before = button.redraws();
    button.setState(false);
    QCOMPARE(button.redraws(), before);
    button.setState(true);
    // From 3 to 1 is one change of picture and so one redraw; setting the same state again adds
    // none.
    QCOMPARE(button.redraws(), before + 1);
    QCOMPARE(button.visualState(), 1);
    button.setState(true);
    QCOMPARE(button.redraws(), before + 1);
  }

  void disablingTurnsItOff() {
    CToggleBitmapButton button(QStringLiteral("SINEWAVE"));
    button.setState(true);
    button.setEnabled(false);
    QVERIFY(!button.isOn());
    QCOMPARE(button.visualState(), 3);
    // A disabled button can be turned on, but enabling it afterwards clears the state.
    button.setState(true);
    button.setEnabled(true);
    QVERIFY(!button.isOn());
  }

  void picturesDifferByCaptionAndLook() {
    // Both pictures have the default size, so what differs is the drawing.
    const QImage square = CToggleBitmapButton::picture(QStringLiteral("SQUARE"), 'U').toImage();
    const QImage sine = CToggleBitmapButton::picture(QStringLiteral("SINEWAVE"), 'U').toImage();
    QVERIFY(square != sine);
    QVERIFY(square != CToggleBitmapButton::picture(QStringLiteral("SQUARE"), 'X').toImage());
    // The channel's name is drawn in its colour.
    const QImage ch2 = CToggleBitmapButton::picture(QStringLiteral("CH2"), 'F').toImage();
    bool green = false;
    // Smoothing blends the edges of the letters with the background, so the search is for at least
    // one pixel of the pure colour.
    for (int y = 0; y < ch2.height() && !green; ++y)
      for (int x = 0; x < ch2.width() && !green; ++x)
        green = ch2.pixelColor(x, y) == QColor(51, 255, 51);
    QVERIFY(green);
  }
};

OFFSCREEN_QTEST_MAIN(ToggleButtonTest)
#include "toggleButtonTest.moc"
