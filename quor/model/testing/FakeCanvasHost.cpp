/*
 * Plays the window for a canvas: every overridden call adds an entry to one log, and those that
 * read answer from values the test has set. Reads are marked as queries so that calls() can leave
 * them out. The client rectangle sizes the back buffer on which an image context draws. The host
 * gives its contexts away and keeps plain pointers to them, which are valid only while the new
 * owner keeps the context.
 */
#include "quor/model/testing/FakeCanvasHost.h"

#include <algorithm>
#include <utility>

namespace quor::testing {
namespace {

// The flag holds back the comma before the first value; an empty list gives just the name and
// "()".
std::string numbers(const char* name, std::initializer_list<int> values) {
  std::string out = std::string(name) + "(";
  bool first = true;
  for (int v : values) {
    if (!first) out += ",";
    first = false;
    out += std::to_string(v);
  }
  return out + ")";
}

}  // namespace

FakeCanvasHost::FakeCanvasHost(int width, int height, DcKind kind) : kind_(kind) {
  setClientSize(width, height);
}

void FakeCanvasHost::setClientSize(int width, int height) { setClientRect({0, 0, width, height}); }

void FakeCanvasHost::setClientRect(const DeviceRect& rect) {
  client_ = rect;
  // Only the buffer takes its size from the normalized copy; clientRect() answers the rectangle as
  // it was given.
  DeviceRect r = rect.normalized();
  // Assigned in place: the ImageDC on the buffer keeps the object, never its pixels. A view
  // without a context needs no pixels.
  const bool pixels = kind_ != DcKind::None;
  // At least 1 by 1, because a QImage with a zero side is null and cannot be painted on. After
  // setDcKind the buffer keeps its size until the client area is set again.
  backBuffer_ = QImage(pixels ? std::max(1, r.width()) : 1, pixels ? std::max(1, r.height()) : 1,
                       QImage::Format_RGB32);
  backBuffer_.fill(qRgb(0, 0, 0));
}

std::vector<std::string> FakeCanvasHost::calls(bool withQueries) const {
  std::vector<std::string> out;
  for (const Call& c : calls_) {
    if (withQueries || !c.query) out.push_back(c.text);
  }
  return out;
}

// Const, with calls_ mutable, because the reading overrides are const and must log too.
void FakeCanvasHost::log(std::string text, bool query) const {
  calls_.push_back({std::move(text), query});
}

DeviceRect FakeCanvasHost::clientRect() const {
  log("clientRect", true);
  return client_;
}

void FakeCanvasHost::bringToTop() { log("bringToTop"); }

DevicePoint FakeCanvasHost::scrollPosition() const {
  log("scrollPosition", true);
  return scroll_;
}

void FakeCanvasHost::setScrollSizes(int width, int height) {
  scrollSizes_ = {width, height};
  log(numbers("setScrollSizes", {width, height}));
}

void FakeCanvasHost::invalidate() { log("invalidate"); }

std::unique_ptr<DeviceContext> FakeCanvasHost::createClientDC() {
  log("createClientDC");
  // Comes after the log entry, so a request that gets no context still shows in calls().
  if (kind_ == DcKind::None) return nullptr;
  if (kind_ == DcKind::Image) {
    auto dc = std::make_unique<ImageDC>(backBuffer_);
    image_ = dc.get();
    return dc;
  }
  auto dc = std::make_unique<RecordingDC>();
  recording_ = dc.get();
  return dc;
}

CursorShape FakeCanvasHost::setCursor(CursorShape shape) {
  log(numbers("setCursor", {static_cast<int>(shape)}));
  // Stores the new shape and returns the former one, which lets a caller restore it.
  return std::exchange(cursor_, shape);
}

void FakeCanvasHost::captureMouse() { log("captureMouse"); }

void FakeCanvasHost::releaseMouse() { log("releaseMouse"); }

platform::MessageOwner FakeCanvasHost::messageOwner() const {
  log("messageOwner", true);
  return platform::MessageOwner::of(OwnerToken);
}

DeviceRect FakeCanvasHost::parentClientRect() const {
  log("parentClientRect", true);
  return parentClient_;
}

void FakeCanvasHost::resizeParent(int width, int height) {
  parentSize_ = {width, height};
  log(numbers("resizeParent", {width, height}));
}

void FakeCanvasHost::redrawParent() { log("redrawParent"); }

WindowPlacement FakeCanvasHost::parentPlacement() const {
  log("parentPlacement", true);
  return placement_;
}

void FakeCanvasHost::setParentPlacement(const WindowPlacement& p) {
  placement_ = p;
  log(numbers("setParentPlacement",
              {p.length, p.flags, p.showCommand, p.minimizedX, p.minimizedY, p.maximizedX,
               p.maximizedY, p.normalLeft, p.normalTop, p.normalRight, p.normalBottom}));
}

}  // namespace quor::testing
