#pragma once
// The canvas's host in the designer: the view's viewport, scroll bars and back buffer, its cursor,
// and the main window around it.

#include "quor/model/canvas/CanvasHost.h"

namespace quor {

class CQuorView;

class QtCanvasHost : public CanvasHost {
 public:
  explicit QtCanvasHost(CQuorView& view) : view_(view) {}

  DeviceRect clientRect() const override;
  void bringToTop() override {}
  // 0, 0 while printing: the printout never scrolls.
  DevicePoint scrollPosition() const override;
  void setScrollSizes(int width, int height) override;
  void invalidate() override;
  std::unique_ptr<DeviceContext> createClientDC() override;
  CursorShape setCursor(CursorShape shape) override;
  void captureMouse() override {}
  void releaseMouse() override {}
  platform::MessageOwner messageOwner() const override;
  DeviceRect parentClientRect() const override;
  void resizeParent(int width, int height) override;
  void redrawParent() override;
  WindowPlacement parentPlacement() const override;
  void setParentPlacement(const WindowPlacement& placement) override;

 private:
  CQuorView& view_;
  CursorShape cursor_ = CursorShape::Arrow;
};

}  // namespace quor
