/*
 * Checks reading and writing of ini values against a fixture in two forms, LF and CRLF, and
 * against small files made on the spot. The read tests run the same tables over both forms, so
 * line ends must not affect a value. Most write tests compare the whole file rather than the one
 * value, which also catches a change to a line that should have stayed. The last test forces each
 * save step to fail and expects the old file unchanged with nothing left beside it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/saveFile.h"
#include "testSupport.h"

namespace platform {
namespace {

using tests::fixture;
using tests::readFile;
using tests::TempDir;
using tests::writeFile;

const std::string Lf = fixture("profile.ini");
const std::string Crlf = fixture("profile.crlf.ini");

// The twins differ only in their line ends; git must not have converted either.
TEST(IniFixture, CrlfTwinIsTheLfFileWithCrlfLineEnds) {
  std::string lf = readFile(Lf);
  std::string crlf = readFile(Crlf);
  ASSERT_FALSE(lf.empty());
  ASSERT_EQ(lf.find('\r'), std::string::npos);
  std::string converted;
  // Builds the expected twin by putting a CR before each LF. The check above that the LF file
  // holds no CR keeps this from doubling one.
  for (char c : lf) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  EXPECT_EQ(crlf, converted);
}

// The size counts a terminating zero, as for a C buffer: size 5 leaves room for four characters,
// so ABCDEFGHIJ reads as ABCD, and it takes 11 to get all ten. Sizes 1 and 0 both give an empty
// string.
struct StringCase {
  const char* section;
  const char* key;
  const char* defaultValue;
  std::size_t size;
  const char* expected;
};

// Section and key names match in either case. A key that is present but empty gives an empty
// string, not the default, and the default is cut to the size like a value: ERROR with size 3
// gives ER. Only the first = splits a line, so key a has the value b=c.
const StringCase StringCases[] = {
    {"Device", "ChipType", "ERROR", 80, "RT73B15"},
    {"device", "chiptype", "ERROR", 80, "RT73B15"},
    {"DEVICE", "CHIPTYPE", "ERROR", 80, "RT73B15"},
    {"NoSuchSection", "ChipType", "ERROR", 80, "ERROR"},
    {"Device", "NoSuchKey", "ERROR", 80, "ERROR"},
    {"Settings", "Key", "ERROR", 80, "value"},
    {"settings", "KEY", "ERROR", 80, "value"},
    {"Settings", "Long", "ERROR", 80, "ABCDEFGHIJ"},
    {"Settings", "Long", "ERROR", 5, "ABCD"},
    {"Settings", "Long", "ERROR", 11, "ABCDEFGHIJ"},
    {"Settings", "Long", "ERROR", 10, "ABCDEFGHI"},
    {"Settings", "Long", "ERROR", 1, ""},
    {"Settings", "Long", "ERROR", 0, ""},
    {"Settings", "Missing", "ERROR", 3, "ER"},
    {"Settings", "Empty", "ERROR", 80, ""},
    {"Settings", "a", "ERROR", 80, "b=c"},
    {"Settings", "Quoted", "ERROR", 80, "\"x y\""},
    {"Settings", "Twice", "ERROR", 80, "first"},
    // The first [Settings] wins; the second one is never looked at.
    {"Settings", "OnlyInSecond", "ERROR", 80, "ERROR"},
    {"Numbers", "Plain", "ERROR", 80, "12"},
};

// The default is not a column, because expectIntegers passes 5 for each row.
struct IntCase {
  const char* section;
  const char* key;
  int expected;
};

// A missing key or an empty value gives the default 5, while text that does not start with a
// number, such as ABCDEFGHIJ, gives 0.
const IntCase IntCases[] = {
    {"Numbers", "Plain", 12},   {"Numbers", "Negative", -3}, {"Numbers", "Plus", 4},
    {"Numbers", "Trailing", 7}, {"Numbers", "Letters", 0},   {"Numbers", "Missing", 5},
    {"Numbers", "N", 5},        {"numbers", "plain", 12},    {"NoSuchSection", "Plain", 5},
    {"Settings", "Empty", 5},   {"Settings", "Long", 0},     {"Device", "ChipType", 0},
};

void expectStrings(const std::string& path) {
  for (const StringCase& c : StringCases) {
    // The trace names the row, since a failure inside the loop would otherwise show only the
    // shared line.
    SCOPED_TRACE(std::string("[") + c.section + "] " + c.key + " size " + std::to_string(c.size));
    EXPECT_EQ(readProfileString(c.section, c.key, c.defaultValue, c.size, path), c.expected);
  }
}

void expectIntegers(const std::string& path) {
  for (const IntCase& c : IntCases) {
    SCOPED_TRACE(std::string("[") + c.section + "] " + c.key);
    EXPECT_EQ(readProfileInt(c.section, c.key, 5, path), c.expected);
  }
}

TEST(IniRead, StringsLf) { expectStrings(Lf); }
TEST(IniRead, StringsCrlf) { expectStrings(Crlf); }
TEST(IniRead, IntegersLf) { expectIntegers(Lf); }
TEST(IniRead, IntegersCrlf) { expectIntegers(Crlf); }

TEST(IniRead, MissingFileGivesTheDefault) {
  TempDir dir;
  EXPECT_EQ(readProfileString("Device", "ChipType", "ERROR", 80, dir.file("none.ini")), "ERROR");
  // The default must be cut to the size even when there is no file to read.
  EXPECT_EQ(readProfileString("Device", "ChipType", "ERROR", 3, dir.file("none.ini")), "ER");
  EXPECT_EQ(readProfileInt("Device", "ChipType", 5, dir.file("none.ini")), 5);
}

TEST(IniRead, RelativePathReadsAgainstTheCurrentDirectory) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.file("quordata").c_str(), 0777), 0);
  writeFile(dir.file("quordata/quor.ini"), "[Device]\nChipType=QXCA459\n");
  // Declared after dir, so it is destroyed first and the old working directory is back before the
  // temporary folder's object goes.
  CurrentDirectoryGuard guard(dir.path());
  // Stops here if the change failed; the relative paths below would otherwise be looked up in some
  // other folder.
  ASSERT_TRUE(guard.changed());
  EXPECT_EQ(readProfileString("Device", "ChipType", "ERROR", 80, "quordata/quor.ini"), "QXCA459");
  EXPECT_EQ(readProfileString("Device", "ChipType", "ERROR", 80, "./quordata/quor.ini"), "QXCA459");
}

TEST(IniRead, LastLineWithoutLineEnd) {
  TempDir dir;
  // The value is followed by a space, a tab and a CR with no LF after it; all three must be
  // trimmed.
  writeFile(dir.file("a.ini"), "[A]\r\nk=v \t\r");
  EXPECT_EQ(readProfileString("A", "k", "ERROR", 80, dir.file("a.ini")), "v");
}

// ---- writes

TEST(IniWrite, CreatesAMissingFileInAnExistingFolder) {
  TempDir dir;
  const std::string path = dir.file("quor.ini");
  ASSERT_TRUE(writeProfileString("Device", "ChipType", "QXCA384", path));
  EXPECT_EQ(readFile(path), "[Device]\nChipType=QXCA384\n");
  // The folder must hold the new file alone, which shows that no temporary file stayed behind.
  EXPECT_EQ(tests::entries(dir.path()), std::vector<std::string>{"quor.ini"});
}

// Swaps the first match of a piece of text to build the expected file. The text must be there, or
// a changed fixture would leave the expectation equal to the input. EXPECT is used because ASSERT
// needs a function that returns void.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(IniWrite, ReplacesAValueInTheMiddleAndKeepsEveryOtherLine) {
  TempDir dir;
  const std::string path = dir.file("profile.ini");
  const std::string before = readFile(Lf);
  writeFile(path, before);
  // Section and key are given in another case on purpose, to show that they find the existing line
  // instead of adding a second one.
  ASSERT_TRUE(writeProfileString("settings", "LONG", "XYZ", path));
  // The key keeps the file's spelling.
  EXPECT_EQ(readFile(path), replaced(before, "\nLong=ABCDEFGHIJ\n", "\nLong=XYZ\n"));
  EXPECT_EQ(readProfileString("Settings", "Long", "ERROR", 80, path), "XYZ");
}

TEST(IniWrite, CrlfTwinKeepsItsOtherLinesAndTheRewrittenLineEndsInLf) {
  TempDir dir;
  const std::string path = dir.file("profile.ini");
  const std::string before = readFile(Crlf);
  writeFile(path, before);
  ASSERT_TRUE(writeProfileString("Settings", "Long", "XYZ", path));
  // The pattern starts with the line end before the key, so the CR of the previous line is checked
  // to stay; only the rewritten line loses its own.
  EXPECT_EQ(readFile(path), replaced(before, "\r\nLong=ABCDEFGHIJ\r\n", "\r\nLong=XYZ\n"));
}

TEST(IniWrite, ReplacesTheFirstOfTwoKeysInTheFirstSection) {
  TempDir dir;
  const std::string path = dir.file("profile.ini");
  const std::string before = readFile(Lf);
  writeFile(path, before);
  // A read returns the first Twice, so a write has to change that same line for the new value to
  // be seen.
  ASSERT_TRUE(writeProfileString("Settings", "Twice", "new", path));
  ASSERT_TRUE(writeProfileString("Settings", "Key", "new key", path));
  std::string expected = replaced(before, "\nTwice=first\n", "\nTwice=new\n");
  // The rewritten line drops the spaces and tabs that stood around the key, the = and the value.
  expected = replaced(expected, "\n \tKey\t = \t value \t\n", "\nKey=new key\n");
  EXPECT_EQ(readFile(path), expected);
}

TEST(IniWrite, NewKeyGoesAfterItsSectionsLastKeyLine) {
  TempDir dir;
  const std::string path = dir.file("a.ini");
  writeFile(path, "[A]\nk1=1\n\n[B]\n");
  ASSERT_TRUE(writeProfileString("A", "k2", "2", path));
  // The new key goes before the blank line, so the gap between the two sections is kept.
  EXPECT_EQ(readFile(path), "[A]\nk1=1\nk2=2\n\n[B]\n");
}

TEST(IniWrite, NewKeyInASectionWithoutKeysGoesRightAfterItsName) {
  TempDir dir;
  const std::string path = dir.file("a.ini");
  writeFile(path, "[A]\r\n\r\n[B]\r\nx=1\r\n");
  ASSERT_TRUE(writeProfileString("a", "k", "v", path));
  // The added line ends in LF even though its neighbours end in CRLF, and they keep their ends.
  EXPECT_EQ(readFile(path), "[A]\r\nk=v\n\r\n[B]\r\nx=1\r\n");
}

TEST(IniWrite, NewSectionGoesAtTheEnd) {
  TempDir dir;
  const std::string path = dir.file("a.ini");
  writeFile(path, "[A]\r\nk1=1\r\n");
  ASSERT_TRUE(writeProfileString("C", "x", "1", path));
  EXPECT_EQ(readFile(path), "[A]\r\nk1=1\r\n[C]\nx=1\n");
}

TEST(IniWrite, ALastLineWithoutLineEndGetsOne) {
  TempDir dir;
  const std::string path = dir.file("a.ini");
  writeFile(path, "[A]\nk1=1");
  ASSERT_TRUE(writeProfileString("A", "k2", "2", path));
  EXPECT_EQ(readFile(path), "[A]\nk1=1\nk2=2\n");
  // The file is reset to its unfinished last line, because the first write has already completed
  // it; this time a new section follows instead of a key.
  writeFile(path, "[A]\nk1=1");
  ASSERT_TRUE(writeProfileString("B", "k", "v", path));
  EXPECT_EQ(readFile(path), "[A]\nk1=1\n[B]\nk=v\n");
}

TEST(IniWrite, WriteThenReadEveryFixtureKey) {
  TempDir dir;
  const std::string path = dir.file("profile.ini");
  // The CRLF form is used, so after the first writes the file has mixed line ends, and the reads
  // below must cope with both.
  writeFile(path, readFile(Crlf));
  ASSERT_TRUE(writeProfileString("Numbers", "Plain", "-17", path));
  ASSERT_TRUE(writeProfileString("Numbers", "Fresh", "8", path));
  EXPECT_EQ(readProfileInt("Numbers", "Plain", 5, path), -17);
  EXPECT_EQ(readProfileInt("Numbers", "Fresh", 5, path), 8);
  EXPECT_EQ(readProfileInt("Numbers", "N", 5, path), 5);
  EXPECT_EQ(readProfileString("Device", "ChipType", "ERROR", 80, path), "RT73B15");
  // The second [Settings] must stay hidden after the rewrites too.
  EXPECT_EQ(readProfileString("Settings", "OnlyInSecond", "ERROR", 80, path), "ERROR");
}

TEST(IniWrite, IntoAMissingFolderFailsAndCreatesNothing) {
  TempDir dir;
  EXPECT_FALSE(writeProfileString("Device", "ChipType", "QXCA384", dir.file("quordata/quor.ini")));
  // The missing folder must not be created on the way to the failure.
  EXPECT_TRUE(tests::entries(dir.path()).empty());
}

TEST(IniWrite, RelativePathWritesAgainstTheCurrentDirectory) {
  TempDir dir;
  CurrentDirectoryGuard guard(dir.path());
  ASSERT_TRUE(guard.changed());
  ASSERT_TRUE(writeProfileString("Device", "ChipType", "QXCA217", "quor.ini"));
  EXPECT_EQ(readFile(dir.file("quor.ini")), "[Device]\nChipType=QXCA217\n");
}

TEST(IniWrite, FailedSaveLeavesTheFileByteForByte) {
  for (SaveStep step :
       {SaveStep::Open, SaveStep::Write, SaveStep::Flush, SaveStep::Close, SaveStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    // Each step gets a folder of its own, so leftovers from one cannot affect the check of the
    // next.
    TempDir dir;
    const std::string path = dir.file("profile.ini");
    const std::string before = readFile(Crlf);
    writeFile(path, before);
    {
      ScopedSaveFailure failure(step);
      // The three calls cover a replaced value, a key added to a section, and a file that does not
      // exist yet.
      EXPECT_FALSE(writeProfileString("Device", "ChipType", "QXCA384", path));
      EXPECT_FALSE(writeProfileString("Device", "NewKey", "x", path));
      EXPECT_FALSE(writeProfileString("NewSection", "k", "v", dir.file("other.ini")));
    }
    EXPECT_EQ(readFile(path), before);
    // Neither a temporary file nor other.ini may be there, whichever step failed.
    EXPECT_EQ(tests::entries(dir.path()), std::vector<std::string>{"profile.ini"});
  }
}

}  // namespace
}  // namespace platform
