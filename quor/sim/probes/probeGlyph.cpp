#include "probeGlyph.h"

#include "quor/model/canvas/CCanvas.h"
#include "quor/model/canvas/bitmaps.h"

namespace quor {

DeviceRect probeGlyphRect(const CCanvas& canvas, int bitmap, float x, float y) {
  static const QImage probe = loadBitmap(bitmapId::ProbeChannel1);
  static const QImage generator = loadBitmap(bitmapId::SignalGenerator);
  const QImage& image = bitmap == bitmapId::SignalGenerator ? generator : probe;
  const DevicePoint p = canvas.worldToDevice(x, y);
  return {p.x, p.y, p.x + image.width(), p.y + image.height()};
}

void drawProbeGlyph(CCanvas& canvas, int bitmap, float x, float y, std::uint32_t rop) {
  canvas.drawBitmapStretched(bitmap, x, y, rop);
}

}  // namespace quor
