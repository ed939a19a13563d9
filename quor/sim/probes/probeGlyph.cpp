/*
 * Places and draws probe glyphs at a fixed device size, whatever the zoom.
 */
#include "probeGlyph.h"

#include "quor/model/canvas/CCanvas.h"

namespace quor {

namespace {
constexpr int GlyphSize = 32;
}

DeviceRect probeGlyphRect(const CCanvas& canvas, float x, float y) {
  const DevicePoint p = canvas.worldToDevice(x, y);
  // A device point of (100, 200) gives 100, 168, 132, 200.
  return {p.x, p.y - GlyphSize, p.x + GlyphSize, p.y};
}

void drawProbeGlyph(CCanvas& canvas, int bitmap, float x, float y, std::uint32_t rop) {
  canvas.drawBitmapStretched(bitmap, probeGlyphRect(canvas, x, y), rop);
}

}  // namespace quor
