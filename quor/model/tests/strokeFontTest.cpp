// The stroke font: the file the build generates, text drawn and measured through the canvas, and
// damaged, short or missing font files, which must draw less but never read past the tables.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/recordingMessageSink.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/canvas/StrokeFont.h"
#include "quor/model/testing/FakeCanvasHost.h"
#include "testSupport.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using platform::testing::ScopedRecordingSink;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::FakeCanvasHost;
using ::testing::IsEmpty;

// An absolute limit in world units. The smallest measure compared with it is 0.003, so it absorbs
// float rounding without hiding a wrong factor.
constexpr float Tolerance = 1e-5f;

// Gives an empty string when the file cannot be opened, so the tests assert the size before they
// look at any word.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Word 0 is the header. The position is not checked here: 4 * word + 3 must lie inside the string.
// Reading through unsigned char keeps a byte above 7F from spreading its sign over the higher
// ones; FF FF FF C0 gives -64.
std::int32_t wordAt(const std::string& bytes, std::size_t word) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * word;
  return static_cast<std::int32_t>((std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                   (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]});
}

// The words of a font file, written big-endian behind a header word of 0.
struct FontWords {
  // Stroke positions count from 1, so an index of 0 stands for no glyph and a character that a
  // test does not set up draws nothing.
  std::vector<std::int32_t> index = std::vector<std::int32_t>(StrokeFont::GlyphCount, 0);
  std::vector<std::int32_t> strokes = std::vector<std::int32_t>(StrokeFont::StrokeWordCount, 0);

  // Puts a glyph's words at the 1-based stroke word `start` and points the character at it.
  void glyph(char c, int start, std::vector<std::int32_t> words) {
    index[static_cast<std::size_t>(c - 32)] = start;
    // Turns the 1-based position into a vector index. The caller must keep start - 1 +
    // words.size() within StrokeWordCount.
    for (std::size_t i = 0; i < words.size(); ++i) strokes[start - 1 + i] = words[i];
  }

  std::string bytes() const {
    std::string out;
    auto put = [&](std::int32_t w) {
      auto u = static_cast<std::uint32_t>(w);
      for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(u >> shift));
    };
    // One header word, 96 index words and 2826 stroke words make 2923 * 4 = 11692 bytes, the size
    // of a whole file.
    put(0);
    for (std::int32_t w : index) put(w);
    for (std::int32_t w : strokes) put(w);
    return out;
  }
};

// A start directory of its own, with quordata/ and, once written, a SROMFONT in it.
class StartDirectory {
 public:
  StartDirectory() {
    static std::atomic<int> counter{0};
    // The process id separates test processes running at the same time, the counter separates
    // directories within one process.
    path_ = fs::path(::testing::TempDir()) /
            ("stroke_font_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(path_ / "quordata");
  }
  ~StartDirectory() {
    std::error_code ignored;
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    fs::remove_all(path_, ignored);
  }
  std::string path() const { return path_.string(); }
  std::string fontPath() const { return (path_ / "quordata" / "SROMFONT").string(); }
  void write(const std::string& bytes) const {
    std::ofstream out(fontPath(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  fs::path path_;
};

// A canvas on a recording host of the given size whose stroke font lies below `start`.
struct Scene {
  Scene(int width, int height, const std::string& start) : host(width, height) {
    canvas.getDC();
    canvas.updateExtents();
    canvas.setText(start);
  }
  std::vector<std::string> drawn() {
    std::vector<std::string> out = host.recordingDC()->drawing();
    // Clearing leaves just the calls made since the last look, so one scene can serve several
    // checks in a row.
    host.recordingDC()->clear();
    return out;
  }
  std::vector<std::string> strokeText(float x, float y, float size, const std::string& text) {
    canvas.drawStrokeText(x, y, size, text);
    return drawn();
  }

  // Must stay ahead of the canvas, which is built from it and has to be destroyed before it.
  FakeCanvasHost host;
  CCanvas canvas{host};
};

// 'A': edges 0 and 10, a stroke along y = 0 and one along y = 5.
FontWords twoBarFont() {
  FontWords font;
  // The first two words are the left and right edge, the rest x, y pairs. The pair -64, 0 lifts
  // the pen, so the next point starts a new stroke, and -64, -64 ends the glyph.
  font.glyph('A', 1, {0, 10, 0, 0, 10, 0, -64, 0, 0, 5, 10, 5, -64, -64});
  return font;
}

// The font errors differ in their text alone. Comparing whole boxes also fixes the owner, caption,
// icon and buttons.
platform::MessageBox fontBox(const std::string& text) {
  return {platform::MessageOwner::of(FakeCanvasHost::OwnerToken),
          "Error",
          text,
          platform::MessageIcon::None,
          platform::MessageButtons::Ok,
          true};
}

TEST(StrokeFont, BuildWritesTheHersheyGlyphsInTheFileLayout) {
  const std::string bytes = readFile(std::string(START_DIR) + "/quordata/SROMFONT");
  ASSERT_EQ(bytes.size(), StrokeFont::FileSize);
  ASSERT_EQ(bytes.size(), 11692u);
  EXPECT_EQ(wordAt(bytes, 0), 0);
  EXPECT_EQ(wordAt(bytes, 1 + (' ' - 32)), 1);
  EXPECT_EQ(wordAt(bytes, 1 + ('!' - 32)), 5);
  EXPECT_EQ(wordAt(bytes, 1 + ('A' - 32)), 1001);
  auto glyphWords = [&](int start, std::size_t count) {
    std::vector<std::int32_t> words;
    // Stroke word 1 is file word 97, behind the header and the 96 index words, hence 96 + start.
    for (std::size_t i = 0; i < count; ++i) words.push_back(wordAt(bytes, 96 + start + i));
    return words;
  };
  EXPECT_THAT(glyphWords(1, 4), ElementsAre(-8, 8, -64, -64));
  // Edges -9 and 9 give a width of 18. Then come three strokes: from the apex (0,-12) down to
  // (-8,9), from the apex to (8,9), and the bar at y = 2.
  EXPECT_THAT(glyphWords(1001, 20), ElementsAre(-9, 9, 0, -12, -8, 9, -64, 0, 0, -12, 8, 9, -64, 0,
                                                -5, 2, 5, 2, -64, -64));

  StrokeFont font;
  EXPECT_EQ(font.load(std::string(START_DIR) + "/quordata/SROMFONT"),
            StrokeFont::LoadResult::Loaded);
  for (int code = 32; code < 127; ++code) EXPECT_TRUE(font.glyph(code).has_value()) << code;
}

TEST(StrokeFont, TextIsDrawnAsMovesAndLinesThroughTheGlyphPoints) {
  ScopedRecordingSink noBoxes;
  Scene s(1000, 1000, START_DIR);
  // At size 2 a font unit is 0.1425 world units across and 0.21375 down, and a world unit is 10
  // pixels here. The apex lies 9 units right of the left edge: 10 + 1.2825 gives 113, and 50 - 12
  // * 0.21375 = 47.435 gives 474.
  EXPECT_THAT(s.strokeText(10, 50, 2, "A"),
              ElementsAre("moveTo(113,474)", "lineTo(101,519)", "moveTo(113,474)",
                          "lineTo(124,519)", "moveTo(106,504)", "lineTo(120,504)"));
  EXPECT_THAT(s.strokeText(10, 50, 2, ""), IsEmpty());
}

TEST(StrokeFont, MeasureCorrectsForTheAspect) {
  ScopedRecordingSink noBoxes;
  Scene square(1000, 1000, START_DIR);
  // The width is the advance, 0.15 a font unit at size 2, and the height spans the points: 2.565 +
  // 1.92375 = 4.48875. A blank is 16 units wide, so it measures 2.4 across but has no height.
  WorldRect i = square.canvas.measureStrokeText(2, "I");
  EXPECT_EQ(i.left, 0.0f);
  EXPECT_EQ(i.top, 0.0f);
  EXPECT_NEAR(i.right, 1.2f, Tolerance);
  EXPECT_NEAR(i.bottom, 4.48875f, Tolerance);
  WorldRect space = square.canvas.measureStrokeText(2, " ");
  EXPECT_NEAR(space.right, 2.4f, Tolerance);
  EXPECT_EQ(space.bottom, 0.0f);

  // The longer side of the view is the one corrected, by 500 / 1000: a wide view halves the width
  // and a tall one the height.
  Scene wide(1000, 500, START_DIR);
  EXPECT_NEAR(wide.canvas.measureStrokeText(2, "I").right, 0.6f, Tolerance);
  EXPECT_NEAR(wide.canvas.measureStrokeText(2, "I").bottom, 4.48875f, Tolerance);
  Scene tall(500, 1000, START_DIR);
  EXPECT_NEAR(tall.canvas.measureStrokeText(2, "I").right, 1.2f, Tolerance);
  EXPECT_NEAR(tall.canvas.measureStrokeText(2, "I").bottom, 2.244375f, Tolerance);
}

TEST(StrokeFont, AspectTextReturnsTheRectOfItsPoints) {
  ScopedRecordingSink noBoxes;
  Scene s(1000, 1000, START_DIR);
  // 'I' reaches from 2.565 above the base line to 1.92375 below it and advances 1.2.
  EXPECT_EQ(s.canvas.drawStrokeTextAspect(10, 50, 2, "I"), (DeviceRect{100, 474, 112, 519}));
  // The rectangle runs from the start of the text at 100 to its advance at 112, although the only
  // stroke stands at 106.
  EXPECT_THAT(s.drawn(), ElementsAre("moveTo(106,474)", "lineTo(106,519)"));
  // Without points the rectangle lies on y = 0.
  EXPECT_EQ(s.canvas.drawStrokeTextAspect(10, 50, 2, " "), (DeviceRect{100, 0, 124, 0}));
}

TEST(StrokeFont, GlyphsFollowEachOtherByTheirWidth) {
  ScopedRecordingSink noBoxes;
  StartDirectory dir;
  dir.write(twoBarFont().bytes());
  Scene s(1000, 1000, dir.path());
  // The second glyph starts at the advance, 10 * 0.15 = 1.5 or pixel 15, not at the end of the
  // first bar, which is drawn with the smaller 0.1425 and ends at 14.
  EXPECT_THAT(s.strokeText(0, 0, 2, "AA"),
              ElementsAre("moveTo(0,0)", "lineTo(14,0)", "moveTo(0,11)", "lineTo(14,11)",
                          "moveTo(15,0)", "lineTo(29,0)", "moveTo(15,11)", "lineTo(29,11)"));
}

TEST(StrokeFont, GlyphWithoutWidthStillAdvancesALittle) {
  ScopedRecordingSink noBoxes;
  StartDirectory dir;
  FontWords font;
  // 'B' has width 0 and 'C' width -3. Each must count as 0.01 font units, so the text measures
  // 0.003; taking -3 as it stands would move it backwards.
  font.glyph('B', 1, {5, 5, 0, 0, 1, 1, -64, -64});
  font.glyph('C', 9, {5, 2, -64, -64});
  dir.write(font.bytes());
  Scene s(1000, 1000, dir.path());
  EXPECT_NEAR(s.canvas.measureStrokeText(2, "BC").right, 2 * 0.01f * 2 * 0.075f, Tolerance);
}

TEST(StrokeFont, MissingFileIsReportedOnceAndReadWhenItAppears) {
  ScopedRecordingSink sink{platform::AnswerOk};
  StartDirectory dir;
  Scene s(1000, 1000, dir.path());
  // All three entry points meet the missing file, yet just the first shows a box. The failure is
  // remembered for the message only: the file is tried again later, which is how the one written
  // below gets used without a new scene.
  EXPECT_THAT(s.strokeText(0, 0, 2, "A"), IsEmpty());
  s.canvas.drawStrokeTextAspect(0, 0, 2, "A");
  EXPECT_EQ(s.canvas.measureStrokeText(2, "A"), (WorldRect{}));
  EXPECT_THAT(s.drawn(), IsEmpty());
  EXPECT_THAT(sink.shown(), ElementsAre(fontBox("Cannot open SROMFONT file.")));

  dir.write(twoBarFont().bytes());
  EXPECT_EQ(s.strokeText(0, 0, 2, "A").size(), 4u);
  EXPECT_EQ(sink.shown().size(), 1u);
}

TEST(StrokeFont, ShortFileIsReportedOnceAndStillCountsAsLoaded) {
  const std::string whole = readFile(std::string(START_DIR) + "/quordata/SROMFONT");
  ASSERT_EQ(whole.size(), StrokeFont::FileSize);
  // 1000 bytes hold the index and 153 stroke words, so 'A' at word 1001 is cut off. 100 bytes end
  // within the index, after 24 entries, and 11691 lack just the last byte.
  for (std::size_t size : {std::size_t{1000}, std::size_t{100}, std::size_t{11691}}) {
    ScopedRecordingSink sink{platform::AnswerOk};
    StartDirectory dir;
    dir.write(whole.substr(0, size));
    Scene s(1000, 1000, dir.path());
    s.canvas.drawStrokeText(0, 0, 2, "!A~");
    s.canvas.drawStrokeTextAspect(0, 0, 2, "!A~");
    s.canvas.measureStrokeText(2, "!A~");
    EXPECT_THAT(sink.shown(), ElementsAre(fontBox("Not enough characters read from SROMFONT")))
        << size << " bytes";
  }
}

TEST(StrokeFont, UnreadableFileIsReportedAsAReadError) {
  ScopedRecordingSink sink{platform::AnswerOk};
  StartDirectory dir;
  // A directory in the file's place can be opened for reading on Linux, but the read itself fails,
  // which sets this case apart from a missing file.
  fs::create_directory(dir.fontPath());
  Scene s(1000, 1000, dir.path());
  s.canvas.drawStrokeText(0, 0, 2, "A");
  s.canvas.drawStrokeText(0, 0, 2, "A");
  EXPECT_THAT(sink.shown(), ElementsAre(fontBox("Cannot read SROMFONT file.")));
}

TEST(StrokeFont, GlyphOutsideTheTablesDrawsAndAdvancesNothing) {
  ScopedRecordingSink noBoxes;
  // Valid positions run from 1 to 2826. At 2826 the left edge is the table's last word, so the
  // glyph has no right edge and must be dropped as a whole.
  for (std::int32_t start : {0, -5, 2826, 2827, 0x7FFFFFFF}) {
    StartDirectory dir;
    FontWords font = twoBarFont();
    font.index['!' - 32] = start;
    if (start == 2826) font.strokes[2825] = 3;  // a left edge without its right
    dir.write(font.bytes());
    Scene s(1000, 1000, dir.path());
    // Equal output shows both that '!' draws no stroke and that 'A' does not shift.
    EXPECT_EQ(s.strokeText(0, 0, 2, "!A"), s.strokeText(0, 0, 2, "A")) << "index " << start;
  }
}

TEST(StrokeFont, LastGlyphWithoutEndMarkerStopsAtTheTableEnd) {
  ScopedRecordingSink noBoxes;
  // Starting at word 2821 the glyph's last point fills words 2825 and 2826; starting at 2820 the
  // last word is half a point and is left out.
  for (int start : {2821, 2820}) {
    StartDirectory dir;
    FontWords font;
    font.glyph('B', start, {0, 10, 0, 0, 10, 0});
    // In the first case this word is the last point's y, already 0. In the second it is an x of 7
    // whose y would lie beyond the table.
    font.strokes.back() = start == 2821 ? 0 : 7;
    dir.write(font.bytes());
    Scene s(1000, 1000, dir.path());
    EXPECT_THAT(s.strokeText(0, 0, 2, "B"), ElementsAre("moveTo(0,0)", "lineTo(14,0)"))
        << "start " << start;
  }
}

TEST(StrokeFont, CharactersOutsideTheFontDrawAsQuestionMarks) {
  ScopedRecordingSink noBoxes;
  Scene s(1000, 1000, START_DIR);
  const std::vector<std::string> question = s.strokeText(0, 50, 2, "a?b");
  // The literals are split before "b" because it is a hex digit and would otherwise join the
  // escape. A whole UTF-8 sequence, a stray byte and a tab each become one question mark.
  for (const char* text : {"a\xc3\xa9"
                           "b",
                           "a\xff"
                           "b",
                           "a\tb",
                           "a\xe2\x82\xac"
                           "b"}) {
    EXPECT_EQ(s.strokeText(0, 50, 2, text), question) << text;
  }
  // A broken lead byte uses up itself alone, so the '(' after it survives. The overlong sequence
  // below yields a mark for each byte, the valid four-byte one a single mark, and 127 passes as a
  // code of the font.
  EXPECT_THAT(StrokeFont::glyphCodes("\xc3\x28"), ElementsAre('?', '('));
  EXPECT_THAT(StrokeFont::glyphCodes("\xe0\x80\x80"), ElementsAre('?', '?', '?'));
  EXPECT_THAT(StrokeFont::glyphCodes("\xf0\x9f\x98\x80!\x7f"), ElementsAre('?', '!', 127));
}

// Random words and lengths: whatever a damaged file holds, drawing stays inside the tables (the
// sanitizer run checks every access).
TEST(StrokeFont, DamagedFontsNeverReadOutsideTheTables) {
  std::mt19937 random(1234);
  std::string everyCharacter;
  for (int c = 32; c < 128; ++c) everyCharacter.push_back(static_cast<char>(c));
  for (int round = 0; round < 20; ++round) {
    ScopedRecordingSink sink;
    sink.answerFirstButtonWhenUnscripted();
    FontWords font;
    for (std::int32_t& w : font.index) {
      // Reaches past both ends of the valid range 1 to 2826, so positions before, inside and
      // behind the table all occur.
      w = std::uniform_int_distribution<std::int32_t>(-3, 2830)(random);
    }
    for (std::int32_t& w : font.strokes) {
      int kind = std::uniform_int_distribution<int>(0, 9)(random);
      w = kind == 0 ? -64 : std::uniform_int_distribution<std::int32_t>(-40, 40)(random);
      // About a tenth of the words take any 32-bit value, another tenth are -64 so that pen lifts
      // and end markers turn up, and the rest look like coordinates.
      if (kind == 1) w = static_cast<std::int32_t>(random());
    }
    std::string bytes = font.bytes();
    // Cuts the file anywhere, from empty to whole, often in the middle of a word.
    bytes.resize(std::uniform_int_distribution<std::size_t>(0, bytes.size())(random));
    StartDirectory dir;
    dir.write(bytes);
    Scene s(1000, 1000, dir.path());
    s.canvas.drawStrokeText(5, 50, 2, everyCharacter);
    s.canvas.drawStrokeTextAspect(5, 50, 2, everyCharacter);
    s.canvas.measureStrokeText(2, everyCharacter);
    // A whole file shows no box and a short one shows one, however many of the three calls use it.
    EXPECT_LE(sink.shown().size(), 1u);
  }
}

}  // namespace
}  // namespace quor
