/*
 * Checks how LineReader cuts a file into lines when its buffer is small. A buffer of n characters
 * gives at most n - 1 characters a read; a longer line comes in chunks, with `overlong` set on
 * those that more of the line follows. Most tests go through readText, which writes a temporary
 * file, collects the reads with readAll and checks that the byte count matches the file. The last
 * few use a reader directly, for running counts, a stream opened by the caller and a file that
 * isn't there.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/lineReader.h"
#include "testSupport.h"

namespace platform {
namespace {

using tests::TempDir;
using tests::writeFile;

// With this size the longest line that fits in one read has 254 characters, which is why the tests
// below use lengths of 253, 254 and 255.
constexpr std::size_t N = 255;

// What a reader gives, one entry a read: the text, and "+" after it when marked overlong.
std::vector<std::string> readAll(LineReader& reader) {
  std::vector<std::string> reads;
  TextLine line;
  while (reader.next(line)) reads.push_back(line.text + (line.overlong ? "+" : ""));
  EXPECT_FALSE(reader.next(line));  // end of file stays the end
  return reads;
}

// `contents` is written as given, and the byte count is compared with its full size, so a line end
// dropped from the text must still be counted.
std::vector<std::string> readText(const std::string& contents, std::size_t bufferSize = N) {
  TempDir dir;
  writeFile(dir.file("text.txt"), contents);
  LineReader reader(dir.file("text.txt"), bufferSize);
  EXPECT_TRUE(reader.isOpen());
  const std::vector<std::string> reads = readAll(reader);
  // Every byte was taken, line ends too.
  EXPECT_EQ(reader.bytesRead(), contents.size());
  return reads;
}

using Lines = std::vector<std::string>;

TEST(LineReader, LfCrlfAndNoFinalLineEndGiveTheSameLines) {
  // The line end after "last" closes that line and does not start a fifth, empty one.
  const Lines expected = {"first", "", "third line", "last"};
  EXPECT_EQ(readText("first\n\nthird line\nlast\n"), expected);
  EXPECT_EQ(readText("first\r\n\r\nthird line\r\nlast\r\n"), expected);
  EXPECT_EQ(readText("first\n\nthird line\nlast"), expected);
  EXPECT_EQ(readText("first\r\n\r\nthird line\r\nlast"), expected);
  EXPECT_EQ(readText("first\r\n\nthird line\nlast\r\n"), expected);
}

TEST(LineReader, ALoneLineEndIsOneEmptyLine) {
  EXPECT_EQ(readText("\n"), Lines{""});
  EXPECT_EQ(readText("\r\n"), Lines{""});
  // An empty file has no line at all, unlike a file holding just a line end.
  EXPECT_EQ(readText(""), Lines{});
}

TEST(LineReader, ALoneCarriageReturnIsText) {
  EXPECT_EQ(readText("a\rb\r\n"), Lines{"a\rb"});
  // Just one CR goes with the LF; the one before it stays in the text.
  EXPECT_EQ(readText("a\r\r\n"), Lines{"a\r"});
}

TEST(LineReader, LinesThatFitComeBackWholeWithNoEmptyLineAfterThem) {
  for (std::size_t length : {253u, 254u}) {
    const std::string text(length, 'x');
    for (const char* end : {"\n", "\r\n", ""}) {
      SCOPED_TRACE(std::to_string(length) + " characters, line end of " +
                   std::to_string(std::string(end).size()));
      EXPECT_EQ(readText(text + end), Lines{text});
      // Without a line end "next" would simply lengthen the same line, so this check is left out
      // for "".
      if (*end) {
        EXPECT_EQ(readText(text + end + "next" + end), (Lines{text, "next"}));
      }
    }
  }
}

TEST(LineReader, ALongerLineComesBackInChunks) {
  // One character more than fits: the first read takes 254 and is marked, the second gives the
  // remaining one unmarked.
  const std::string text(255, 'y');
  for (const char* end : {"\n", "\r\n", ""}) {
    SCOPED_TRACE(std::string(end).size());
    EXPECT_EQ(readText(text + end), (Lines{std::string(254, 'y') + "+", "y"}));
    if (*end) {
      EXPECT_EQ(readText(text + end + "next\n"), (Lines{std::string(254, 'y') + "+", "y", "next"}));
    }
  }
  // Two full chunks and a third that ends exactly at its line end.
  const std::string chunk1(254, 'a'), chunk2(254, 'b'), chunk3(254, 'c');
  // The third chunk is full as well, but its line end follows at once, so it is not marked and no
  // empty read comes after it.
  EXPECT_EQ(readText(chunk1 + chunk2 + chunk3 + "\r\n"),
            (Lines{chunk1 + "+", chunk2 + "+", chunk3}));
  EXPECT_EQ(readText(chunk1 + chunk2 + "\r\n"), (Lines{chunk1 + "+", chunk2}));
}

// A CR that is the last character to fit is still half of the line end that follows.
TEST(LineReader, CrlfAcrossTheBufferEdgeIsOneLineEnd) {
  // Here the CR is character 255, just past a full read, and the LF comes after it. The reader has
  // to look beyond the full text before it can tell a finished line from a chunk.
  const std::string text(254, 'z');
  EXPECT_EQ(readText(text + "\r\n" + "after\r\n"), (Lines{text, "after"}));
  const std::string shorter(253, 'z');
  EXPECT_EQ(readText(shorter + "\r\n" + "after\r\n"), (Lines{shorter, "after"}));
}

TEST(LineReader, ACarriageReturnAtTheBufferEdgeWithoutLf) {
  const std::string text(254, 'z');
  // The CR doesn't fit beside 254 characters and no LF follows it, so it opens the next chunk as
  // text.
  EXPECT_EQ(readText(text + "\rq\n"), (Lines{text + "+", "\rq"}));
  // After 253 characters the CR is the 254th and still fits, so it ends the first chunk as text.
  EXPECT_EQ(readText(std::string(253, 'z') + "\rq\n"), (Lines{std::string(253, 'z') + "\r+", "q"}));
}

TEST(LineReader, OtherBufferSizes) {
  EXPECT_EQ(readText("abcdef\n", 4), (Lines{"abc+", "def"}));
  EXPECT_EQ(readText("abc\r\nd\n", 4), (Lines{"abc", "d"}));
  EXPECT_EQ(readText("abcd\n", 4), (Lines{"abc+", "d"}));
}

// A line counts with its line end; a chunk of a longer line with the character read after it.
TEST(LineReader, CountsTheBytesItTook) {
  TempDir dir;
  writeFile(dir.file("text.txt"), "one\r\ntwo\nabcdef\rq\n");
  LineReader reader(dir.file("text.txt"), 4);
  TextLine line;
  std::vector<std::uint64_t> counts;
  while (reader.next(line)) counts.push_back(reader.bytesRead());
  // "one" and its CRLF make 5, "two" and its LF 9. Chunk "abc" is counted with the "d" after it,
  // 13; "def" adds "e", "f" and the CR, 16; the "q" and the LF bring it to 18.
  EXPECT_EQ(counts, (std::vector<std::uint64_t>{5, 9, 13, 16, 18}));
}

TEST(LineReader, ReadsAStreamTheCallerOwns) {
  TempDir dir;
  writeFile(dir.file("text.txt"), "one\r\ntwo\n");
  std::FILE* file = std::fopen(dir.file("text.txt").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  {
    // The inner block ends the reader's life before the stream is used again below.
    LineReader reader(file, N);
    EXPECT_TRUE(reader.isOpen());
    EXPECT_EQ(readAll(reader), (Lines{"one", "two"}));
  }
  // Still open: the reader did not close it.
  EXPECT_EQ(std::fseek(file, 0, SEEK_SET), 0);
  EXPECT_EQ(std::fgetc(file), 'o');
  std::fclose(file);
}

TEST(LineReader, AMissingFileDoesNotOpen) {
  TempDir dir;
  LineReader reader(dir.file("missing.txt"), N);
  EXPECT_FALSE(reader.isOpen());
  EXPECT_EQ(reader.error(), ENOENT);
  TextLine line;
  // Reading from a reader that didn't open is allowed and gives the end at once.
  EXPECT_FALSE(reader.next(line));
}

}  // namespace
}  // namespace platform
