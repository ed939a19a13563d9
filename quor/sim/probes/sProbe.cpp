/*
 * Draws the generator glyph at the probe's own position and tests points against probeGlyphRect at
 * that same position.
 */
#include "quor/sim/sProbe.h"

#include "probeGlyph.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/canvas/bitmaps.h"
#include "quor/model/placed/rectContains.h"

namespace quor {

sProbe::sProbe(CCanvas& canvas, int number) : canvas_(&canvas) { setSerial(number); }

DeviceRect sProbe::glyphRect(float x, float y) const { return probeGlyphRect(*canvas_, x, y); }

void sProbe::draw() {
  drawProbeGlyph(*canvas_, bitmapId::SignalGenerator, getX(), getY(), rop3::SrcPaint);
}

// Shifts only the drawn image; the stored position, and with it hitTest(), stays put.
void sProbe::drawOffset(float dx, float dy, std::uint32_t rop) {
  drawProbeGlyph(*canvas_, bitmapId::SignalGenerator, getX() + dx, getY() + dy, rop);
}

int sProbe::hitTest(int x, int y) const {
  return rectContains(glyphRect(getX(), getY()), x, y) ? 1 : 0;
}

}  // namespace quor
