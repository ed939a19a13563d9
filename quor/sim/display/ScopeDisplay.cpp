#include "quor/sim/ScopeDisplay.h"

#include <QPainter>
#include <QPen>
#include <vector>

namespace quor {

namespace {

QColor toQColor(scope::ScopeRgb rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

}  // namespace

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
    painter.setPen(QPen(toQColor(scope::scopeChannelColour(c)), scope::kScopeTracePenWidth,
                        Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPolyline(line.data(), static_cast<int>(line.size()));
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
