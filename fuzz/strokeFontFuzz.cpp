// The stroke font file: whatever it holds, every glyph is walked within the tables.

#include "fuzzSupport.h"
#include "quor/model/canvas/StrokeFont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::boxes();
  const std::string path = fuzz::writeScratchFile("SROMFONT", fuzz::asText(data, size));
  quor::StrokeFont font;
  font.load(path);
  long points = 0;
  for (int code = 0; code < 130; ++code) {
    if (auto glyph = font.glyph(code)) font.forEachPoint(*glyph, [&](int, int, bool) { ++points; });
  }
  quor::StrokeFont::glyphCodes(fuzz::asText(data, size));
  return points < 0 ? 1 : 0;
}
