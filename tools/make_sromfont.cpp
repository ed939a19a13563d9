// Builds the stroke font file SROMFONT from a Hershey font in .jhf form (futural.jhf of Debian's
// hershey-fonts-data).
//
//   make_sromfont <input.jhf> <output>
//
// Input: one glyph a line, line n (from 0) being character code 32 + n. Columns 0-4 hold a glyph
// number (the same on every line of the Debian files, so it is ignored), columns 5-7 the vertex
// count including the left/right pair, then two characters per vertex, each value being the
// character minus 'R'; the vertex " R" lifts the pen.
//
// Output, every word a big-endian 32-bit signed integer: a header word 0, 96 index words (the
// 1-based word where each glyph begins in the stroke data), then the stroke data: per glyph its
// left and right edge, its points (x, y), (-64, 0) for each pen lift and (-64, -64) at the end.
// The designer reads exactly 2826 stroke words, so anything else is refused.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int GlyphCount = 96;
constexpr std::size_t StrokeWordCount = 2826;
constexpr int Marker = -64;

struct Failure {
  std::string text;
};

int vertexCount(const std::string& line, int lineNumber) {
  if (line.size() < 8) throw Failure{"line " + std::to_string(lineNumber) + " is too short"};
  int count = 0;
  for (std::size_t i = 5; i < 8; ++i) {
    char c = line[i];
    if (c == ' ') continue;
    if (c < '0' || c > '9') {
      throw Failure{"line " + std::to_string(lineNumber) + " has no vertex count"};
    }
    count = count * 10 + (c - '0');
  }
  if (count < 1) throw Failure{"line " + std::to_string(lineNumber) + " has no left/right pair"};
  return count;
}

// Appends one glyph's stroke words.
void convertGlyph(const std::string& line, int lineNumber, std::vector<std::int32_t>& words) {
  int count = vertexCount(line, lineNumber);
  std::string body = line.substr(8);
  if (body.size() != static_cast<std::size_t>(count) * 2) {
    throw Failure{"line " + std::to_string(lineNumber) + " holds " + std::to_string(body.size()) +
                  " vertex characters, its count asks for " + std::to_string(count * 2)};
  }
  for (int v = 0; v < count; ++v) {
    char cx = body[2 * v];
    char cy = body[2 * v + 1];
    if (v > 0 && cx == ' ' && cy == 'R') {
      words.push_back(Marker);
      words.push_back(0);
      continue;
    }
    if (cx < ' ' || cx > '~' || cy < ' ' || cy > '~') {
      throw Failure{"line " + std::to_string(lineNumber) + " holds a character outside the font"};
    }
    words.push_back(cx - 'R');
    words.push_back(cy - 'R');
  }
  words.push_back(Marker);
  words.push_back(Marker);
}

void putWord(std::string& out, std::int32_t word) {
  auto u = static_cast<std::uint32_t>(word);
  out.push_back(static_cast<char>((u >> 24) & 0xFF));
  out.push_back(static_cast<char>((u >> 16) & 0xFF));
  out.push_back(static_cast<char>((u >> 8) & 0xFF));
  out.push_back(static_cast<char>(u & 0xFF));
}

std::string build(std::istream& in) {
  std::vector<std::int32_t> index;
  std::vector<std::int32_t> strokes;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (static_cast<int>(index.size()) == GlyphCount) {
      throw Failure{"more than " + std::to_string(GlyphCount) + " glyphs"};
    }
    index.push_back(static_cast<std::int32_t>(strokes.size() + 1));
    convertGlyph(line, lineNumber, strokes);
  }
  if (static_cast<int>(index.size()) != GlyphCount) {
    throw Failure{std::to_string(index.size()) + " glyphs, not " + std::to_string(GlyphCount)};
  }
  if (strokes.size() != StrokeWordCount) {
    throw Failure{std::to_string(strokes.size()) + " stroke words, not " +
                  std::to_string(StrokeWordCount)};
  }
  std::string out;
  putWord(out, 0);
  for (std::int32_t w : index) putWord(out, w);
  for (std::int32_t w : strokes) putWord(out, w);
  return out;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::cerr << "usage: make_sromfont <input.jhf> <output>\n";
    return 2;
  }
  const std::string inputPath = argv[1];
  const std::string outputPath = argv[2];
  std::ifstream in(inputPath);
  if (!in) {
    std::cerr << "make_sromfont: cannot open " << inputPath << "\n";
    return 1;
  }
  std::string font;
  try {
    font = build(in);
  } catch (const Failure& f) {
    std::cerr << "make_sromfont: " << inputPath << ": " << f.text << "\n";
    return 1;
  }
  // Written beside the target and renamed over it, so a failed build never leaves half a font.
  const std::string temporary = outputPath + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(font.data(), static_cast<std::streamsize>(font.size()));
    out.close();
    if (!out) {
      std::cerr << "make_sromfont: cannot write " << temporary << "\n";
      std::remove(temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), outputPath.c_str()) != 0) {
    std::cerr << "make_sromfont: cannot rename " << temporary << " to " << outputPath << "\n";
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
