/*
 * Each test calls saveFile on real files in a temporary folder of its own, then checks the result,
 * the bytes at the target and the folder's listing. The listing is what exposes a temporary file
 * left behind, since that would appear as an extra name. To make a save fail, a test holds a
 * ScopedSaveFailure for one step in an inner block, and checks the outcome once that block has
 * ended.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/saveFile.h"
#include "testSupport.h"

namespace platform {
namespace {

using tests::entries;
using tests::readFile;
using tests::TempDir;
using tests::writeFile;

// The failure tests loop over this list, so a step that is not in it goes untested. A new SaveStep
// has to be added here by hand.
const SaveStep Steps[] = {SaveStep::Open, SaveStep::Write, SaveStep::Flush, SaveStep::Close,
                          SaveStep::Rename};

TEST(SaveFile, CreatesAMissingFile) {
  TempDir dir;
  const std::string path = dir.file("new.txt");
  std::string error;
  ASSERT_TRUE(saveFile(path, "one\ntwo\n", &error)) << error;
  EXPECT_EQ(readFile(path), "one\ntwo\n");
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"new.txt"});
}

TEST(SaveFile, ReplacesTheFile) {
  TempDir dir;
  const std::string path = dir.file("data.bin");
  // The old text is 24 bytes and the new one 11, so an overwrite in place without truncation would
  // leave a tail that the comparison catches.
  writeFile(path, "an old and longer file\r\n");
  // The length is given because the literal holds a zero byte, where a plain conversion would stop
  // after "new": 3 + 1 + 5 + 2 = 11 bytes.
  const std::string contents("new\0bytes\r\n", 11);
  ASSERT_TRUE(saveFile(path, contents));
  EXPECT_EQ(readFile(path), contents);
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"data.bin"});
}

// A save killed between writing its temporary file and the rename leaves that file behind; the
// next save of the same target clears it up, and nothing else.
TEST(SaveFile, RemovesTemporariesThatAKilledSaveOfTheSameTargetLeft) {
  TempDir dir;
  const std::string path = dir.file("data.txt");
  writeFile(path, "old\n");
  // Near misses that must survive. A temporary is the target's full name, ".save" and exactly six
  // letters or digits; the first four have five, seven, a "!" among six, or a trailing "~", and
  // the last three belong to other targets.
  const std::vector<std::string> kept{
      "data.txt.save12345",   "data.txt.save1234567", "data.txt.save12345!", "data.txt.saveXXXXXX~",
      "data.txtx.saveAb3xZ9", "other.txt.saveQw12Er", "xdata.txt.saveAb3xZ9"};
  for (const std::string& name : kept) writeFile(dir.file(name), "keep");
  writeFile(dir.file("data.txt.saveAb3xZ9"), "half a file");
  // An empty temporary, as a save killed before its first write would leave, has to go as well.
  writeFile(dir.file("data.txt.save000000"), "");
  ASSERT_TRUE(saveFile(path, "new\n"));
  std::vector<std::string> expected = kept;
  expected.push_back("data.txt");
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> after = entries(dir.path());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, expected);
  EXPECT_EQ(readFile(path), "new\n");
}

TEST(SaveFile, EmptyContentsLeaveAnEmptyFile) {
  TempDir dir;
  const std::string path = dir.file("data.bin");
  writeFile(path, "old");
  ASSERT_TRUE(saveFile(path, ""));
  EXPECT_EQ(readFile(path), "");
}

TEST(SaveFile, ReplacedFileKeepsItsPermissions) {
  TempDir dir;
  const std::string path = dir.file("script");
  writeFile(path, "old");
  // An unusual mode, so that finding it again after the save means it was carried over from the
  // old file and is not a default for new ones.
  ASSERT_EQ(::chmod(path.c_str(), 0751), 0);
  ASSERT_TRUE(saveFile(path, "new"));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0751u);
}

TEST(SaveFile, NewFileIsNotPrivate) {
  TempDir dir;
  const std::string path = dir.file("new.txt");
  // The umask belongs to the whole process. It is fixed here so that the expected mode, 0666
  // without 022 = 0644, does not depend on who runs the test, and it is put back before the
  // ASSERT, which could leave the function early.
  mode_t mask = ::umask(022);
  bool saved = saveFile(path, "x");
  ::umask(mask);
  ASSERT_TRUE(saved);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(SaveFile, MissingFolderFails) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(saveFile(dir.file("missing/file.txt"), "x", &error));
  // The message has to name the target the caller asked for.
  EXPECT_NE(error.find("missing/file.txt"), std::string::npos) << error;
  EXPECT_TRUE(entries(dir.path()).empty());
}

TEST(SaveFile, FailureAtEachStepLeavesTheOldFileAndNoTemporaryFile) {
  for (SaveStep step : Steps) {
    SCOPED_TRACE(static_cast<int>(step));
    TempDir dir;
    const std::string path = dir.file("quor.ini");
    const std::string before = "[Device]\r\nChipType=RT73B15\r\n";
    writeFile(path, before);
    std::string error;
    {
      ScopedSaveFailure failure(step);
      EXPECT_FALSE(saveFile(path, "something else entirely\n", &error));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"quor.ini"});
  }
}

TEST(SaveFile, ReportsTheStepThatFailed) {
  for (SaveStep step : Steps) {
    SCOPED_TRACE(static_cast<int>(step));
    TempDir dir;
    // Starts from a step other than the one under test; otherwise a saveFile that never wrote the
    // value would still pass.
    SaveStep failed = step == SaveStep::Open ? SaveStep::Rename : SaveStep::Open;
    {
      ScopedSaveFailure failure(step);
      EXPECT_FALSE(saveFile(dir.file("a.txt"), "x", nullptr, &failed));
    }
    EXPECT_EQ(failed, step);
  }
  TempDir dir;
  SaveStep failed = SaveStep::Rename;
  EXPECT_FALSE(saveFile(dir.file("missing/a.txt"), "x", nullptr, &failed));
  EXPECT_EQ(failed, SaveStep::Open);
  // A success leaves the caller's value alone.
  EXPECT_TRUE(saveFile(dir.file("a.txt"), "x", nullptr, &failed));
  EXPECT_EQ(failed, SaveStep::Open);
}

TEST(SaveFile, FailureAtEachStepCreatesNoNewFile) {
  for (SaveStep step : Steps) {
    SCOPED_TRACE(static_cast<int>(step));
    TempDir dir;
    {
      ScopedSaveFailure failure(step);
      EXPECT_FALSE(saveFile(dir.file("new.txt"), "x"));
    }
    // With no old file to keep, a failed save has to leave the folder empty: neither a partial
    // target nor a temporary.
    EXPECT_TRUE(entries(dir.path()).empty());
  }
}

TEST(SaveFile, SeamEndsWithItsGuard) {
  TempDir dir;
  const std::string path = dir.file("a.txt");
  {
    ScopedSaveFailure failure(SaveStep::Rename);
    EXPECT_FALSE(saveFile(path, "x"));
  }
  // The same path saves normally once the guard is gone, so the earlier failure leaves nothing
  // behind that blocks a retry.
  EXPECT_TRUE(saveFile(path, "y"));
  EXPECT_EQ(readFile(path), "y");
}

}  // namespace
}  // namespace platform
