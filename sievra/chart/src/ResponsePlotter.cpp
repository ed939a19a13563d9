/*
 * Repaints the response chart into a caller's image while redrawing as little as it can. The axes
 * and grid live in a cached layer, rebuilt when its key changes. Each redraw puts that layer back,
 * whole or just under the last frame's rectangles, then draws the new frame and notes what it
 * covered.
 */
#include "sievra/chart/ResponsePlotter.h"

#include <QPainter>
#include <cstring>

namespace sievra {

namespace {
// Round caps and glyphs may reach past the rectangles the chart reports by a pixel or two.
constexpr int Margin = 3;
}  // namespace

void ResponsePlotter::restore(QImage& buffer) const {
  uchar* to = buffer.bits();  // once: every call detaches
  const uchar* from = layer_.constBits();
  const qsizetype stride = buffer.bytesPerLine();
  for (const QRect& rect : covered_) {
    // Clipping keeps the row copies inside both images, which share size, format and so stride
    // here; RGB32 takes four bytes a pixel.
    QRect area = rect.adjusted(-Margin, -Margin, Margin, Margin) & buffer.rect();
    if (area.isEmpty()) continue;
    const std::size_t offset = static_cast<std::size_t>(area.left()) * 4;
    const std::size_t bytes = static_cast<std::size_t>(area.width()) * 4;
    for (int y = area.top(); y <= area.bottom(); ++y)
      std::memcpy(to + y * stride + offset, from + y * stride + offset, bytes);
  }
}

void ResponsePlotter::redraw(QImage& buffer, CChart& chart, const FilterForm& form) {
  PlotLayerKey key = plotLayerKey(chart, form);
  // A changed cache key means the image was painted or swapped since the last redraw, so covered_
  // no longer tells where it differs from the layer.
  bool fresh = buffer.cacheKey() != bufferKey_ || buffer.size() != layer_.size() ||
               buffer.format() != QImage::Format_RGB32;
  if (!layerKey_ || !(*layerKey_ == key)) {
    layer_ = QImage(chart.size(), QImage::Format_RGB32);
    layer_.fill(Qt::black);
    {
      QPainter painter(&layer_);
      CChart::DrawingPass pass(chart, painter);
      drawPlotLayer(chart, form);
    }
    layerKey_ = key;
    ++layerBuilds_;
    fresh = true;
  }
  if (fresh) {
    if (buffer.size() != layer_.size() || buffer.format() != QImage::Format_RGB32)
      buffer = QImage(layer_.size(), QImage::Format_RGB32);
    std::memcpy(buffer.bits(), layer_.constBits(), static_cast<std::size_t>(layer_.sizeInBytes()));
  } else {
    restore(buffer);
  }
  covered_.clear();
  {
    QPainter painter(&buffer);
    CChart::DrawingPass pass(chart, painter);
    drawPlotFrame(chart, form, covered_);
  }
  // Read after the painter has ended, since painting changes the key.
  bufferKey_ = buffer.cacheKey();
}

}  // namespace sievra
