#pragma once
// Message boxes as QMessageBox: plain text ("\r\n" is one line break), only the buttons asked for,
// raised and activated when the box asks to come to the foreground.

#include "platform/messages.h"

class QWidget;

namespace platform::qt {

class QtMessageSink : public MessageSink {
 public:
  int show(const MessageBox& box) override;
  // Raised from the event loop, after whatever paint asked for it: a modal loop inside a paint
  // event would re-enter the painting.
  void post(const MessageBox& box) override;
};

// The widget a box's owner stands for (null for none, or for a token of a widget that is gone).
QWidget* ownerWidget(const MessageOwner& owner);

}  // namespace platform::qt
