/*
 * Turns platform message boxes into modal QMessageBoxes and Qt's result back into a MessageAnswer.
 * The main window and owner tokens kept here decide which widget a box belongs to. A posted box
 * takes the same path as a shown one, but from a later turn of the event loop.
 */
#include "platform/qt/qtMessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/qt/startup.h"

namespace platform::qt {
namespace {

// QPointer turns null when the widget is destroyed, so boxes shown after the main window is gone
// simply have no parent.
QPointer<QWidget>& mainWindow() {
  static QPointer<QWidget> window;
  return window;
}

QMessageBox::Icon toQt(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::Ok:
      break;
  }
  return QMessageBox::Ok;
}

}  // namespace

void setMainWindow(QWidget* window) { mainWindow() = window; }

std::uintptr_t ownerToken(const QWidget* widget) {
  return reinterpret_cast<std::uintptr_t>(widget);
}

QWidget* ownerWidget(const MessageOwner& owner) {
  switch (owner.kind) {
    case MessageOwner::Kind::MainWindow:
      return mainWindow().data();
    case MessageOwner::Kind::Window:
      // A token is only trusted while its widget still exists.
      for (QWidget* w : QApplication::allWidgets()) {
        // The token is compared as a number with the live widgets and never cast back to a
        // pointer, so a stale one is not dereferenced.
        if (ownerToken(w) == owner.window) return w;
      }
      return nullptr;
    case MessageOwner::Kind::None:
      break;
  }
  return nullptr;
}

// The box is captured by value because the caller's may be gone when the queued call runs. The
// sink itself is captured by pointer and must outlive that call.
void QtMessageSink::post(const MessageBox& box) {
  QMetaObject::invokeMethod(
      qApp, [this, box] { show(box); }, Qt::QueuedConnection);
}

int QtMessageSink::show(const MessageBox& box) {
  QString text = QString::fromStdString(box.text);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox dialog(toQt(box.icon), QString::fromStdString(box.caption), text, toQt(box.buttons),
                     ownerWidget(box.owner));
  // Without this Qt guesses the format, and text that looks like HTML would be rendered as markup.
  dialog.setTextFormat(Qt::PlainText);
  if (box.foreground) {
    // The window has to be visible before it can be raised and activated; exec() then carries on
    // with the same dialog.
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
  }
  switch (dialog.exec()) {
    case QMessageBox::Cancel:
      return AnswerCancel;
    case QMessageBox::Yes:
      return AnswerYes;
    case QMessageBox::No:
      return AnswerNo;
    case QMessageBox::Ok:
      return AnswerOk;
    default:
      // Closed by the window manager: the box's escape answer.
      if (box.buttons == MessageButtons::OkCancel || box.buttons == MessageButtons::YesNoCancel) {
        return AnswerCancel;
      }
      return box.buttons == MessageButtons::YesNo ? AnswerNo : AnswerOk;
  }
}

}  // namespace platform::qt
