// Builds the designer's start-up picture splsh16.bmp: an 800 x 600 bitmap with a 256-colour
// palette, bottom-up rows, a colour ramp behind the maker's name and the program's version drawn
// in the strokes of a Hershey font (futural.jhf of Debian's hershey-fonts-data).
//
//   make_splash <futural.jhf> <out.bmp>
//
// The output depends on nothing but the font, so two runs give the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "quor/model/circuit/programVersion.h"

namespace {

constexpr int Width = 800;
constexpr int Height = 600;
constexpr int RampColours = 240;  // palette 0-239: the ramp; 255: the lettering
constexpr std::uint8_t Ink = 255;

struct Point {
  int x, y;
};
struct Glyph {
  int left = 0, right = 0;
  std::vector<std::vector<Point>> strokes;
};

// One glyph a line from code 32: columns 5-7 the vertex count, then two characters a vertex,
// each the character minus 'R'; " R" lifts the pen. The first vertex is the left/right pair.
bool readFont(const std::string& path, std::vector<Glyph>& glyphs) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 10) continue;
    Glyph g;
    g.left = line[8] - 'R';
    g.right = line[9] - 'R';
    g.strokes.emplace_back();
    for (std::size_t i = 10; i + 1 < line.size(); i += 2) {
      if (line[i] == ' ' && line[i + 1] == 'R') {
        g.strokes.emplace_back();
        continue;
      }
      g.strokes.back().push_back({line[i] - 'R', line[i + 1] - 'R'});
    }
    glyphs.push_back(std::move(g));
  }
  return glyphs.size() >= 95;
}

class Picture {
 public:
  Picture() : pixels_(static_cast<std::size_t>(Width) * Height) {
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x)
        at(x, y) = static_cast<std::uint8_t>((x + y) * (RampColours - 1) / (Width + Height - 2));
  }

  // A disc of the pen's radius at every step along the line.
  void line(double x0, double y0, double x1, double y1, double pen) {
    const int steps = std::max(1, static_cast<int>(std::hypot(x1 - x0, y1 - y0) * 2));
    for (int s = 0; s <= steps; ++s) {
      const double cx = x0 + (x1 - x0) * s / steps;
      const double cy = y0 + (y1 - y0) * s / steps;
      for (int y = static_cast<int>(cy - pen); y <= static_cast<int>(cy + pen); ++y)
        for (int x = static_cast<int>(cx - pen); x <= static_cast<int>(cx + pen); ++x)
          if (x >= 0 && y >= 0 && x < Width && y < Height &&
              (x - cx) * (x - cx) + (y - cy) * (y - cy) <= pen * pen)
            at(x, y) = Ink;
    }
  }

  // Text centred on `centreX` with its baseline area around `y`, scaled from font units.
  void text(const std::vector<Glyph>& font, std::string_view s, int centreX, int y, double scale,
            double pen) {
    double width = 0;
    for (char c : s) width += advance(font, c) * scale;
    double x = centreX - width / 2;
    for (char c : s) {
      const Glyph* g = glyph(font, c);
      if (g) {
        for (const auto& stroke : g->strokes)
          for (std::size_t i = 0; i + 1 < stroke.size(); ++i)
            line(x + (stroke[i].x - g->left) * scale, y + stroke[i].y * scale,
                 x + (stroke[i + 1].x - g->left) * scale, y + stroke[i + 1].y * scale, pen);
      }
      x += advance(font, c) * scale;
    }
  }

  std::string file() const {
    std::string out;
    const auto put = [&](std::uint32_t v, int bytes) {
      for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    out += "BM";
    put(offset + Width * Height, 4);
    put(0, 4);
    put(offset, 4);
    put(40, 4);
    put(Width, 4);
    put(Height, 4);
    put(1, 2);
    put(8, 2);
    put(0, 4);
    put(Width * Height, 4);
    put(2835, 4);
    put(2835, 4);
    put(256, 4);
    put(256, 4);
    for (int i = 0; i < 256; ++i) {
      // A deep blue into teal; the entries past the ramp are white for the lettering.
      const int t = std::min(i, RampColours - 1);
      const int r = i >= RampColours ? 255 : 10 + t * 20 / (RampColours - 1);
      const int g = i >= RampColours ? 255 : 30 + t * 110 / (RampColours - 1);
      const int b = i >= RampColours ? 255 : 90 + t * 80 / (RampColours - 1);
      put(static_cast<std::uint32_t>(b | (g << 8) | (r << 16)), 4);
    }
    for (int y = Height - 1; y >= 0; --y)
      out.append(reinterpret_cast<const char*>(&pixels_[static_cast<std::size_t>(y) * Width]),
                 Width);
    return out;
  }

 private:
  static const Glyph* glyph(const std::vector<Glyph>& font, char c) {
    const int index = static_cast<unsigned char>(c) - 32;
    return index >= 0 && index < static_cast<int>(font.size()) ? &font[index] : nullptr;
  }
  static int advance(const std::vector<Glyph>& font, char c) {
    const Glyph* g = glyph(font, c);
    return g ? g->right - g->left : 0;
  }
  std::uint8_t& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * Width + x]; }

  std::vector<std::uint8_t> pixels_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_splash <futural.jhf> <out.bmp>\n";
    return 2;
  }
  std::vector<Glyph> font;
  if (!readFont(argv[1], font)) {
    std::cerr << "make_splash: " << argv[1] << " is no Hershey font\n";
    return 1;
  }
  Picture picture;
  picture.text(font, "Halvex", Width / 2, 250, 6.0, 4.0);
  picture.text(font, quor::QuorVersionText, Width / 2, 420, 2.0, 1.5);
  std::ofstream out(argv[2], std::ios::binary);
  const std::string bytes = picture.file();
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) {
    std::cerr << "make_splash: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
