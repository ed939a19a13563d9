/*
 * Serves the canvas with what it needs of its window: sizes, scrolling, cursor, repainting and a
 * context to draw on. Client measures come from the view's viewport, frame measures from the
 * top-level window the view sits in. Drawing goes into the view's back buffer through an ImageDC.
 * The one state kept here is the current cursor shape, so that a caller can put the former one
 * back.
 */
#include "quor/app/ports/QtCanvasHost.h"

#include <QBitmap>
#include <QCursor>
#include <QPainter>
#include <QScrollBar>

#include "platform/qt/startup.h"
#include "quor/app/CQuorView.h"
#include "quor/model/dc/ImageDC.h"

namespace quor {
namespace {

// The program's own cursors, 32 x 32, drawn in code: a cross with a hot spot at its centre for
// wiring, a crossed box for deleting, a box with a plus for placing.
QCursor drawnCursor(CursorShape shape) {
  QBitmap bits(32, 32);
  QBitmap mask(32, 32);
  bits.fill(Qt::color0);
  mask.fill(Qt::color0);
  QPainter b(&bits);
  QPainter m(&mask);
  auto line = [&](int x1, int y1, int x2, int y2) {
    b.setPen(QPen(Qt::color1, 1));
    b.drawLine(x1, y1, x2, y2);
    // The mask gets the same line three pixels wide, which leaves a white rim about the black one,
    // so the cursor shows on dark and light ground alike.
    m.setPen(QPen(Qt::color1, 3));
    m.drawLine(x1, y1, x2, y2);
  };
  switch (shape) {
    case CursorShape::Wire:
      line(15, 2, 15, 28);
      line(2, 15, 28, 15);
      break;
    case CursorShape::Delete:
      line(4, 4, 26, 26);
      line(4, 26, 26, 4);
      line(8, 8, 22, 8);
      line(22, 8, 22, 22);
      line(22, 22, 8, 22);
      line(8, 22, 8, 8);
      break;
    default:
      line(6, 6, 24, 6);
      line(24, 6, 24, 24);
      line(24, 24, 6, 24);
      line(6, 24, 6, 6);
      line(15, 10, 15, 20);
      line(10, 15, 20, 15);
      break;
  }
  b.end();
  m.end();
  // The hot spot (15, 15) is where the two Wire lines cross and also the middle of the other two
  // shapes.
  return QCursor(bits, mask, 15, 15);
}

QCursor cursorOf(CursorShape shape) {
  switch (shape) {
    case CursorShape::Arrow:
      return QCursor(Qt::ArrowCursor);
    case CursorShape::Wait:
      return QCursor(Qt::WaitCursor);
    default:
      return drawnCursor(shape);
  }
}

}  // namespace

DeviceRect QtCanvasHost::clientRect() const {
  const QSize size = view_.viewport()->size();
  return {0, 0, size.width(), size.height()};
}

DevicePoint QtCanvasHost::scrollPosition() const {
  // A printed page must not depend on how far the window happens to be scrolled.
  if (view_.isPrinting()) return {0, 0};
  return {view_.horizontalScrollBar()->value(), view_.verticalScrollBar()->value()};
}

void QtCanvasHost::setScrollSizes(int width, int height) {
  const QSize page = view_.viewport()->size();
  auto set = [](QScrollBar* bar, int total, int visible) {
    // A drawing 3000 wide in a viewport of 800 gives a range of 0 to 2200, a page step of 300 and
    // a single step of 30. One that fits gives the range 0 to 0.
    bar->setRange(0, std::max(0, total - visible));
    bar->setPageStep(std::max(1, total / 10));
    bar->setSingleStep(std::max(1, total / 100));
  };
  set(view_.horizontalScrollBar(), width, page.width());
  set(view_.verticalScrollBar(), height, page.height());
}

void QtCanvasHost::invalidate() { view_.invalidate(); }

std::unique_ptr<DeviceContext> QtCanvasHost::createClientDC() {
  return std::make_unique<ImageDC>(view_.backBuffer());
}

CursorShape QtCanvasHost::setCursor(CursorShape shape) {
  const CursorShape previous = cursor_;
  cursor_ = shape;
  view_.viewport()->setCursor(cursorOf(shape));
  return previous;
}

platform::MessageOwner QtCanvasHost::messageOwner() const {
  return platform::MessageOwner::of(platform::qt::ownerToken(&view_));
}

DeviceRect QtCanvasHost::parentClientRect() const {
  const QRect rect = view_.window()->rect();
  return {0, 0, rect.width(), rect.height()};
}

void QtCanvasHost::resizeParent(int width, int height) {
  QWidget* frame = view_.window();
  frame->move(0, 0);
  frame->resize(width, height);
  frame->repaint();
}

void QtCanvasHost::redrawParent() {
  view_.window()->update();
  view_.invalidate();
}

WindowPlacement QtCanvasHost::parentPlacement() const {
  const QWidget* frame = view_.window();
  WindowPlacement placement;
  placement.showCommand = frame->isMaximized() ? ShowMaximized : 1;
  // The normal geometry is the one a maximised window returns to; where Qt has none yet, the
  // present geometry stands in.
  const QRect normal =
      frame->normalGeometry().isValid() ? frame->normalGeometry() : frame->geometry();
  placement.normalLeft = normal.left();
  placement.normalTop = normal.top();
  // QRect's right edge is the last pixel inside. A frame at 100, 800 wide, has right() 899 and is
  // stored as 900, so setParentPlacement gets 900 - 100 = 800 back.
  placement.normalRight = normal.right() + 1;
  placement.normalBottom = normal.bottom() + 1;
  return placement;
}

void QtCanvasHost::setParentPlacement(const WindowPlacement& placement) {
  QWidget* frame = view_.window();
  // An empty rectangle leaves the geometry alone, but the show state below still applies. The
  // geometry is set before maximising, so that it becomes the one to return to.
  if (placement.normalRight > placement.normalLeft && placement.normalBottom > placement.normalTop)
    frame->setGeometry(placement.normalLeft, placement.normalTop,
                       placement.normalRight - placement.normalLeft,
                       placement.normalBottom - placement.normalTop);
  if (placement.showCommand == ShowMaximized)
    frame->showMaximized();
  else
    frame->showNormal();
}

}  // namespace quor
