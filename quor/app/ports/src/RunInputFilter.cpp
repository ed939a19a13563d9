#include "quor/app/ports/RunInputFilter.h"

#include <QApplication>
#include <QKeyEvent>

namespace quor {

RunInputFilter::RunInputFilter(std::function<void()> onEscape) : onEscape_(std::move(onEscape)) {
  QCoreApplication::instance()->installEventFilter(this);
}

RunInputFilter::~RunInputFilter() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool RunInputFilter::eventFilter(QObject*, QEvent* event) {
  if (QApplication::activeModalWidget() != nullptr) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      // Swallowed where it first arrives (the window), so the view hears it once.
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && onEscape_) onEscape_();
      break;
    case QEvent::ShortcutOverride:
      // Accepted: the key goes the key-press way above and never triggers a command.
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
      break;
    case QEvent::Close:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      // Ignored, so a drag is refused and a window whose close box was clicked stays, with the
      // design in it. A top-level window the program closes comes the same way and stays too;
      // the run's own boxes end while they are modal, and are not filtered then.
      event->ignore();
      return true;
    default:
      return false;
  }
  // Accepted, so that nothing passes the event on to a parent.
  event->accept();
  return true;
}

}  // namespace quor
