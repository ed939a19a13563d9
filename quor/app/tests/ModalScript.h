#pragma once
// Works the modal dialogs that open while it lives, from the event loops they run: each one
// expected is found by its window title and handed to its action. One that nobody expects is ended
// after a while and noted, so that a wrong or a missing step fails the test instead of hanging it.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <utility>

namespace quor::testing {

class ModalScript {
 public:
  ModalScript();

  void expect(QString title, std::function<void(QDialog&)> act);
  // The dialogs expected that have not come yet.
  std::size_t pending() const { return expected_.size(); }
  // "objectName title" of each dialog that came unexpected and was rejected.
  const QStringList& unexpected() const { return unexpected_; }

 private:
  void poll();

  std::deque<std::pair<QString, std::function<void(QDialog&)>>> expected_;
  QStringList unexpected_;
  QTimer timer_;
  int waited_ = 0;
};

}  // namespace quor::testing
