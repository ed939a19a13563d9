/*
 * Shows a help topic in one shared, modeless window, or passes the topic number to a recorder when
 * one is set. Each request reuses the open window and only changes its page.
 */
#include "quor/app/dialogs/HelpPort.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace quor {

namespace {

// The function-local static is created at first use, so callers need not care about start-up
// order. An empty function means that no recorder is set.
std::function<void(int)>& recorder() {
  static std::function<void(int)> r;
  return r;
}

// One help window, kept open beside the design until closed.
QPointer<QDialog>& helpWindow() {
  static QPointer<QDialog> window;
  return window;
}

}  // namespace

void HelpPort::setRecorder(std::function<void(int topic)> r) { recorder() = std::move(r); }

void HelpPort::showTopic(int topic, QWidget* parent) {
  if (recorder()) return recorder()(topic);
  const QString page =
      topic == Index ? QStringLiteral("index.html") : QStringLiteral("topic%1.html").arg(topic);
  QPointer<QDialog>& window = helpWindow();
  // Closing deletes the window, which turns the QPointer null, and the next request builds a new
  // one. The parent matters only at creation: the window is deleted with it.
  if (!window) {
    window = new QDialog(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Quor Help"));
    auto* browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("helpText"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(browser, 1);
    layout->addWidget(buttons);
    window->resize(640, 560);
  }
  window->findChild<QTextBrowser*>(QStringLiteral("helpText"))
      ->setSource(QUrl(QStringLiteral("qrc:/quor/help/") + page));
  window->show();
  window->raise();
}

}  // namespace quor
