// The Qt message sink, with a timer that finds the modal box, looks at it and presses a button.

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <cstdlib>

#include "platform/messages.h"
#include "platform/qt/qtMessageSink.h"
#include "platform/qt/startup.h"
#include "platform/testing/offscreenTestMain.h"

namespace {

using platform::MessageBox;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::MessageOwner;

// What the box looked like while it was up.
struct Seen {
  // Stays false if no box came up in time, so the tests check it before the other fields.
  bool shown = false;
  QString text;
  QString caption;
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::StandardButtons buttons;
  // Counts the buttons really present, so an extra button outside the standard set would show.
  int buttonCount = 0;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Noted while the box was up and only compared afterwards.
  QWidget* parent = nullptr;
  // Filled only for boxes with the foreground flag; otherwise it stays false.
  bool active = false;
  bool modal = false;
};

// Shows the box through the sink while a timer waits for it to come up, records it and presses
// `press`. Gives up (closing whatever box is up) after a few seconds, so a test never hangs.
int showAndPress(const MessageBox& box, QMessageBox::StandardButton press, Seen& seen) {
  QTimer timer;
  timer.setInterval(10);
  int ticks = 0;
  // sink.show below blocks in the box's own event loop, and this runs from there. It writes
  // through references to seen and the locals, which live until show has returned.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) {
      if (++ticks > 500) timer.stop();
      return;
    }
    // Stopped first: waiting for activation and clicking can run events, and another tick would
    // handle the same box again.
    timer.stop();
    seen.shown = true;
    seen.text = dialog->text();
    seen.caption = dialog->windowTitle();
    seen.format = dialog->textFormat();
    seen.buttons = dialog->standardButtons();
    seen.buttonCount = static_cast<int>(dialog->buttons().size());
    seen.icon = dialog->icon();
    seen.parent = dialog->parentWidget();
    seen.modal = dialog->isModal();
    if (box.foreground) seen.active = QTest::qWaitForWindowActive(dialog);
    // button returns null when the box lacks that button; rejecting the box then lets show return
    // instead of blocking for good.
    if (QAbstractButton* button = dialog->button(press)) {
      QTest::mouseClick(button, Qt::LeftButton);
    } else {
      dialog->reject();
    }
  });
  // Started before show, which does not return until the box is closed.
  timer.start();
  platform::qt::QtMessageSink sink;
  return sink.show(box);
}

class QtMessageSinkTest : public QObject {
  Q_OBJECT

 private slots:
  void showsPlainTextWithOneLineBreakForCrlf() {
    Seen seen;
    int answer = showAndPress(
        {MessageOwner::none(), "Quor", "a<b\r\nc", MessageIcon::Warning, MessageButtons::Ok, false},
        QMessageBox::Ok, seen);
    QVERIFY(seen.shown);
    // The CR LF pair becomes one LF, so six characters shrink to five; plain text keeps the
    // less-than sign from being read as markup.
    QCOMPARE(seen.text, QStringLiteral("a<b\nc"));
    QCOMPARE(seen.format, Qt::PlainText);
    QCOMPARE(seen.caption, QStringLiteral("Quor"));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.buttonCount, 1);
    QVERIFY(seen.modal);
    QCOMPARE(answer, int(platform::AnswerOk));
  }

  void yesNoCancelHasExactlyThoseButtonsAndNoAnswersSeven() {
    Seen seen;
    int answer = showAndPress({MessageOwner::none(), "Ravelin", "Continue?", MessageIcon::Question,
                               MessageButtons::YesNoCancel, false},
                              QMessageBox::No, seen);
    QVERIFY(seen.shown);
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(seen.buttonCount, 3);
    QCOMPARE(seen.icon, QMessageBox::Question);
    // Written as a number, so a changed AnswerNo constant fails here.
    QCOMPARE(answer, 7);
  }

  void aPostedBoxComesUpOnlyOnceTheEventLoopRuns() {
    platform::qt::QtMessageSink sink;
    sink.post({MessageOwner::none(), "Error", "Cannot open SROMFONT file.", MessageIcon::None,
               MessageButtons::Ok, true});
    // No event loop has run since post, so the box must not be up yet.
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    QString seenText;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        seenText = dialog->text();
        dialog->accept();
        timer.stop();
      }
    });
    timer.start();
    // This macro runs the event loop until the text matches or its time is up. The posted box
    // opens in there, and the timer reads and accepts it from the box's nested loop.
    QTRY_COMPARE(seenText, QStringLiteral("Cannot open SROMFONT file."));
  }

  // Qt Test calls the slot of the same name without _data once for each row. Enums travel as int
  // and are cast back there, so they need no metatype declaration.
  void everyButtonSetAndAnswer_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("standard");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("answer");
    const int ok = QMessageBox::Ok, cancel = QMessageBox::Cancel, yes = QMessageBox::Yes,
              no = QMessageBox::No;
    // The last two numbers are the button count and the expected answer: Ok is 1, Cancel 2, Yes 6
    // and No 7.
    QTest::newRow("Ok") << int(MessageButtons::Ok) << ok << ok << 1 << 1;
    QTest::newRow("OkCancel/Ok") << int(MessageButtons::OkCancel) << ok << (ok | cancel) << 2 << 1;
    QTest::newRow("OkCancel/Cancel")
        << int(MessageButtons::OkCancel) << cancel << (ok | cancel) << 2 << 2;
    QTest::newRow("YesNo/Yes") << int(MessageButtons::YesNo) << yes << (yes | no) << 2 << 6;
    QTest::newRow("YesNo/No") << int(MessageButtons::YesNo) << no << (yes | no) << 2 << 7;
    // No in this set is pressed in the separate YesNoCancel test above.
    QTest::newRow("YesNoCancel/Yes")
        << int(MessageButtons::YesNoCancel) << yes << (yes | no | cancel) << 3 << 6;
    QTest::newRow("YesNoCancel/Cancel")
        << int(MessageButtons::YesNoCancel) << cancel << (yes | no | cancel) << 3 << 2;
  }

  void everyButtonSetAndAnswer() {
    QFETCH(int, buttons);
    QFETCH(int, press);
    QFETCH(int, standard);
    QFETCH(int, count);
    QFETCH(int, answer);
    Seen seen;
    int got = showAndPress({MessageOwner::none(), "", "text", MessageIcon::None,
                            static_cast<MessageButtons>(buttons), false},
                           static_cast<QMessageBox::StandardButton>(press), seen);
    QVERIFY(seen.shown);
    QCOMPARE(int(seen.buttons), standard);
    QCOMPARE(seen.buttonCount, count);
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(got, answer);
  }

  void iconsMapToQt() {
    const std::pair<MessageIcon, QMessageBox::Icon> icons[] = {
        {MessageIcon::None, QMessageBox::NoIcon},
        {MessageIcon::Information, QMessageBox::Information},
        {MessageIcon::Warning, QMessageBox::Warning},
        {MessageIcon::Error, QMessageBox::Critical},
        {MessageIcon::Question, QMessageBox::Question}};
    for (auto [icon, qtIcon] : icons) {
      // A fresh record per icon, so a box that fails to show cannot pass on the last one's values.
      Seen seen;
      showAndPress({MessageOwner::none(), "", "icon", icon, MessageButtons::Ok, false},
                   QMessageBox::Ok, seen);
      QVERIFY(seen.shown);
      QCOMPARE(seen.icon, qtIcon);
    }
  }

  void ownersMapToTheirWidgets() {
    QMainWindow main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    // Must be set before the first box, which names its owner only as the main window.
    platform::qt::setMainWindow(&main);

    Seen seen;
    showAndPress(
        {MessageOwner::mainWindow(), "", "main", MessageIcon::None, MessageButtons::Ok, false},
        QMessageBox::Ok, seen);
    QVERIFY(seen.shown);
    QCOMPARE(seen.parent, static_cast<QWidget*>(&main));

    // Cleared so that the values of the previous box cannot satisfy the checks.
    seen = {};
    showAndPress({MessageOwner::of(platform::qt::ownerToken(&other)), "", "other",
                  MessageIcon::None, MessageButtons::Ok, false},
                 QMessageBox::Ok, seen);
    QVERIFY(seen.shown);
    QCOMPARE(seen.parent, &other);

    seen = {};
    showAndPress({MessageOwner::none(), "", "none", MessageIcon::None, MessageButtons::Ok, false},
                 QMessageBox::Ok, seen);
    QVERIFY(seen.shown);
    // No owner means no parent, even with a main window set.
    QCOMPARE(seen.parent, static_cast<QWidget*>(nullptr));
    // The window lives on this function's stack and the setting is made outside it, so it is
    // cleared before leaving.
    platform::qt::setMainWindow(nullptr);
  }

  void aTokenOfAWidgetThatIsGoneOwnsNothing() {
    std::uintptr_t token = 0;
    {
      QWidget gone;
      // The token is a number and outlives the widget; the lookup has to find out that the widget
      // is gone. Resolving it once while alive shows that the later null comes from the deletion.
      token = platform::qt::ownerToken(&gone);
      QCOMPARE(platform::qt::ownerWidget(MessageOwner::of(token)), &gone);
    }
    QCOMPARE(platform::qt::ownerWidget(MessageOwner::of(token)), static_cast<QWidget*>(nullptr));
    {
      auto* main = new QMainWindow;
      platform::qt::setMainWindow(main);
      QCOMPARE(platform::qt::ownerWidget(MessageOwner::mainWindow()), static_cast<QWidget*>(main));
      // Deleted without telling setMainWindow, so the lookup must notice by itself.
      delete main;
    }
    QCOMPARE(platform::qt::ownerWidget(MessageOwner::mainWindow()), static_cast<QWidget*>(nullptr));
    QCOMPARE(platform::qt::ownerWidget(MessageOwner::none()), static_cast<QWidget*>(nullptr));
  }

  // The offscreen platform activates every window it shows, so this only shows that a box asked
  // to come forward does and still answers; whether it takes the focus from another program can
  // only be seen on a desktop.
  void foregroundBoxIsTheActiveWindow() {
    QMainWindow main;
    main.show();
    // The main window is active first, so the box has to take that over.
    QVERIFY(QTest::qWaitForWindowActive(&main));
    Seen seen;
    int answer = showAndPress({MessageOwner::none(), "Quor", "look here", MessageIcon::Error,
                               MessageButtons::YesNo, true},
                              QMessageBox::Yes, seen);
    QVERIFY(seen.shown);
    QVERIFY(seen.active);
    QCOMPARE(answer, 6);
  }

  void startUpInstallsTheQtSink() {
    platform::qt::startUp();
    // The pointer form of dynamic_cast gives null for an unrelated sink type, which fails the
    // check.
    QVERIFY(dynamic_cast<platform::qt::QtMessageSink*>(&platform::currentMessageSink()));
    Seen seen;
    // Through the process-wide entry point the callers use.
    QTimer timer;
    timer.setInterval(10);
    // showAndPress builds its own sink, so this test needs its own timer to reach the installed
    // one.
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        timer.stop();
        seen.shown = true;
        seen.text = dialog->text();
        QTest::mouseClick(dialog->button(QMessageBox::Cancel), Qt::LeftButton);
      }
    });
    timer.start();
    int answer = platform::showMessage(MessageOwner::none(), "Quor", "via showMessage",
                                       MessageIcon::None, MessageButtons::OkCancel);
    QVERIFY(seen.shown);
    QCOMPARE(seen.text, QStringLiteral("via showMessage"));
    QCOMPARE(answer, 2);
  }
};

}  // namespace

OFFSCREEN_QTEST_MAIN(QtMessageSinkTest)

#include "qtMessageSinkTest.moc"
