#include "ModalScript.h"

#include <QApplication>

namespace quor::testing {

namespace {
constexpr int PollMs = 10;
constexpr int PollsBeforeRejecting = 500;
}  // namespace

ModalScript::ModalScript() {
  timer_.setInterval(PollMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
  timer_.start();
}

void ModalScript::expect(QString title, std::function<void(QDialog&)> act) {
  expected_.push_back({std::move(title), std::move(act)});
}

void ModalScript::poll() {
  auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (!dialog) {
    waited_ = 0;
    return;
  }
  if (!expected_.empty() && dialog->windowTitle() == expected_.front().first) {
    const auto act = std::move(expected_.front().second);
    expected_.pop_front();
    waited_ = 0;
    act(*dialog);
    return;
  }
  if (++waited_ < PollsBeforeRejecting) return;
  waited_ = 0;
  unexpected_ << dialog->objectName() + QStringLiteral(" ") + dialog->windowTitle();
  dialog->done(QDialog::Rejected);
}

}  // namespace quor::testing
