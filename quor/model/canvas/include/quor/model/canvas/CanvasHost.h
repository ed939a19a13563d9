#pragma once
// What the canvas needs of the view it draws in and of the frame around that view. The designer's
// view implements it with Qt; tests use quor::testing::FakeCanvasHost.

#include <cstdint>
#include <memory>

#include "platform/messages.h"
#include "quor/model/dc/DeviceContext.h"
#include "quor/model/dc/deviceGeometry.h"

namespace quor {

// Mouse cursor shapes: the program's own cursors by resource id, and two standard ones.
enum class CursorShape : int {
  Delete = 136,
  Wire = 138,
  PlaceElement = 169,
  Arrow = 32512,
  Wait = 32514,
};

// A window's placement: length, flags, show command, minimised position, maximised position and
// normal rectangle, eleven 32-bit words as the chip models store them.
struct WindowPlacement {
  std::int32_t length = 44;
  std::int32_t flags = 0;
  std::int32_t showCommand = 1;
  std::int32_t minimizedX = -1;
  std::int32_t minimizedY = -1;
  std::int32_t maximizedX = -1;
  std::int32_t maximizedY = -1;
  std::int32_t normalLeft = 0;
  std::int32_t normalTop = 0;
  std::int32_t normalRight = 0;
  std::int32_t normalBottom = 0;
  bool operator==(const WindowPlacement&) const = default;
};

// Show commands and placement flags the canvas acts on.
inline constexpr std::int32_t ShowMaximized = 3;
inline constexpr std::int32_t RestoreToMaximized = 2;

class CanvasHost {
 public:
  virtual ~CanvasHost() = default;

  // The view.
  virtual DeviceRect clientRect() const = 0;
  // Raises the view above its siblings without activating its window.
  virtual void bringToTop() = 0;
  virtual DevicePoint scrollPosition() const = 0;
  virtual void setScrollSizes(int width, int height) = 0;
  virtual void invalidate() = 0;
  // A context on the view's back buffer, which is as large as the visible client area.
  virtual std::unique_ptr<DeviceContext> createClientDC() = 0;
  // Sets the view's cursor and shows it at once; returns the shape it replaced.
  virtual CursorShape setCursor(CursorShape shape) = 0;
  // Qt already sends a view all mouse events while a button is held, so a view may do nothing.
  virtual void captureMouse() = 0;
  virtual void releaseMouse() = 0;
  // The owner of message boxes about the drawing.
  virtual platform::MessageOwner messageOwner() const = 0;

  // The frame around the view.
  virtual DeviceRect parentClientRect() const = 0;
  // Moves the frame to (0, 0) with the given outer size and repaints it.
  virtual void resizeParent(int width, int height) = 0;
  // Repaints the frame and everything in it at once.
  virtual void redrawParent() = 0;
  virtual WindowPlacement parentPlacement() const = 0;
  virtual void setParentPlacement(const WindowPlacement& placement) = 0;
};

}  // namespace quor
