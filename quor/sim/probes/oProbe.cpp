/*
 * Draws an oscilloscope probe and tests for hits on it, both through one glyph rectangle, so the
 * clickable area matches what is drawn.
 */
#include "quor/sim/oProbe.h"

#include "probeGlyph.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/canvas/bitmaps.h"
#include "quor/model/placed/rectContains.h"

namespace quor {

oProbe::oProbe(CCanvas& canvas, int channel) : canvas_(&canvas) { setSerial(channel); }

int oProbe::glyph() const {
  switch (getSerial()) {
    case 2:
      return bitmapId::ProbeChannel2;
    case 3:
      return bitmapId::ProbeChannel3;
    case 4:
      return bitmapId::ProbeChannel4;
    // Channel 1, and any serial number outside 2 to 4.
    default:
      return bitmapId::ProbeChannel1;
  }
}

DeviceRect oProbe::glyphRect(float x, float y) const { return probeGlyphRect(*canvas_, x, y); }

void oProbe::draw(const Colour&) {
  drawProbeGlyph(*canvas_, glyph(), getX(), getY(), rop3::SrcPaint);
}

void oProbe::drawOffset(float dx, float dy, std::uint32_t rop) {
  // The offset applies to this drawing only; the probe's stored position does not change.
  drawProbeGlyph(*canvas_, glyph(), getX() + dx, getY() + dy, rop);
}

int oProbe::hitTest(int x, int y) const {
  return rectContains(glyphRect(getX(), getY()), x, y) ? 1 : 0;
}

}  // namespace quor
