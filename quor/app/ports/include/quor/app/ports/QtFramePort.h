#pragma once
// The main window's services to drawing and editing code: pane 0 of the status bar and the mouse
// pointer's display counter.

#include <QLabel>
#include <QPointer>

#include "quor/model/canvas/FramePort.h"

namespace quor {

class QtFramePort : public FramePort {
 public:
  explicit QtFramePort(QLabel& pane) : pane_(&pane) {}
  ~QtFramePort() override;

  // Shows the text at once, without waiting for the event loop.
  void setStatusText(const std::string& text) override;
  // The pointer shows while the counter is 0 or more.
  void showCursor() override;
  void hideCursor() override;
  int displayCounter() const { return counter_; }

 private:
  QPointer<QLabel> pane_;
  int counter_ = 0;
};

}  // namespace quor
