#pragma once
// Services of the main window that drawing and editing code reach without a window of their own:
// the message pane of the status bar and the visibility of the mouse pointer. The main window
// installs its port for the life of the program; with none installed the calls do nothing.

#include <string>

namespace quor {

class FramePort {
 public:
  virtual ~FramePort() = default;
  // Shows the text in pane 0 of the status bar and repaints the pane at once.
  virtual void setStatusText(const std::string& text) = 0;
  virtual void showCursor() = 0;
  virtual void hideCursor() = 0;
};

void setStatusText(const std::string& text);
void showCursor();
void hideCursor();

// Installs a port for its lifetime and restores the previous one afterwards.
class ScopedFramePort {
 public:
  explicit ScopedFramePort(FramePort& port);
  ~ScopedFramePort();
  ScopedFramePort(const ScopedFramePort&) = delete;
  ScopedFramePort& operator=(const ScopedFramePort&) = delete;

 private:
  FramePort* previous_;
};

}  // namespace quor
