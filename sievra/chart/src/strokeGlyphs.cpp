/*
 * Looks glyphs up in the compiled font table and turns text into the codes to look up, so that a
 * caller can draw a string glyph by glyph.
 */
#include "strokeGlyphs.h"

#include <array>

namespace sromfont {
extern const std::int32_t glyphStarts[96];
extern const std::int32_t strokeWords[2826];
}  // namespace sromfont

namespace sievra {
namespace {

constexpr int FirstCode = 32;
constexpr int GlyphCount = 96;
constexpr std::size_t WordCount = std::size(sromfont::strokeWords);

}  // namespace

StrokeGlyph strokeGlyph(int code) {
  if (code < FirstCode || code >= FirstCode + GlyphCount) code = '?';
  // The index counts words from 1.
  std::size_t first = static_cast<std::size_t>(sromfont::glyphStarts[code - FirstCode] - 1);
  StrokeGlyph glyph;
  // A start past the table yields an empty glyph with both edges 0.
  if (first + 1 >= WordCount) return glyph;
  glyph.left = sromfont::strokeWords[first];
  glyph.right = sromfont::strokeWords[first + 1];
  std::size_t end = first + 2;
  // One -64 only lifts the pen; a pair of them ends the glyph. Steps of two keep x and y aligned,
  // and the table's end also stops the search.
  while (end + 1 < WordCount && !(sromfont::strokeWords[end] == StrokePenUp &&
                                  sromfont::strokeWords[end + 1] == StrokePenUp))
    end += 2;
  glyph.points = std::span<const std::int32_t>(sromfont::strokeWords + first + 2, end - first - 2);
  return glyph;
}

std::vector<int> strokeGlyphCodes(std::string_view text) {
  std::vector<int> codes;
  for (unsigned char c : text) {
    // A multi-byte character is one '?': its lead byte stands for it, its continuations go.
    if (c >= 0x80 && c < 0xC0) continue;
    codes.push_back(c >= FirstCode && c < FirstCode + GlyphCount ? c : '?');
  }
  return codes;
}

}  // namespace sievra
