// The Qt file dialogs, with a timer that finds the modal dialog, looks at it and answers it.

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "platform/qt/qtFileDialogs.h"
#include "platform/testing/offscreenTestMain.h"

namespace {

using platform::FileDialogRequest;

// Runs `open` while a timer waits for the dialog, hands it to `answer` and gives up after a few
// seconds (rejecting whatever dialog is up), so a test never hangs.
std::optional<std::string> withDialog(const std::function<std::optional<std::string>()>& open,
                                      const std::function<void(QFileDialog&)>& answer) {
  QTimer timer;
  timer.setInterval(10);
  int ticks = 0;
  // open blocks in the dialog's own event loop, and the timer fires from that loop. The locals
  // captured by reference stay alive for as long as it can fire, because open returns before they
  // go.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) {
      // 500 misses at 10 ms each come to about five seconds.
      if (++ticks > 500) {
        timer.stop();
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
      }
      return;
    }
    // Stopped before answering, so a further tick cannot answer the dialog a second time.
    timer.stop();
    answer(*dialog);
  });
  // Started first, because open returns only once the dialog is closed.
  timer.start();
  return open();
}

class QtFileDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void saveDialogIsQtsOwnAndAddsTheSuffix() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    platform::qt::QtFileDialogs dialogs;
    FileDialogRequest request{"Parameter File (*.kw2);;All Files (*)", "kw2", "Untitled", true};
    QStringList filters;
    bool nonNative = false;
    bool confirms = false;
    auto path = withDialog([&] { return dialogs.getSaveName(request); },
                           [&](QFileDialog& d) {
                             // Only recorded here and checked after the dialog is gone: a failing
                             // QVERIFY would return from this lambda alone, not from the test.
                             filters = d.nameFilters();
                             nonNative = d.testOption(QFileDialog::DontUseNativeDialog);
                             confirms = !d.testOption(QFileDialog::DontConfirmOverwrite);
                             d.setDirectory(dir.path());
                             d.selectFile(dir.filePath(QStringLiteral("filter")));
                             // accept is protected in QFileDialog but public in QDialog; the
                             // virtual call still runs the file dialog's version.
                             static_cast<QDialog&>(d).accept();
                           });
    QVERIFY(path.has_value());
    // The name was chosen as "filter", without a suffix, so the kw2 comes from the request.
    QCOMPARE(QString::fromStdString(*path), dir.filePath(QStringLiteral("filter.kw2")));
    // The double semicolon separates the two filters.
    QCOMPARE(filters, QStringList({"Parameter File (*.kw2)", "All Files (*)"}));
    QVERIFY(nonNative);
    QVERIFY(confirms);
  }

  void cancelGivesNothing() {
    platform::qt::QtFileDialogs dialogs;
    FileDialogRequest request{"All Files (*)", "csv", "Untitled", false};
    auto path = withDialog([&] { return dialogs.getOpenName(request); },
                           [](QFileDialog& d) { d.reject(); });
    // Rejecting gives no value at all, rather than an empty string.
    QVERIFY(!path.has_value());
  }
};

}  // namespace

OFFSCREEN_QTEST_MAIN(QtFileDialogsTest)
#include "qtFileDialogsTest.moc"
