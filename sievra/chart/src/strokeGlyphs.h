#pragma once
// The glyphs of the chart's vector font: Hershey's simplex roman, compiled in as the table that
// make_sromfont writes. A glyph is its left and right edge followed by points (x, y) in font
// units, y growing downwards; an x of -64 lifts the pen.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sievra {

inline constexpr std::int32_t StrokePenUp = -64;

struct StrokeGlyph {
  int left = 0;
  int right = 0;
  std::span<const std::int32_t> points;  // up to, not including, the end marker
};

// The glyph of a character code 32 to 127; any other code draws as '?'.
StrokeGlyph strokeGlyph(int code);

// The codes of UTF-8 text: one for each character, '?' for those outside 32 to 127.
std::vector<int> strokeGlyphCodes(std::string_view text);

}  // namespace sievra
