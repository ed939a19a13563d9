// The run-layout copy (cmake/CopyLayout.cmake) on temporary folders, and the layout the build made.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::tests::entries;
using platform::tests::readFile;
using platform::tests::TempDir;
using platform::tests::writeFile;
using Names = std::vector<std::string>;

// Wraps a string for the shell, so that spaces and dollar signs in a path reach cmake as they are.
// The string itself must hold no single quote, which would end the quoting early.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Runs the copy script from `source` to `destination`; true when cmake succeeded.
bool copyLayout(const std::string& source, const std::string& destination) {
  // The -D definitions stand before -P because cmake hands a script only the variables defined
  // ahead of it on the command line.
  const std::string command = quoted(CMAKE_COMMAND) + " " + quoted("-DSOURCE=" + source) + " " +
                              quoted("-DDESTINATION=" + destination) + " -P " +
                              quoted(LAYOUT_SCRIPT);
  // A result of 0 means that the shell started and cmake ended with exit code 0. A cmake that
  // can't be found gives another value, so it counts as a failure too.
  return std::system(command.c_str()) == 0;
}

// A negative `fromNow` puts the time stamp in the past, a positive one in the future. Setting
// stamps outright lets the tests decide which side is newer without sleeping.
void setAge(const std::string& path, std::chrono::seconds fromNow) {
  fs::last_write_time(path, fs::file_time_type::clock::now() + fromNow);
}

// Gives each test a source tree of its own and an empty destination. SetUp copies nothing: a test
// calls copy() itself, changes one side or the other, and copies again to see what the second run
// does.
class CopyLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The space in "A B" checks that the script keeps such a path in one piece.
    for (const char* dir : {"Quor/quordata", "Quor/chipdata", "libraries/A B", "Circuits"}) {
      fs::create_directories(src(dir));
    }
    writeFile(src("CMakeLists.txt"), "# the build's own file\n");
    writeFile(src("Quor/quordata/README.md"), "what belongs here\n");
    writeFile(src("Quor/quordata/quor.ini"), "[Device]\nChipType=RT73B15\n");
    writeFile(src("Quor/quordata/macros.ini"), "[Macros]\n");
    writeFile(src("Quor/chipdata/README.md"), "only a readme\n");
    writeFile(src("libraries/README.md"), "libraries\n");
    writeFile(src("libraries/A B/Filter.amm"), "MACRO:\n");
    writeFile(src("libraries/A B/notes.txt"), "notes\n");
    writeFile(src("Circuits/README.md"), "examples\n");
    // Sources of generated files: compiled by the build, never copied.
    fs::create_directories(src("chipdata"));
    writeFile(src("chipdata/G1_ts.txt"), "inputs 1\n");
    // Sources older than anything the copy writes.
    for (const auto& entry : fs::recursive_directory_iterator(source_.path())) {
      // Two hours back, a source is older than a file that a test writes into the layout, so a
      // second copy has no reason to replace that file. A test that wants a newer source moves its
      // stamp to one hour ahead.
      if (entry.is_regular_file()) setAge(entry.path().string(), std::chrono::hours(-2));
    }
  }

  std::string src(const std::string& rel) const { return source_.file(rel); }
  std::string dst(const std::string& rel) const { return destination_.file(rel); }
  bool copy() const { return copyLayout(source_.path(), destination_.path()); }

  TempDir source_;
  TempDir destination_;
};

TEST_F(CopyLayoutTest, FilesArriveInPlaceAndReadmesStayBehind) {
  ASSERT_TRUE(copy());
  // The whole listing is compared, so a stray CMakeLists.txt or chipdata at the top would fail
  // here as well as a missing folder. The order counts too: capitals come before small letters.
  EXPECT_EQ(entries(destination_.path()), (Names{"Circuits", "Quor", "libraries"}));
  EXPECT_EQ(entries(dst("Quor")), (Names{"chipdata", "quordata"}));
  EXPECT_EQ(entries(dst("Quor/quordata")), (Names{"macros.ini", "quor.ini"}));
  EXPECT_EQ(readFile(dst("Quor/quordata/quor.ini")), "[Device]\nChipType=RT73B15\n");
  EXPECT_EQ(readFile(dst("Quor/quordata/macros.ini")), "[Macros]\n");
  EXPECT_EQ(entries(dst("libraries")), Names{"A B"});
  EXPECT_EQ(entries(dst("libraries/A B")), (Names{"Filter.amm", "notes.txt"}));
  EXPECT_EQ(readFile(dst("libraries/A B/Filter.amm")), "MACRO:\n");
  // Folders holding only their README.md are created, empty.
  EXPECT_TRUE(fs::is_directory(dst("Quor/chipdata")));
  EXPECT_TRUE(entries(dst("Quor/chipdata")).empty());
  EXPECT_TRUE(fs::is_directory(dst("Circuits")));
  EXPECT_TRUE(entries(dst("Circuits")).empty());
}

TEST_F(CopyLayoutTest, TopLevelChipdataSourcesStayBehind) {
  // A folder of that name anywhere else is data like any other.
  fs::create_directories(src("libraries/A B/chipdata"));
  writeFile(src("libraries/A B/chipdata/notes.txt"), "kept\n");
  ASSERT_TRUE(copy());
  // Only the chipdata folder directly under the source is left out; the rule must not match the
  // name at any depth.
  EXPECT_FALSE(fs::exists(dst("chipdata")));
  EXPECT_EQ(readFile(dst("libraries/A B/chipdata/notes.txt")), "kept\n");
}

TEST_F(CopyLayoutTest, CreatesAMissingDestination) {
  // Neither "deeper" nor "run" exists yet, so the copy has to make both levels.
  const std::string nested = dst("deeper/run");
  ASSERT_TRUE(copyLayout(source_.path(), nested));
  EXPECT_EQ(readFile(nested + "/libraries/A B/Filter.amm"), "MACRO:\n");
}

TEST_F(CopyLayoutTest, AFileIsRefreshedOnlyWhenItsSourceIsNewer) {
  ASSERT_TRUE(copy());
  // The edited file is stamped now and its source two hours ago, so the second copy must leave the
  // edit alone.
  writeFile(dst("Quor/quordata/macros.ini"), "[Macros]\nchanged in the layout\n");
  ASSERT_TRUE(copy());
  EXPECT_EQ(readFile(dst("Quor/quordata/macros.ini")), "[Macros]\nchanged in the layout\n");

  writeFile(src("Quor/quordata/macros.ini"), "[Macros]\nnew source\n");
  // Without this the new source would be stamped only moments after the edited file, and the
  // result could hang on how finely the file system keeps time.
  setAge(src("Quor/quordata/macros.ini"), std::chrono::hours(1));
  ASSERT_TRUE(copy());
  EXPECT_EQ(readFile(dst("Quor/quordata/macros.ini")), "[Macros]\nnew source\n");
}

TEST_F(CopyLayoutTest, AChangedQuorIniSurvivesATouchedSource) {
  ASSERT_TRUE(copy());
  const std::string changed = "[Device]\nChipType=QXCA384\n";
  writeFile(dst("Quor/quordata/quor.ini"), changed);
  // By time stamps alone this file would be replaced: the layout's copy is an hour old and the
  // source is an hour ahead. That it survives shows that quor.ini follows a rule of its own and is
  // kept once it is there.
  setAge(dst("Quor/quordata/quor.ini"), std::chrono::hours(-1));
  setAge(src("Quor/quordata/quor.ini"), std::chrono::hours(1));
  ASSERT_TRUE(copy());
  EXPECT_EQ(readFile(dst("Quor/quordata/quor.ini")), changed);
}

TEST_F(CopyLayoutTest, ADeletedQuorIniComesBack) {
  ASSERT_TRUE(copy());
  // The protection of quor.ini covers an existing file only; once deleted, it is copied afresh.
  fs::remove(dst("Quor/quordata/quor.ini"));
  ASSERT_TRUE(copy());
  EXPECT_EQ(readFile(dst("Quor/quordata/quor.ini")), "[Device]\nChipType=RT73B15\n");
}

TEST_F(CopyLayoutTest, ADeletedFileComesBack) {
  ASSERT_TRUE(copy());
  // The source is still two hours old, so it is the absence of the file, not its age, that brings
  // it back.
  fs::remove(dst("libraries/A B/notes.txt"));
  ASSERT_TRUE(copy());
  EXPECT_EQ(readFile(dst("libraries/A B/notes.txt")), "notes\n");
}

TEST_F(CopyLayoutTest, FilesTheLayoutAloneHasAreLeftAlone) {
  ASSERT_TRUE(copy());
  // The copy adds and refreshes but doesn't mirror: a file with no counterpart in the source is
  // not deleted.
  writeFile(dst("Quor/quordata/generated.bin"), "made by the build");
  ASSERT_TRUE(copy());
  EXPECT_EQ(readFile(dst("Quor/quordata/generated.bin")), "made by the build");
}

TEST(CopyLayout, AMissingSourceFails) {
  TempDir dir;
  EXPECT_FALSE(copyLayout(dir.file("missing"), dir.file("run")));
  // The failure must come before the destination is made, so that no empty layout is left behind.
  EXPECT_FALSE(fs::exists(dir.file("run")));
}

// What every build lays out.
TEST(RunLayout, StartDirectoryHoldsQuordataAndChipdataWithLibrariesAndCircuitsBesideIt) {
  // Looks at the real folders, so the build must have laid them out before this runs. equivalent()
  // compares the folders themselves, not how their paths are spelled.
  EXPECT_TRUE(fs::equivalent(fs::path(START_DIR).parent_path(), RUN_LAYOUT_DIR));
  // START_DIR must have no slash at its end: with one, filename() would be empty and parent_path()
  // would give the start directory itself.
  EXPECT_EQ(fs::path(START_DIR).filename(), "Quor");
  EXPECT_TRUE(fs::is_directory(START_DIR "/quordata"));
  EXPECT_TRUE(fs::is_directory(START_DIR "/chipdata"));
  EXPECT_TRUE(fs::is_directory(START_DIR "/../libraries"));
  EXPECT_TRUE(fs::is_directory(START_DIR "/../Circuits"));
  EXPECT_TRUE(fs::is_regular_file(START_DIR "/quordata/quor.ini"));
  EXPECT_FALSE(fs::exists(RUN_LAYOUT_DIR "/chipdata"));
  // Walks the whole tree, since a README.md or CMakeLists.txt could slip through at any depth.
  for (const auto& entry : fs::recursive_directory_iterator(RUN_LAYOUT_DIR)) {
    EXPECT_NE(entry.path().filename(), "README.md") << entry.path();
    EXPECT_NE(entry.path().filename(), "CMakeLists.txt") << entry.path();
  }
}

}  // namespace
