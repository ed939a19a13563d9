#pragma once
// The glyph the probes and generators draw: a bitmap at its own size with its top-left corner at
// the element's position.

#include <cstdint>

#include "quor/model/dc/deviceGeometry.h"

namespace quor {

class CCanvas;

DeviceRect probeGlyphRect(const CCanvas& canvas, int bitmap, float x, float y);
void drawProbeGlyph(CCanvas& canvas, int bitmap, float x, float y, std::uint32_t rop);

}  // namespace quor
