/*
 * Checks the path helpers on text and on real folders. The conversion and joining tests only
 * compare strings, while the lookup tests build a small tree and ask findPath for names in another
 * letter case, expecting the spelling found on disk. CurrentDirectoryGuard is used by several
 * tests to move into a temporary folder and is then tested on its own for return, exception and
 * failure. The current directory is process-wide, so a guard has to put it back before the next
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/paths.h"
#include "testSupport.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using tests::TempDir;
using tests::writeFile;

TEST(Paths, FromWindowsPath) {
  EXPECT_EQ(fromWindowsPath("quordata\\quor.ini"), "quordata/quor.ini");
  EXPECT_EQ(fromWindowsPath("\\..\\Circuits"), "/../Circuits");
  EXPECT_EQ(fromWindowsPath("libraries\\A B\\x.amm"), "libraries/A B/x.amm");
  EXPECT_EQ(fromWindowsPath("already/ours"), "already/ours");
  EXPECT_EQ(fromWindowsPath(""), "");
}

TEST(Paths, JoinPath) {
  EXPECT_EQ(joinPath("a", "b"), "a/b");
  EXPECT_EQ(joinPath("a/", "b"), "a/b");
  EXPECT_EQ(joinPath("a", "/b"), "a/b");
  EXPECT_EQ(joinPath("a//", "//b/c"), "a/b/c");
  EXPECT_EQ(joinPath("/", "b"), "/b");
  // An empty side adds no slash, so a relative path does not turn into an absolute one.
  EXPECT_EQ(joinPath("", "b"), "b");
  EXPECT_EQ(joinPath("a", ""), "a");
  EXPECT_EQ(joinPath(".", "quordata/quor.ini"), "./quordata/quor.ini");
  EXPECT_EQ(joinPath("/work/Quor", fromWindowsPath("\\..\\Circuits")), "/work/Quor/../Circuits");
}

TEST(Paths, StartDirectoryIsTheCurrentDirectory) {
  // equivalent asks whether both names lead to the same folder, so a different spelling, as
  // through a symbolic link, still passes.
  EXPECT_TRUE(fs::equivalent(startDirectory(), fs::current_path()));
  TempDir dir;
  CurrentDirectoryGuard guard(dir.path());
  ASSERT_TRUE(guard.changed());
  EXPECT_TRUE(fs::equivalent(startDirectory(), dir.path()));
}

TEST(Paths, StartDirectoryHasNoLengthCap) {
  TempDir dir;
  // Well past the 260 bytes of the old fixed path buffers.
  std::string deep = dir.path();
  // Six parts of 200 characters plus a slash add 1206; splitting them keeps a single name under
  // the usual 255-byte limit.
  for (int i = 0; i < 6; ++i) deep += "/" + std::string(200, static_cast<char>('a' + i));
  fs::create_directories(deep);
  const std::string before = startDirectory();
  {
    CurrentDirectoryGuard guard(deep);
    ASSERT_TRUE(guard.changed());
    EXPECT_EQ(startDirectory(), deep);
  }
  EXPECT_EQ(startDirectory(), before);
}

class FindPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two names that differ only in case, so the fixture needs a case-sensitive file system.
    writeFile(dir_.file("Error.wav"), "upper");
    writeFile(dir_.file("error.wav"), "lower");
    fs::create_directories(dir_.file("ChipData"));
    writeFile(dir_.file("ChipData/F01_TS.dat"), "table");
    fs::create_directories(dir_.file("libraries/A B"));
    writeFile(dir_.file("libraries/A B/Filter.amm"), "amm");
  }
  TempDir dir_;
};

TEST_F(FindPathTest, ExactNameFindsItself) {
  // The exact name wins even though Error.wav comes first in byte order.
  EXPECT_EQ(findPath(dir_.path(), "error.wav"), dir_.file("error.wav"));
  EXPECT_EQ(findPath(dir_.path(), "Error.wav"), dir_.file("Error.wav"));
}

TEST_F(FindPathTest, OtherCaseFindsTheFirstMatchInByteOrder) {
  // E is byte 0x45 and e is 0x65, so Error.wav sorts first.
  EXPECT_EQ(findPath(dir_.path(), "ERROR.WAV"), dir_.file("Error.wav"));
  EXPECT_EQ(findPath(dir_.path(), "eRRor.wav"), dir_.file("Error.wav"));
}

TEST_F(FindPathTest, EachPartMatchesOnItsOwn) {
  EXPECT_EQ(findPath(dir_.path(), "chipdata/f01_ts.dat"), dir_.file("ChipData/F01_TS.dat"));
  EXPECT_EQ(findPath(dir_.path(), "chipdata\\F01_TS.DAT"), dir_.file("ChipData/F01_TS.dat"));
  EXPECT_EQ(findPath(dir_.path(), "LIBRARIES/a b/filter.AMM"),
            dir_.file("libraries/A B/Filter.amm"));
  EXPECT_EQ(findPath(dir_.path(), "chipdata"), dir_.file("ChipData"));
}

TEST_F(FindPathTest, MissingNameIsNotFound) {
  EXPECT_EQ(findPath(dir_.path(), "missing.wav"), std::nullopt);
  EXPECT_EQ(findPath(dir_.path(), "chipdata/f02_ts.dat"), std::nullopt);
  EXPECT_EQ(findPath(dir_.path(), "nodir/f01_ts.dat"), std::nullopt);
  // A file is no folder.
  EXPECT_EQ(findPath(dir_.path(), "error.wav/x"), std::nullopt);
  EXPECT_EQ(findPath(dir_.file("nowhere"), "error.wav"), std::nullopt);
}

TEST_F(FindPathTest, RelativeRootIsTheCurrentDirectory) {
  CurrentDirectoryGuard guard(dir_.path());
  ASSERT_TRUE(guard.changed());
  // The root is kept as given at the front of the result: "." yields ./ChipData, and an empty root
  // yields no prefix.
  EXPECT_EQ(findPath(".", "chipdata/f01_ts.dat"), "./ChipData/F01_TS.dat");
  EXPECT_EQ(findPath("", "CHIPDATA/f01_ts.dat"), "ChipData/F01_TS.dat");
}

TEST_F(FindPathTest, EmptyRootTakesAnAbsolutePathFromTheTop) {
  std::string lowered = dir_.path() + "/chipdata/F01_ts.DAT";
  EXPECT_EQ(findPath("", lowered), dir_.file("ChipData/F01_TS.dat"));
  EXPECT_EQ(findPath("", dir_.path() + "/missing"), std::nullopt);
}

TEST(CurrentDirectoryGuard, RestoresAfterAReturn) {
  const std::string before = startDirectory();
  TempDir dir;
  // The result is built before the guard is destroyed, so visit returns the temporary folder
  // although the directory is back by the time it is compared.
  auto visit = [&] {
    CurrentDirectoryGuard guard(dir.path());
    EXPECT_TRUE(guard.changed());
    return startDirectory();
  };
  EXPECT_TRUE(fs::equivalent(visit(), dir.path()));
  EXPECT_EQ(startDirectory(), before);
}

TEST(CurrentDirectoryGuard, RestoresAfterAnException) {
  const std::string before = startDirectory();
  TempDir dir;
  // Unwinding destroys the guard before the exception is caught outside the block.
  EXPECT_THROW(
      {
        CurrentDirectoryGuard guard(dir.path());
        EXPECT_TRUE(fs::equivalent(startDirectory(), dir.path()));
        throw std::runtime_error("leaving");
      },
      std::runtime_error);
  EXPECT_EQ(startDirectory(), before);
}

TEST(CurrentDirectoryGuard, AMissingFolderChangesNothing) {
  const std::string before = startDirectory();
  TempDir dir;
  {
    // A guard whose change failed must leave the directory alone on destruction too, which the
    // check after the block covers.
    CurrentDirectoryGuard guard(dir.file("missing"));
    EXPECT_FALSE(guard.changed());
    EXPECT_EQ(startDirectory(), before);
  }
  EXPECT_EQ(startDirectory(), before);
}

}  // namespace
}  // namespace platform
