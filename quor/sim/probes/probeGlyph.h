#pragma once
// The glyph the probes and generators draw: a 32 x 32 device-pixel square whose lower-left corner
// is the element's position, where the drawn probe tip touches the node.

#include <cstdint>

#include "quor/model/dc/deviceGeometry.h"

namespace quor {

class CCanvas;

DeviceRect probeGlyphRect(const CCanvas& canvas, float x, float y);
void drawProbeGlyph(CCanvas& canvas, int bitmap, float x, float y, std::uint32_t rop);

}  // namespace quor
