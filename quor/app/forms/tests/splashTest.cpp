/*
 * Checks how splash bitmaps are placed and decoded, using tiny images built byte by byte and
 * written to a temporary directory. Intact, shortened and damaged files go through
 * loadSplashBitmap, and the tests compare the pixels, top row first as 0xAARRGGBB, or the message
 * boxes caught by a RecordedBoxes set up before the load. The last test holds the decoded splash
 * picture against Qt's own reader.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <functional>

#include "formsTestSupport.h"
#include "platform/testing/TempDir.h"
#include "quor/app/forms/splashBitmap.h"

namespace quor {
namespace {

using platform::testing::TempDir;
using platform::testing::writeTextFile;

// Stores the low bytes of v least significant first, the byte order of bitmap headers; s must
// already reach at + bytes, as nothing here grows it.
void put(std::string& s, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// A 3 x 2 bottom-up bitmap: 8 bits with a 256-entry table, or 24 bits.
std::string bitmap(int bits) {
  // Rows are padded to a multiple of four bytes: 3 pixels take 3 bytes at 8 bits, padded to 4, and
  // 9 bytes at 24 bits, padded to 12.
  const int stride = bits == 8 ? 4 : 12;
  const std::size_t offset = 54 + (bits == 8 ? 1024 : 0);
  std::string s(offset + 2 * stride, '\0');
  s[0] = 'B';
  s[1] = 'M';
  put(s, 2, static_cast<std::uint32_t>(s.size()), 4);
  put(s, 10, static_cast<std::uint32_t>(offset), 4);
  put(s, 14, 40, 4);
  put(s, 18, 3, 4);
  put(s, 22, 2, 4);
  put(s, 26, 1, 2);
  put(s, 28, bits, 2);
  if (bits == 8) {
    // Low byte first, 0x00ff0000 lands as 00 00 ff 00, the blue, green, red, reserved order of a
    // palette entry.
    put(s, 54 + 4 * 1, 0x00ff0000, 4);  // 1 = red
    put(s, 54 + 4 * 2, 0x000000ff, 4);  // 2 = blue
    // Bottom row red, red, blue; top row blue, 0, red.
    const unsigned char px[] = {1, 1, 2, 0, 2, 0, 1, 0};
    for (int i = 0; i < 8; ++i) s[offset + i] = static_cast<char>(px[i]);
  } else {
    put(s, offset, 0xff0000, 3);       // bottom left red
    put(s, offset + 12, 0x0000ff, 3);  // top left blue
  }
  return s;
}

TEST(Splash, PositionCentresThePicture) {
  EXPECT_EQ(splashPosition(1024, 768), std::make_pair(112, 84));
  EXPECT_EQ(splashPosition(640, 480), std::make_pair(-80, -60));
  // (799 - 800) / 2 truncates to 0; rounding down would give -1.
  EXPECT_EQ(splashPosition(799, 599), std::make_pair(0, 0));
}

TEST(Splash, ReadsPaletteAndTrueColourRowsTopDown) {
  TempDir dir;
  RecordedBoxes sink;
  writeTextFile(dir.file("p.bmp"), bitmap(8));
  const auto p = loadSplashBitmap(dir.file("p.bmp"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->pixels, (std::vector<std::uint32_t>{0xff0000ff, 0xff000000, 0xffff0000, 0xffff0000,
                                                   0xffff0000, 0xff0000ff}));
  writeTextFile(dir.file("t.bmp"), bitmap(24));
  const auto t = loadSplashBitmap(dir.file("t.bmp"));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->pixels[0], 0xff0000ffu);
  EXPECT_EQ(t->pixels[3], 0xffff0000u);
  // Data cut short fills the start, bottom rows first; the rest stays black.
  std::string shortData = bitmap(8);
  // Drops the last 4 of 1086 bytes, which are the whole top row, while the size in the header
  // still says 1086.
  shortData.resize(shortData.size() - 4);
  writeTextFile(dir.file("s.bmp"), shortData);
  const auto s = loadSplashBitmap(dir.file("s.bmp"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->pixels[0], 0xff000000u);
  EXPECT_EQ(s->pixels[3], 0xffff0000u);
  EXPECT_TRUE(sink.shown().empty());
}

TEST(Splash, RefusesWhatIsNoPlainBitmap) {
  // Each entry spoils a valid 8-bit file of 1086 bytes in one way, so the refusal can be put down
  // to that: offset 5000 lies past the end, and 300 colours exceed the 256 that 8 bits can index.
  const std::vector<std::pair<const char*, std::function<void(std::string&)>>> cases{
      {"bad magic", [](std::string& s) { s[1] = 'X'; }},
      {"width 100000", [](std::string& s) { put(s, 18, 100000, 4); }},
      {"32 bits", [](std::string& s) { put(s, 28, 32, 2); }},
      {"RLE8", [](std::string& s) { put(s, 30, 1, 4); }},
      {"two planes", [](std::string& s) { put(s, 26, 2, 2); }},
      {"offset past the end", [](std::string& s) { put(s, 10, 5000, 4); }},
      {"300 colours", [](std::string& s) { put(s, 46, 300, 4); }},
      {"10 bytes", [](std::string& s) { s.resize(10); }},
  };
  TempDir dir;
  for (const auto& [name, damage] : cases) {
    SCOPED_TRACE(name);
    std::string s = bitmap(8);
    damage(s);
    writeTextFile(dir.file("splsh16.bmp"), s);
    RecordedBoxes sink;
    EXPECT_FALSE(loadSplashBitmap(dir.file("splsh16.bmp")));
    ASSERT_EQ(sink.shown().size(), 1u);
    EXPECT_EQ(sink.shown()[0].text,
              "splsh16.bmp is not a valid bitmap file.  \nNo image will be displayed.");
    EXPECT_EQ(sink.shown()[0].caption, "Error");
  }
  // A missing and an empty file get boxes of their own, which give the full path where a damaged
  // file gets its bare name.
  RecordedBoxes sink;
  EXPECT_FALSE(loadSplashBitmap(dir.file("missing.bmp")));
  writeTextFile(dir.file("empty.bmp"), "");
  EXPECT_FALSE(loadSplashBitmap(dir.file("empty.bmp")));
  ASSERT_EQ(sink.shown().size(), 2u);
  EXPECT_EQ(sink.shown()[0].caption, "File Open Error");
  EXPECT_EQ(sink.shown()[0].text, "Cannot open file " + dir.file("missing.bmp"));
  EXPECT_EQ(sink.shown()[1].caption, "");
  EXPECT_EQ(sink.shown()[1].text,
            dir.file("empty.bmp") + " has zero length.   \nNo image will be displayed.");
}

TEST(Splash, GeneratedPictureDecodesAsQtReadsIt) {
  const std::string path = std::string(RUN_LAYOUT_DIR) + "/Quor/splsh16.bmp";
  RecordedBoxes sink;
  const auto ours = loadSplashBitmap(path);
  ASSERT_TRUE(ours);
  QImage theirs(QString::fromStdString(path));
  ASSERT_FALSE(theirs.isNull());
  ASSERT_EQ(ours->width, 800);
  ASSERT_EQ(ours->height, 600);
  theirs = theirs.convertToFormat(QImage::Format_ARGB32);
  // Counting mismatches gives one failure with a total instead of up to 480000 separate ones.
  int differing = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      differing += theirs.pixel(x, y) != ours->pixels[static_cast<std::size_t>(y) * 800 + x];
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace quor
