#pragma once
// Message boxes. Every part of the system that tells the user something modal goes through the
// process-wide sink set here, so that the program shows real boxes, command-line tools write to
// stderr and tests record what was shown and answer from a script.

#include <cstdint>
#include <string>

namespace platform {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };

// The answers keep the values callers compare against.
enum MessageAnswer : int { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// Who owns a box: nobody, the main window, or a given window (an opaque token that the Qt side
// maps to its widget).
struct MessageOwner {
  enum class Kind { None, MainWindow, Window };
  Kind kind = Kind::None;
  std::uintptr_t window = 0;

  static MessageOwner none() { return {}; }
  static MessageOwner mainWindow() { return {Kind::MainWindow, 0}; }
  static MessageOwner of(std::uintptr_t token) { return {Kind::Window, token}; }
  bool operator==(const MessageOwner&) const = default;
};

struct MessageBox {
  MessageOwner owner;
  std::string caption;  // may be empty
  std::string text;     // exact, "\r\n" included
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
  bool foreground = false;
  bool operator==(const MessageBox&) const = default;
};

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Shows the box and returns the MessageAnswer of the button pressed.
  virtual int show(const MessageBox& box) = 0;
  // Shows a box whose answer nobody waits for. Code that may run while a window paints uses this,
  // so a sink with modal boxes can raise it once the paint is over; by default it is shown now.
  virtual void post(const MessageBox& box) { show(box); }
};

// Shows a box through the installed sink. With none installed, the caption and text go to stderr
// and the first button (OK or Yes) is the answer.
int showMessage(const MessageBox& box);

// Convenience for the common box: owner, caption, text, icon and buttons.
int showMessage(MessageOwner owner, const std::string& caption, const std::string& text,
                MessageIcon icon = MessageIcon::None, MessageButtons buttons = MessageButtons::Ok,
                bool foreground = false);

// Shows a box whose answer is not needed, possibly after the current paint (see MessageSink::post).
void postMessage(const MessageBox& box);

// The sink in force; the stderr one when none is installed.
MessageSink& currentMessageSink();

// Installs a sink for its lifetime and restores the previous one afterwards.
class ScopedMessageSink {
 public:
  explicit ScopedMessageSink(MessageSink& sink);
  ~ScopedMessageSink();
  ScopedMessageSink(const ScopedMessageSink&) = delete;
  ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

 private:
  MessageSink* previous_;
};

}  // namespace platform
