#pragma once
// The program's bitmaps, by resource id: the oscilloscope probe glyphs of channels 1-4 (164, 166,
// 168, 167) and the signal generator glyph (165), each 32 x 32 on black.

#include <QImage>

namespace quor {

namespace bitmapId {
inline constexpr int ProbeChannel1 = 164;
inline constexpr int SignalGenerator = 165;
inline constexpr int ProbeChannel2 = 166;
inline constexpr int ProbeChannel4 = 167;
inline constexpr int ProbeChannel3 = 168;
}  // namespace bitmapId

// The bitmap as an RGB32 image; a null image for an unknown id.
QImage loadBitmap(int id);

}  // namespace quor
