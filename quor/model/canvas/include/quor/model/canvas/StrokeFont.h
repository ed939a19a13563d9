#pragma once
// The vector font of the stroke-text operations, read from the file SROMFONT: big-endian 32-bit
// words, a header word (skipped), 96 index words (one per character code 32 to 127, each the
// 1-based word where the glyph begins in the stroke data) and 2826 stroke words. A glyph is its
// left and right edge followed by points (x, y) in font units; (-64, -64) ends it and (-64, any
// other y) lifts the pen.
//
// Every word is bounds-checked: a damaged file draws less, never reads past the tables.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

class StrokeFont {
 public:
  static constexpr int FirstCode = 32;
  static constexpr int GlyphCount = 96;
  static constexpr int StrokeWordCount = 2826;
  static constexpr std::size_t FileSize = 4 + 4 * (GlyphCount + StrokeWordCount);
  static constexpr std::int32_t Marker = -64;

  enum class LoadResult {
    Loaded,     // the whole file was read
    Short,      // the file ended early; the unread words are 0
    ReadError,  // reading failed; the unread words are 0
    OpenError,  // the file could not be opened; nothing changed
  };

  StrokeFont();

  // Reads the file; after anything but OpenError the tables hold what was read.
  LoadResult load(const std::string& path);

  struct Glyph {
    int left = 0;
    int right = 0;
    int firstPoint = 0;  // 0-based word of the first point's x
  };
  // The glyph of a character code 32-127; none when its index word or its edges lie outside the
  // stroke data.
  std::optional<Glyph> glyph(int code) const;

  // Calls visit(x, y, startsStroke) for each point of the glyph, up to its end marker or the end
  // of the stroke data.
  template <class Visit>
  void forEachPoint(const Glyph& glyph, Visit&& visit) const {
    bool penUp = true;
    for (std::size_t w = static_cast<std::size_t>(glyph.firstPoint); w + 1 < strokes_.size();
         w += 2) {
      std::int32_t x = strokes_[w];
      std::int32_t y = strokes_[w + 1];
      if (x == Marker) {
        if (y == Marker) return;
        penUp = true;
        continue;
      }
      visit(static_cast<int>(x), static_cast<int>(y), penUp);
      penUp = false;
    }
  }

  // The character codes of UTF-8 text as the font draws them: code points 32-127 as they are,
  // any other code point and every byte that is not valid UTF-8 as '?'.
  static std::vector<int> glyphCodes(std::string_view text);

 private:
  std::vector<std::int32_t> index_;
  std::vector<std::int32_t> strokes_;
};

}  // namespace quor
