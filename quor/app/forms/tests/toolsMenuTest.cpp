/*
 * Checks the path from the ToolsMenuItem lines of quor.ini to a started program. The fixture
 * builds a start directory and puts a fake tool at the front of PATH; the table tests write slots,
 * let ToolsMenuTable read them, and look at its items, at the message boxes, or at what runTool
 * hands to a recording starter function. The last test bypasses the table and launches the tool
 * for real through platform::startDetached.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "formsTestSupport.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/testing/TempDir.h"
#include "quor/app/forms/ToolsMenuTable.h"

namespace quor {
namespace {

using platform::testing::readTextFile;
using platform::testing::TempDir;
using platform::testing::writeTextFile;

// A start directory whose quor.ini lists the given slots ("unused" for the rest), and a PATH
// holding one program, fake-tool, which writes its working directory to a file.
class ToolsMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    start = dir.file("Quor");
    bin = dir.file("bin");
    std::filesystem::create_directories(start + "/quordata");
    // The script writes ran.tmp and then renames it, so the file waitForRun polls for appears with
    // its content complete.
    writeTextFile(bin + "/fake-tool", "#!/bin/sh\npwd > \"" + dir.file("ran") + ".tmp\"\nmv \"" +
                                          dir.file("ran") + ".tmp\" \"" + dir.file("ran") + "\"\n");
    ::chmod((bin + "/fake-tool").c_str(), 0755);
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const char* old = std::getenv("PATH");
    savedPath = old ? old : "";
    ::setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
  }
  void TearDown() override { ::setenv("PATH", savedPath.c_str(), 1); }

  // Writes slots 0 to keys - 1; a smaller count leaves the later keys out of the file, which read
  // treats differently from "unused".
  void writeSlots(const std::map<int, std::string>& values, int keys = 10) {
    std::string ini = "[DynamicToolsMenu]\n";
    for (int i = 0; i < keys; ++i) {
      auto it = values.find(i);
      ini += "ToolsMenuItem" + std::to_string(i) + "=" +
             (it == values.end() ? "unused" : it->second) + "\n";
    }
    writeTextFile(start + "/quordata/quor.ini", ini);
  }

  // Polls for about 5 seconds at most (500 waits of 10 ms), since a detached program cannot be
  // waited for as a child.
  std::string waitForRun() {
    for (int i = 0; i < 500 && !std::filesystem::exists(dir.file("ran")); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return readTextFile(dir.file("ran"));
  }

  TempDir dir;
  std::string start, bin, savedPath;
};

TEST_F(ToolsMenu, ItemsComeFromTheSlotsWithAProgramOnPath) {
  writeSlots({{2, "Text Editor,fake-tool"},
              {7, ",Shell, fake-tool --x"},
              {4, "Editor"},
              {5, "Viewer,no-such-tool"}});
  RecordedBoxes sink;
  ToolsMenuTable table;
  table.read(start, {});
  EXPECT_TRUE(sink.shown().empty());
  // The command id is 32808 plus the slot: 2 gives 32810, 7 gives 32815. In slot 7 the leading
  // comma, the blank before the program and its argument are dropped; slots 4 and 5 name no
  // program that can be found and are left out without a box.
  EXPECT_EQ(table.items(),
            (std::vector<ToolsMenuItem>{{2, 32810, "Text Editor"}, {7, 32815, "Shell"}}));
  EXPECT_EQ(table.program(7), bin + "/fake-tool");
  EXPECT_EQ(table.program(4), "");
}

TEST_F(ToolsMenu, BadAndMissingKeysShowBoxesAndLeaveFreeSlots) {
  // Slots 3 and 6 have a key but no usable text and get a box apiece; slots 8 and 9 have no key,
  // and the two together give a single box.
  writeSlots({{3, ""}, {6, ",,,"}}, 8);
  RecordedBoxes sink;
  ToolsMenuTable table;
  table.read(start, {});
  EXPECT_TRUE(table.items().empty());
  EXPECT_EQ(sink.texts(),
            (std::vector<std::string>{"Tools Menu Error in quor.ini file.  ToolsMenuItem3",
                                      "Tools Menu Error in quor.ini file.  ToolsMenuItem6",
                                      "Could not read quordata/quor.ini file."}));
  for (const auto& box : sink.shown()) {
    EXPECT_EQ(box.caption, "info");
    EXPECT_TRUE(box.foreground);
  }
}

TEST_F(ToolsMenu, RunToolStartsFromTheStartDirectoryOrSaysWhy) {
  ToolsMenuTable table;
  std::vector<std::pair<std::string, std::optional<std::string>>> started;
  bool answer = true;
  auto starter = [&](const std::string& path, const std::optional<std::string>& directory) {
    started.emplace_back(path, directory);
    return answer;
  };
  writeSlots({{0, "Relative,bin/fake-tool"}, {1, "Absolute,fake-tool"}});
  std::filesystem::create_directories(start + "/bin");
  std::filesystem::copy_file(bin + "/fake-tool", start + "/bin/fake-tool");
  {
    platform::testing::ScopedRecordingSink quiet;
    // bin/fake-tool is relative, so read finds it because the current directory is the start
    // directory here; runTool later joins it to start itself.
    platform::CurrentDirectoryGuard here(start);
    table.read(start, {});
  }
  ASSERT_EQ(table.program(0), "bin/fake-tool");

  RecordedBoxes sink;
  table.runTool(0, start, {}, starter);
  table.runTool(1, start, {}, starter);
  EXPECT_EQ(started, (std::vector<std::pair<std::string, std::optional<std::string>>>{
                         {start + "/bin/fake-tool", start}, {bin + "/fake-tool", std::nullopt}}));
  EXPECT_TRUE(sink.shown().empty());

  // Slot 5 is unused, so the starter is not called. The call after it reaches the starter but gets
  // false, hence three recorded starts and two boxes.
  table.runTool(5, start, {}, starter);
  answer = false;
  table.runTool(1, start, {}, starter);
  ASSERT_EQ(sink.shown().size(), 2u);
  EXPECT_EQ(sink.shown()[0].caption, "Tool Product Information");
  EXPECT_EQ(sink.shown()[0].text.rfind(
                "Tool not found.  This optional tool has not been installed.\n", 0),
            0u);
  EXPECT_EQ(sink.shown()[1].caption, "Tool Execution Error");
  EXPECT_EQ(sink.shown()[1].text, bin + "/fake-tool not found.");
  EXPECT_EQ(started.size(), 3u);
}

TEST_F(ToolsMenu, StartDetachedRunsInItsDirectoryAndLeavesNoChild) {
  const std::string work = dir.file("work");
  std::filesystem::create_directories(work);
  ASSERT_TRUE(platform::startDetached(bin + "/fake-tool", work));
  EXPECT_EQ(waitForRun(), work + "\n");
  // The intermediate child has been reaped and the program is not ours.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  // ECHILD means the process has no children at all; for one still running waitpid would have
  // returned 0, and for an unreaped one its process id.
  EXPECT_EQ(errno, ECHILD);

  EXPECT_FALSE(platform::startDetached(bin + "/no-such-tool", std::nullopt));
  EXPECT_FALSE(platform::startDetached(bin + "/fake-tool", dir.file("missing")));
  EXPECT_EQ(platform::findOnPath("fake-tool"), bin + "/fake-tool");
  EXPECT_EQ(platform::findOnPath("no-such-tool"), std::nullopt);
}

}  // namespace
}  // namespace quor
