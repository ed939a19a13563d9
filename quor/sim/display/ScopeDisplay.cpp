#include "quor/sim/ScopeDisplay.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <vector>

namespace quor {

namespace {

QColor toQColor(scope::ScopeRgb rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

// Points per piece of a trace. Stroking a wide polyline that folds over itself (a fast wave seen
// whole) costs seconds in one piece; short pieces cost milliseconds.
constexpr std::size_t kTracePiece = 16;

}  // namespace

// The trace is stroked opaque onto a black layer, which is then exclusive-or'ed in once. Pieces
// that share their end segment cover every join, and drawn opaque their overlaps do not cancel:
// the layer holds exactly the pixels of the whole polyline. Only the trace's bounds (with room
// for the pen and its mitres) are copied and then cleared again, so the layer stays black.
void ScopeDisplay::xorTrace(QPainter& target, const std::vector<QPoint>& line,
                            const QColor& colour) {
  if (layer_.size() != image_.size()) {
    layer_ = QImage(image_.size(), QImage::Format_RGB32);
    layer_.fill(Qt::black);
  }
  QPolygon outline(static_cast<int>(line.size()));
  std::copy(line.begin(), line.end(), outline.begin());
  const int room = 4 * scope::kScopeTracePenWidth;
  const QRect bounds = outline.boundingRect().adjusted(-room, -room, room, room) & layer_.rect();
  if (bounds.isEmpty()) return;
  QPainter painter(&layer_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(
      QPen(colour, scope::kScopeTracePenWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  for (std::size_t first = 0;; first += kTracePiece - 2) {
    const std::size_t end = std::min(line.size(), first + kTracePiece);
    painter.drawPolyline(line.data() + first, static_cast<int>(end - first));
    if (end == line.size()) break;
  }
  target.drawImage(bounds.topLeft(), layer_, bounds);
  painter.fillRect(bounds, Qt::black);
}

void ScopeDisplay::redraw() {
  const int w = model_.displayWidth();
  const int h = model_.displayHeight();
  if (image_.width() != w || image_.height() != h) image_ = QImage(w, h, QImage::Format_RGB32);
  image_.fill(Qt::black);
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (model_.grid) {
    painter.setPen(QPen(toQColor(scope::kScopeGridColour), scope::kScopeGridPenWidth, Qt::DotLine));
    for (int y = 0; y < h; y += model_.verticalDivision()) painter.drawLine(0, y, w - 1, y);
    for (int x = 0; x < w; x += model_.horizontalDivision()) painter.drawLine(x, 0, x, h - 1);
  }
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  for (int c = 1; c < scope::kScopeChannels; ++c) {
    if (!model_.channel(c).pressed) continue;
    const std::vector<scope::ScopePoint> points = model_.tracePoints(c);
    if (points.empty()) continue;
    std::vector<QPoint> line;
    line.reserve(points.size());
    for (const scope::ScopePoint& p : points) line.emplace_back(p.x, p.y);
    xorTrace(painter, line, toQColor(scope::scopeChannelColour(c)));
  }
  if (model_.cursor && model_.cursorColumn >= 0) {
    painter.setPen(QPen(toQColor(scope::kScopeCursorColour), scope::kScopeCursorPenWidth));
    painter.drawLine(model_.cursorColumn, 0, model_.cursorColumn, h - 1);
  }
}

int ScopeDisplay::channelAt(int x, int y) const {
  if (!image_.valid(x, y)) return 0;
  const QRgb pixel = image_.pixel(x, y) & 0xffffff;
  for (int c = 1; c < scope::kScopeChannels; ++c) {
    const scope::ScopeRgb rgb = scope::scopeChannelColour(c);
    if (pixel == (qRgb(rgb.r, rgb.g, rgb.b) & 0xffffff)) return c;
  }
  return 0;
}

}  // namespace quor
