/*
 * Maps a world of 100 by 100 units onto the pixels of a host window or a page, and passes window
 * services on to the host. Client size, zoom and scroll position are read into geometry_,
 * computeScale turns them into factors, and the conversions use those factors, so the extents have
 * to be read before a conversion means anything. Drawing goes to drawing_, either the canvas's own
 * context or one set from outside, and the latter counts as printing. FixedClientSize and
 * ClipWithin change the geometry or the clip for their lifetime and put the old state back.
 */
#include "quor/model/canvas/CCanvas.h"

#include <cmath>
#include <cstdlib>

#include "quor/model/canvas/InterpreterClient.h"

namespace quor {
namespace {

// The scroll view reports positions up to its scroll size; the conversions hold them below this.
constexpr int MaxOrigin = 16383;

// The client size the stored world coordinates of a design file refer to.
constexpr int FixedWidth = 768;
// With the width this gives 7.68 pixels a unit across and 5.37 down, so the world point 50, 50
// lands on pixel 384, 269.
constexpr int FixedHeight = 537;

// The size between two edges in either order. The difference is taken in 64 bits and held to the
// largest int, so extreme coordinates do not overflow.
int distance(int a, int b) {
  long long d = static_cast<long long>(b) - a;
  d = d < 0 ? -d : d;
  return d > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(d);
}

}  // namespace

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. The sum is made in double because
// 0.49999997f + 0.5f would already be 1 in float. NaN gives 0, and the limit leaves room for
// worldToDevice to subtract the scroll origin.
int roundToInt(float value) {
  constexpr double Limit = 1073741824.0;  // 2^30
  double d = value;
  if (std::isnan(d)) return 0;
  d = d >= 0.0 ? d + 0.5 : d - 0.5;
  if (d >= Limit) return static_cast<int>(Limit);
  if (d <= -Limit) return -static_cast<int>(Limit);
  return static_cast<int>(d);
}

// The centre of cell i, j in a grid of n by m cells with a margin of one cell on each side. For n
// = m = 8 the pitch is 10, so cell 0, 0 is at x = 15 and, raised by a fifth of the pitch, at y =
// 13. Neither n nor m may be -2.
WorldPoint gridPoint(int n, int m, int i, int j) {
  return {static_cast<float>((100.0 / (n + 2)) * (i + 1.5)),
          static_cast<float>((100.0 / (m + 2)) * ((j + 1.5) - 0.2))};
}

CCanvas::CCanvas(CanvasHost& host) : host_(&host) {}

CCanvas::~CCanvas() { releaseDC(); }

// --- device contexts ---

DeviceContext* CCanvas::getDC() {
  // The own context is made once and kept until releaseDC. A later call returns it again, which
  // also ends printing on a context given to setDC.
  if (!own_) {
    own_ = host_->createClientDC();
    // The scroll offset is applied by the conversions, never by the context.
    geometry_.origin = {0, 0};
  }
  drawing_ = own_.get();
  computeScale();
  return drawing_;
}

// The context stays the caller's and must live until getDC, releaseDC or another setDC replaces
// it. It is stored before the scale is computed, because isPrinting, and with it the choice of
// paper proportions, depends on it.
void CCanvas::setDC(DeviceContext& context) {
  drawing_ = &context;
  computeScale();
}

void CCanvas::releaseDC() {
  own_.reset();
  drawing_ = nullptr;
}

bool CCanvas::isPrinting() const { return drawing_ != nullptr && drawing_ != own_.get(); }

// --- geometry ---

void CCanvas::updateClientRect() {
  // While a FixedClientSize lives, the real window must not overwrite the fixed geometry; the
  // other functions that read the host start with the same test.
  if (fixedDepth_ > 0) return;
  host_->bringToTop();
  geometry_.clientRect = host_->clientRect();
}

void CCanvas::updateExtents() {
  if (fixedDepth_ > 0) return;
  host_->bringToTop();
  DeviceRect rect = host_->clientRect();
  int width = distance(rect.left, rect.right);
  int height = distance(rect.top, rect.bottom);
  // A window without a client area yet (or one shrunk to nothing) would give infinite scales;
  // the last good geometry stays.
  if (width < 1 || height < 1) return;
  Geometry& g = geometry_;
  g.width = width;
  g.height = height;
  const int factor = static_cast<int>(g.zoom);
  g.clientRect = {rect.left * factor, rect.top * factor, rect.right * factor, rect.bottom * factor};
  g.zoomedWidth = distance(g.clientRect.left, g.clientRect.right);
  g.zoomedHeight = distance(g.clientRect.top, g.clientRect.bottom);
  // This ends in computeScale, so the factors match the new size on return.
  readScrollPosition();
}

void CCanvas::updateScrollSizes() {
  if (fixedDepth_ > 0) return;
  DeviceRect rect = host_->clientRect();
  // Tested here as well, because updateExtents keeps the old geometry for an empty window and the
  // scroll sizes would then be set from it.
  if (distance(rect.left, rect.right) < 1 || distance(rect.top, rect.bottom) < 1) return;
  updateExtents();
  host_->setScrollSizes(static_cast<int>(geometry_.width * geometry_.zoom),
                        static_cast<int>(geometry_.height * geometry_.zoom));
}

void CCanvas::computeScale() {
  Geometry& g = geometry_;
  // Without a size the old factors stay. Otherwise a width of 768 at zoom 2 gives 15.36 pixels a
  // unit.
  if (g.width < 1 || g.height < 1) return;
  const float width = g.width * g.zoom;
  g.unitsPerPixelX = static_cast<float>(100.0 / width);
  g.pixelsPerUnitX = static_cast<float>(width * 0.01);
  if (isPrinting()) {
    // Paper keeps the world's proportions whatever the window's shape.
    const double height = g.width * 0.65 * g.zoom;
    g.unitsPerPixelY = static_cast<float>(100.0 / height);
    g.pixelsPerUnitY = static_cast<float>(height * 0.01);
    g.aspect = 0.65f;
  } else {
    const float height = g.height * g.zoom;
    g.unitsPerPixelY = static_cast<float>(100.0 / height);
    g.pixelsPerUnitY = static_cast<float>(height * 0.01);
    if (g.zoomedWidth > 0) {
      g.aspect = static_cast<float>(g.zoomedHeight) / static_cast<float>(g.zoomedWidth);
    }
  }
}

void CCanvas::readScrollPosition() {
  if (fixedDepth_ > 0) return;
  DevicePoint position = host_->scrollPosition();
  geometry_.origin = {position.x > MaxOrigin ? MaxOrigin : position.x,
                      position.y > MaxOrigin ? MaxOrigin : position.y};
  computeScale();
}

void CCanvas::setZoom(float zoom) {
  // NaN would pass both comparisons below and be stored, since it is neither less than 1 nor
  // greater than 10.
  if (std::isnan(zoom)) zoom = 1.0f;
  geometry_.zoom = zoom < 1.0f ? 1.0f : (zoom > 10.0f ? 10.0f : zoom);
}

// The geometry is saved before anything is changed. The depth is a count and not a flag, so that
// these objects can be nested.
CCanvas::FixedClientSize::FixedClientSize(CCanvas& canvas)
    : canvas_(canvas), saved_(canvas.geometry_) {
  Geometry& g = canvas_.geometry_;
  g.clientRect = {0, 0, FixedWidth, FixedHeight};
  g.width = g.zoomedWidth = FixedWidth;
  g.height = g.zoomedHeight = FixedHeight;
  g.zoom = 1.0f;
  g.origin = {0, 0};
  ++canvas_.fixedDepth_;
  canvas_.computeScale();
}

CCanvas::FixedClientSize::~FixedClientSize() {
  --canvas_.fixedDepth_;
  // The saved geometry includes the scale factors, so nothing has to be computed again. Nested
  // objects must end in reverse order for this to bring back the right state.
  canvas_.geometry_ = saved_;
}

// --- conversions ---

DevicePoint CCanvas::worldToDevice(float x, float y) const {
  // Each product is a float before it is rounded: 50 * 5.37f must give 268.5, not 268.49999.
  const float px = x * geometry_.pixelsPerUnitX;
  const float py = y * geometry_.pixelsPerUnitY;
  return {roundToInt(px) - geometry_.origin.x, roundToInt(py) - geometry_.origin.y};
}

// A size has no position, so the scroll origin is not subtracted.
DeviceSize CCanvas::worldSizeToDevice(float dx, float dy) const {
  const float px = dx * geometry_.pixelsPerUnitX;
  const float py = dy * geometry_.pixelsPerUnitY;
  return {roundToInt(px), roundToInt(py)};
}

DeviceRect CCanvas::worldRectToDevice(float x1, float y1, float x2, float y2) const {
  DevicePoint a = worldToDevice(x1, y1);
  DevicePoint b = worldToDevice(x2, y2);
  return {a.x, a.y, b.x, b.y};
}

// The inverse of worldToDevice up to rounding: the origin is added back before scaling. At width
// 768, zoom 2 and origin 100, pixel 668 gives 768 / 15.36 = 50.
WorldPoint CCanvas::deviceToWorld(int x, int y) const {
  return {
      static_cast<float>(static_cast<long long>(x) + geometry_.origin.x) * geometry_.unitsPerPixelX,
      static_cast<float>(static_cast<long long>(y) + geometry_.origin.y) *
          geometry_.unitsPerPixelY};
}

// Shrinks one axis so that equal dx and dy cover equal pixels. On 768 x 537 the aspect is about
// 0.699, so 10 by 10 becomes 6.99 by 10, which is 53.7 pixels both ways.
WorldSize CCanvas::aspectCorrect(float dx, float dy) const {
  const float a = geometry_.aspect;
  if (a >= 1.0f) return {dx, dy / a};
  return {dx * a, dy};
}

WorldSize CCanvas::aspectRestore(float dx, float dy) const {
  const float a = geometry_.aspect;
  if (a >= 1.0f) return {dx, dy * a};
  return {dx / a, dy};
}

// --- window services ---

platform::MessageOwner CCanvas::getWindowHandle() const { return host_->messageOwner(); }

void CCanvas::setClipRect(int left, int top, int right, int bottom) {
  if (drawing_ == nullptr || isPrinting()) return;
  // Kept so that ClipWithin can intersect with it and restore it.
  clip_ = DeviceRect{left, top, right, bottom}.normalized();
  drawing_->setClipRect(clip_);
}

// Lets a caller pass over what lies outside the part being redrawn. Only ClipWithin sets the
// narrowed area; without one everything counts as inside.
bool CCanvas::withinNarrowedClip(const DeviceRect& rect) const {
  if (isPrinting() || !narrowed_) return true;
  return rect.normalized().intersects(*narrowed_);
}

// Intersects with the clip in force, so nested objects can only narrow further. With no context,
// or on paper, the object records nothing and its destructor leaves the canvas alone.
CCanvas::ClipWithin::ClipWithin(CCanvas& canvas, const DeviceRect& rect) : canvas_(canvas) {
  if (canvas_.drawing_ == nullptr || canvas_.isPrinting()) return;
  narrowed_ = canvas_.drawing_;
  saved_ = canvas_.clip_;
  DeviceRect clip = rect.normalized();
  if (saved_) {
    clip = {std::max(clip.left, saved_->left), std::max(clip.top, saved_->top),
            std::min(clip.right, saved_->right), std::min(clip.bottom, saved_->bottom)};
    // Nothing of the rectangle is visible: a clip of no pixels.
    if (clip.isEmpty()) clip = {clip.left, clip.top, clip.left, clip.top};
  }
  savedNarrowed_ = canvas_.narrowed_;
  canvas_.clip_ = clip;
  canvas_.narrowed_ = clip;
  narrowed_->setClipRect(clip);
}

CCanvas::ClipWithin::~ClipWithin() {
  if (narrowed_ == nullptr) return;
  canvas_.clip_ = saved_;
  canvas_.narrowed_ = savedNarrowed_;
  // Goes to the context that was narrowed and not to drawing_, which may have been changed since.
  // That context must therefore outlive this object.
  narrowed_->setClipRect(saved_);
}

void CCanvas::resizeParent(int width, int height) { host_->resizeParent(width, height); }

void CCanvas::redrawParent() { host_->redrawParent(); }

int CCanvas::parentClientWidth() const {
  DeviceRect r = host_->parentClientRect();
  return distance(r.left, r.right);
}

int CCanvas::parentClientHeight() const {
  DeviceRect r = host_->parentClientRect();
  return distance(r.top, r.bottom);
}

WindowPlacement CCanvas::getParentPlacement() const { return host_->parentPlacement(); }

void CCanvas::setParentPlacement(const WindowPlacement& placement) {
  WindowPlacement applied = placement;
  // With this flag a maximized window that is minimized later comes back maximized.
  if (applied.showCommand == ShowMaximized) applied.flags |= RestoreToMaximized;
  host_->setParentPlacement(applied);
}

CursorShape CCanvas::setCursorShape(CursorShape shape) { return host_->setCursor(shape); }

CursorShape CCanvas::setCursorShapeAlt(CursorShape shape) { return host_->setCursor(shape); }

void CCanvas::captureMouse() { host_->captureMouse(); }

void CCanvas::releaseMouse() { host_->releaseMouse(); }

std::string CCanvas::interpretExpression(const std::string& source) const {
  if (interpreter_ == nullptr) return "ERROR";
  return interpreter_->runInterpreter(source);
}

}  // namespace quor
