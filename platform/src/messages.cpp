/*
 * Passes message boxes to the installed sink, or to one that prints them to stderr and answers at
 * once. ScopedMessageSink swaps the sink and restores the earlier one when destroyed, so scopes
 * must end in reverse order.
 */
#include "platform/messages.h"

#include <cstdio>

namespace platform {
namespace {

// Command-line tools have no windows: the box goes to stderr and the first button answers.
class StderrMessageSink : public MessageSink {
 public:
  int show(const MessageBox& box) override {
    // Buffered output goes out first, so that it appears before the message when both streams
    // share a terminal.
    std::fflush(stdout);
    if (!box.caption.empty()) std::fprintf(stderr, "%s: ", box.caption.c_str());
    std::fprintf(stderr, "%s\n", box.text.c_str());
    std::fflush(stderr);
    switch (box.buttons) {
      case MessageButtons::YesNo:
      case MessageButtons::YesNoCancel:
        return AnswerYes;
      case MessageButtons::Ok:
      case MessageButtons::OkCancel:
        break;
    }
    return AnswerOk;
  }
};

StderrMessageSink& stderrSink() {
  static StderrMessageSink sink;
  return sink;
}

// Not owned; null selects the stderr sink.
MessageSink* installedSink = nullptr;

}  // namespace

MessageSink& currentMessageSink() { return installedSink ? *installedSink : stderrSink(); }

int showMessage(const MessageBox& box) { return currentMessageSink().show(box); }

void postMessage(const MessageBox& box) { currentMessageSink().post(box); }

int showMessage(MessageOwner owner, const std::string& caption, const std::string& text,
                MessageIcon icon, MessageButtons buttons, bool foreground) {
  return showMessage(MessageBox{owner, caption, text, icon, buttons, foreground});
}

// Only the address is kept, so the sink must outlive this object.
ScopedMessageSink::ScopedMessageSink(MessageSink& sink) : previous_(installedSink) {
  installedSink = &sink;
}

ScopedMessageSink::~ScopedMessageSink() { installedSink = previous_; }

}  // namespace platform
