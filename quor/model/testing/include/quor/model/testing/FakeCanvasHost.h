#pragma once
// A canvas host for tests and off-screen drawing: a view of a given client size with a back
// buffer, a frame, a cursor and a scroll position, which keeps every call in order.
// createClientDC gives an ImageDC on the back buffer, a RecordingDC, or no context at all: the
// canvas then draws nothing, and everything is placed as before but drawn text, which has no
// extent (for reading designs where nobody looks at them, at a fraction of the cost).

#include <QImage>
#include <string>
#include <vector>

#include "quor/model/canvas/CanvasHost.h"
#include "quor/model/dc/ImageDC.h"
#include "quor/model/dc/RecordingDC.h"

namespace quor::testing {

class FakeCanvasHost : public CanvasHost {
 public:
  enum class DcKind { Image, Recording, None };

  // The owner token of the boxes the host's canvas shows.
  static constexpr std::uintptr_t OwnerToken = 0x5EED;

  explicit FakeCanvasHost(int width = 800, int height = 600, DcKind kind = DcKind::Recording);

  // The client area; the back buffer follows its size (black).
  void setClientSize(int width, int height);
  void setClientRect(const DeviceRect& rect);
  void setScrollPosition(int x, int y) { scroll_ = {x, y}; }
  void setParentClientRect(const DeviceRect& rect) { parentClient_ = rect; }
  void setDcKind(DcKind kind) { kind_ = kind; }

  QImage& backBuffer() { return backBuffer_; }
  // The context made by the last createClientDC of that kind (owned by the canvas).
  RecordingDC* recordingDC() const { return recording_; }
  ImageDC* imageDC() const { return image_; }

  // Every call, in order: "bringToTop", "setScrollSizes(1000,750)", "setCursor(138)", ... With
  // queries, the reads of client rect, scroll position, frame and placement are included.
  std::vector<std::string> calls(bool withQueries = false) const;
  void clearCalls() { calls_.clear(); }

  DeviceSize scrollSizes() const { return scrollSizes_; }
  CursorShape cursor() const { return cursor_; }
  WindowPlacement placement() const { return placement_; }
  DeviceSize parentSize() const { return parentSize_; }

  DeviceRect clientRect() const override;
  void bringToTop() override;
  DevicePoint scrollPosition() const override;
  void setScrollSizes(int width, int height) override;
  void invalidate() override;
  std::unique_ptr<DeviceContext> createClientDC() override;
  CursorShape setCursor(CursorShape shape) override;
  void captureMouse() override;
  void releaseMouse() override;
  platform::MessageOwner messageOwner() const override;
  DeviceRect parentClientRect() const override;
  void resizeParent(int width, int height) override;
  void redrawParent() override;
  WindowPlacement parentPlacement() const override;
  void setParentPlacement(const WindowPlacement& placement) override;

 private:
  struct Call {
    std::string text;
    bool query;
  };
  void log(std::string text, bool query = false) const;

  DeviceRect client_;
  DevicePoint scroll_;
  DeviceRect parentClient_{0, 0, 1024, 768};
  DeviceSize parentSize_;
  DeviceSize scrollSizes_;
  CursorShape cursor_ = CursorShape::Arrow;
  WindowPlacement placement_;
  DcKind kind_;
  QImage backBuffer_;
  RecordingDC* recording_ = nullptr;
  ImageDC* image_ = nullptr;
  mutable std::vector<Call> calls_;
};

}  // namespace quor::testing
