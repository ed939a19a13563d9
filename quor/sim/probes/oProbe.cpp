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
    default:
      return bitmapId::ProbeChannel1;
  }
}

DeviceRect oProbe::glyphRect(float x, float y) const {
  return probeGlyphRect(*canvas_, glyph(), x, y);
}

void oProbe::draw(const Colour& colour) {
  drawProbeGlyph(*canvas_, glyph(), getX(), getY(), rop3::SrcPaint);
  if (contact_.result != 1) return;
  const int rop = canvas_->setROP(rop2::CopyPen);
  canvas_->setPenColor(colour.r, colour.g, colour.b);
  canvas_->moveTo(getX(), getY());
  canvas_->lineTo(contact_.worldPoint.x, contact_.worldPoint.y);
  canvas_->setROP(rop);
}

void oProbe::drawOffset(float dx, float dy, std::uint32_t rop) {
  drawProbeGlyph(*canvas_, glyph(), getX() + dx, getY() + dy, rop);
}

int oProbe::hitTest(int x, int y) const {
  return rectContains(glyphRect(getX(), getY()), x, y) ? 1 : 0;
}

}  // namespace quor
