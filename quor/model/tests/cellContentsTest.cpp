// The cell-contents table of the second chip model, the zone resource manager's usage report and
// the token picker of the usage dialog.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/testing/recordingMessageSink.h"
#include "quor/model/fabric/CellContentsList.h"
#include "quor/model/fabric/ZoneResourceManager.h"
#include "quor/model/fabric/getToken.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using platform::testing::ScopedRecordingSink;

// A start directory of its own with the given quordata/cellContents384.txt.
class StartDirectory {
 public:
  // Makes a fresh, uniquely named directory per instance, so tests running at the same time do not
  // see each other's table.
  StartDirectory() {
    // mkdtemp overwrites the six X's in this buffer and returns a pointer into it, so the pattern
    // has to be a writable string and the result is copied into root_.
    std::string pattern = (fs::temp_directory_path() / "cellContentsXXXXXX").string();
    root_ = mkdtemp(pattern.data());
    fs::create_directories(fs::path(root_) / "quordata");
  }
  // The instance owns its directory: whatever a test put below it goes too, so paths taken from it
  // are dead once it leaves scope.
  ~StartDirectory() { fs::remove_all(root_); }

  // Replaces the whole file. The stream closes on return, so a list built afterwards reads the
  // complete content, and binary mode passes "\r\n" through as given.
  void write(const std::string& content) const {
    std::ofstream out(file(), std::ios::binary);
    out << content;
  }
  std::string file() const { return root_ + "/quordata/cellContents384.txt"; }
  const std::string& path() const { return root_; }

 private:
  std::string root_;
};

// Builds the list from a throwaway directory. Returning the vector by value lets the entries
// outlive both the list and the directory.
std::vector<ResourceEntry> read(const std::string& content) {
  StartDirectory start;
  start.write(content);
  return CellContentsList(start.path()).entries();
}

// The commented-out "#cap C1 1 0" is a well-formed entry behind its '#', so a parser that looked
// past the sign would add a usage line for it.
TEST(CellContents, CommentsAndBlankLinesGiveEmptyListsAndNoMessage) {
  StartDirectory start;
  start.write("# only comments\n\n   \n#cap C1 1 0\r\n\t\n");
  ScopedRecordingSink sink;
  ZoneResourceManager manager(start.path());
  std::vector<std::string> lines;
  manager.reportUsage(lines);
  EXPECT_THAT(lines, ::testing::IsEmpty());
  EXPECT_THAT(sink.shown(), ::testing::IsEmpty());
}

// The third field is the type code: opamp 0, cap 1, clock 2. Scanning stops at the first field
// that does not parse and the rest stay zero, so in "cap X seven 2.5" the 2.5 is not taken for the
// count or the value. Text after the last field is ignored.
TEST(CellContents, EntryFieldsAreScannedInOrderUntilOneFails) {
  const struct {
    std::string line;
    ResourceEntry entry;
  } cases[] = {
      {"cap C1 3 1.5e-12\n", {"C1", 0, 1, 3, 1.5e-12}},
      {"opamp    OA1    1       0\n", {"OA1", 0, 0, 1, 0.0}},
      {"clock\tCLK2 2 1000.0", {"CLK2", 0, 2, 2, 1000.0}},
      {"cap X\n", {"X", 0, 1, 0, 0.0}},
      {"cap X\r\n", {"X", 0, 1, 0, 0.0}},
      {"cap X 7\n", {"X", 0, 1, 7, 0.0}},
      {"cap X seven 2.5\n", {"X", 0, 1, 0, 0.0}},
      {"cap X 7 half\n", {"X", 0, 1, 7, 0.0}},
      {"  cap   Y  -4  -2.5e3 trailing\n", {"Y", 0, 1, -4, -2500.0}},
      {"cap\n", {"", 0, 1, 0, 0.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ScopedRecordingSink sink;
    EXPECT_THAT(read(c.line), ::testing::ElementsAre(c.entry));
  }
}

// German uses a comma as decimal sign, so a locale-dependent scan of "1.5e-12" would stop at the
// point and give 1.
TEST(CellContents, NumbersReadTheSameUnderACommaDecimalLocale) {
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the de_DE.UTF-8 locale is missing (scripts/install-deps generates it)";
  ScopedRecordingSink sink;
  const std::vector<ResourceEntry> entries = read("cap C1 3 1.5e-12\nclock K 0 1000.25\n");
  // The locale belongs to the whole process, so it is put back before the check and later tests
  // run under "C".
  std::setlocale(LC_ALL, "C");
  EXPECT_THAT(entries, ::testing::ElementsAre(ResourceEntry{"C1", 0, 1, 3, 1.5e-12},
                                              ResourceEntry{"K", 0, 2, 0, 1000.25}));
}

// Type names are case-sensitive: "Cap" matches nothing and gets type -1, yet its other fields are
// still read and the next line is unaffected.
TEST(CellContents, UnknownTypesAreReportedAndKept) {
  ScopedRecordingSink sink;
  sink.answerFirstButtonWhenUnscripted();
  const std::vector<ResourceEntry> entries = read("Cap C1 1 0\ncap C2 2 0\n");
  ASSERT_EQ(sink.shown().size(), 1u);
  EXPECT_EQ(sink.shown()[0].caption, "Error");
  EXPECT_EQ(sink.shown()[0].text, "Invalid 'type' in cellContents384 file:  Cap");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].type, -1);
  EXPECT_EQ(entries[0].name, "C1");
  EXPECT_EQ(entries[1].type, 1);
}

// The second line has 4 + 296 + 4 = 304 characters and is dropped whole; its tail must not turn up
// as an entry of its own. The last line, 4 + 251 = 255 characters, sits exactly on the limit and
// is read.
TEST(CellContents, AnOverlongLineIsReportedAndSkipped) {
  StartDirectory start;
  const std::string fits = "cap " + std::string(251, 'n');  // 255 characters: still a line
  start.write("opamp OA1 1 0\r\ncap " + std::string(296, 'x') + " 1 0\r\ncap C1 1 0\n" + fits +
              "\n");
  ScopedRecordingSink sink;
  sink.answerFirstButtonWhenUnscripted();
  CellContentsList list(start.path());
  ASSERT_EQ(sink.shown().size(), 1u);
  EXPECT_EQ(sink.shown()[0].caption, "Error");
  EXPECT_EQ(sink.shown()[0].text,
            "Line 2 of " + start.file() + " is longer than 255 characters and was skipped.");
  ASSERT_EQ(list.entries().size(), 3u);
  EXPECT_EQ(list.entries()[0].name, "OA1");
  EXPECT_EQ(list.entries()[1].name, "C1");
  EXPECT_EQ(list.entries()[2].name, std::string(251, 'n'));
}

// Four cells load the table separately, hence four equal boxes. The working directory in the text
// is the platform's start directory, not the path handed to the manager.
TEST(CellContents, AMissingFileIsReportedOncePerCell) {
  StartDirectory start;
  const std::string missing = start.path() + "/nowhere";
  ScopedRecordingSink sink;
  sink.answerFirstButtonWhenUnscripted();
  ZoneResourceManager manager(missing);
  const std::string text = "Cannot open " + missing +
                           "/quordata/cellContents384.txt file:  No such file or directory\n"
                           "Working Directory:  " +
                           platform::startDirectory();
  ASSERT_EQ(sink.shown().size(), 4u);
  for (const platform::MessageBox& box : sink.shown()) {
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.text, text);
  }
  std::vector<std::string> lines;
  manager.reportUsage(lines);
  EXPECT_THAT(lines, ::testing::IsEmpty());
}

// The report is appended to what the vector holds: 1 kept line + 4 cells x 11 resources = 45. Cell
// 0 fills indices 1 to 11, so cell 1 starts at 12.
TEST(CellContents, TheShippedTableReportsElevenResourcesPerCell) {
  ScopedRecordingSink sink;
  ZoneResourceManager manager(TEST_SOURCE_DIR "/../../../data/Quor");
  std::vector<std::string> lines = {"kept"};
  manager.reportUsage(lines);
  ASSERT_EQ(lines.size(), 45u);
  EXPECT_EQ(lines[0], "kept");
  const std::vector<std::string> cell0(lines.begin() + 1, lines.begin() + 12);
  EXPECT_THAT(cell0,
              ::testing::ElementsAre("0 OA1 unallocated", "0 OA2 unallocated", "0 CA unallocated",
                                     "0 CB unallocated", "0 CC unallocated", "0 CD unallocated",
                                     "0 CI unallocated", "0 CLK0 unallocated", "0 CLK1 unallocated",
                                     "0 CLK2 unallocated", "0 CLK3 unallocated"));
  EXPECT_EQ(lines[12], "1 OA1 unallocated");
  EXPECT_EQ(lines.back(), "3 CLK3 unallocated");
}

TEST(CellContents, TheRunLayoutCarriesTheTableUnchanged) {
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  };
  const std::string source =
      bytes(TEST_SOURCE_DIR "/../../../data/Quor/quordata/cellContents384.txt");
  // An unreadable file gives an empty string here, so without this check two missing files would
  // compare equal.
  ASSERT_FALSE(source.empty());
  EXPECT_EQ(bytes(START_DIR "/quordata/cellContents384.txt"), source);
}

// Commas, blanks and newlines separate tokens and runs of them count once, so ",,x,, y " holds
// just x (0) and y (1). A tab is part of the token. A negative or too large index gives an empty
// string.
TEST(CellContents, GetTokenSkipsEmptyTokens) {
  const struct {
    const char* text;
    int n;
    const char* token;
  } cases[] = {
      {"a, b\nc", 0, "a"},  {"a, b\nc", 1, "b"}, {"a, b\nc", 2, "c"}, {"a, b\nc", 3, ""},
      {",,x,, y ", 1, "y"}, {"", 0, ""},         {"a b", -1, ""},     {"tab\tkept", 0, "tab\tkept"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(getToken(c.text, c.n), c.token) << c.text << " #" << c.n;
  }
}

}  // namespace
}  // namespace quor
