/*
 * Tests the library dialog and the module notes against real folders. The fixture builds a start
 * directory with a library tree beside it, made of good libraries and near misses, and the tests
 * drive the form through the calls a user's actions would cause. Message boxes go to a recording
 * sink, so their texts and number can be checked, and a fake viewer stands in for the desktop's.
 * The last test leaves the fixture aside and reads the run layout that START_DIR names, so it
 * depends on the files there.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "formsTestSupport.h"
#include "platform/testing/TempDir.h"
#include "quor/app/forms/SelectIPmoduleForm.h"
#include "quor/app/forms/moduleNotes.h"

namespace quor {
namespace {

using platform::testing::readTextFile;

using platform::testing::TempDir;
using platform::testing::writeTextFile;

// A start directory with its libraries beside it.
class DialogRules : public ::testing::Test {
 protected:
  void SetUp() override {
    start = dir.file("run/Quor");
    root = dir.file("run/libraries");
    std::filesystem::create_directories(start + "/quordata");
    writeTextFile(root + "/Corvane A/G01.amm", "MACRO: Inverting Gain\nENDMACRO:\n");
    // The name extends "Corvane A", so a prefix search has two candidates to tell apart.
    writeTextFile(root + "/Corvane AB/x.amm", "IPMODULE: X\nENDIPMODULE:\n");
    // The extension is in the wrong case, so zlib must not be listed.
    writeTextFile(root + "/zlib/x.AMM", "MACRO: Z\nENDMACRO:\n");
    writeTextFile(root + "/docs/readme.txt", "text\n");
    // A module lying directly in the root belongs to no library and must not create one.
    writeTextFile(root + "/y.amm", "MACRO: Y\nENDMACRO:\n");
    // Repeated blanks, a tab and CRLF line ends exercise the line splitting. The second block has
    // no date, so a date carried over from the first would show.
    writeTextFile(root + "/libA/two.amm",
                  "MACRO:   Low   Pass\tFilter\r\nDATE:   2024-01-05 rev B\r\nENDMACRO:\r\n"
                  "IPMODULE: High Pass\r\nENDIPMODULE:\r\n");
    // A dangling link has a module's name but cannot be opened, so filling the list from libA
    // gives one "Problem" box.
    std::filesystem::create_symlink(root + "/libA/missing", root + "/libA/bad.amm");
  }

  // Replaces the whole settings file, so LibraryPath is the one key in it.
  void setLibraryPath(const std::string& value) {
    writeTextFile(start + "/quordata/quor.ini", "[Libraries]\nLibraryPath=" + value + "\n");
  }

  TempDir dir;
  std::string start;
  std::string root;
};

// The order is part of the check: "Corvane A" is put in front and the rest are sorted without
// regard to case. zlib and docs are absent because they hold no name ending in .amm.
const std::vector<std::string> Libraries{"Corvane A", "Corvane AB", "libA"};

TEST_F(DialogRules, SelectIPmoduleListsLibrariesEntriesAndDates) {
  RecordedBoxes sink;
  // Differs from the folder name libA in case, so finding index 2 shows that the search ignores
  // case.
  std::string library = "LIBa";
  SelectIPmoduleResult result;
  SelectIPmoduleForm form(start, library, result);
  form.init();
  EXPECT_EQ(form.libraries(), Libraries);
  EXPECT_EQ(form.selectedLibrary(), 2);
  // Sorted by text, not by place in the file: High Pass is the second block of two.amm but gets
  // index 0.
  EXPECT_EQ(form.shownEntries(),
            (std::vector<std::string>{"(two) High Pass", "(two) Low Pass Filter"}));
  ASSERT_EQ(sink.shown().size(), 1u);
  // The root is spelled as the start directory plus "/../libraries", so the expected text is built
  // the same way and not from the fixture's root.
  EXPECT_EQ(sink.shown()[0].text, "Cannot open IPmodule:  " + start + "/../libraries/libA/bad.amm");
  EXPECT_EQ(sink.shown()[0].caption, "Problem");
  EXPECT_TRUE(sink.shown()[0].foreground);

  EXPECT_FALSE(form.notesEnabled());
  form.selectEntry(1);
  EXPECT_EQ(form.title(), "Select IPmodule - (Macro date:  2024-01-05 rev B)");
  EXPECT_EQ(form.entryText(), "(two) Low Pass Filter");
  EXPECT_TRUE(form.notesEnabled());
  // This block has no date line, so the title has to fall back to the bare caption after the dated
  // entry before it.
  form.selectEntry(0);
  EXPECT_EQ(form.title(), "Select IPmodule");
  ASSERT_TRUE(form.accept());
  EXPECT_EQ(result.library, "libA");
  EXPECT_EQ(result.entry, "(two) High Pass");

  // A library change empties the field and disables the notes.
  form.selectLibrary(0);
  EXPECT_EQ(form.entryText(), "");
  EXPECT_FALSE(form.notesEnabled());
  EXPECT_EQ(form.shownEntries(), std::vector<std::string>{"(G01) Inverting Gain"});
}

TEST_F(DialogRules, SelectIPmodulePreselects) {
  struct Case {
    std::string given, written, box;
    int selected;
  };
  // Just the empty name is replaced by the library found; the others keep the caller's spelling,
  // even on a match. The last case matches nothing, so it gets the box and index 0.
  for (const Case& c : {Case{"", "Corvane A", "", 0}, Case{"LIBa", "LIBa", "", 2},
                        Case{"corvane ab", "corvane ab", "", 1},
                        Case{"macro384.lib", "macro384.lib", "Cannot find macro384.lib file", 0}}) {
    SCOPED_TRACE(c.given);
    RecordedBoxes sink;
    std::string library = c.given;
    SelectIPmoduleResult result;
    SelectIPmoduleForm form(start, library, result);
    form.init();
    EXPECT_EQ(library, c.written);
    EXPECT_EQ(form.selectedLibrary(), c.selected);
    std::vector<std::string> boxes;
    // Opening libA also gives the box for bad.amm, captioned "Problem"; the filter keeps the
    // "PROBLEM" boxes of the library search.
    for (const auto& box : sink.shown())
      if (box.caption == "PROBLEM") boxes.push_back(box.text);
    EXPECT_EQ(boxes, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
  }
}

TEST_F(DialogRules, SelectIPmoduleReadsLibraryPathLikeTheScripts) {
  // The tree moves in two steps to a place below the start directory, so nothing is left at the
  // default location.
  std::filesystem::rename(root, dir.file("elsewhere"));
  const std::string moved = dir.file("elsewhere");
  std::filesystem::create_directories(start + "/sub");
  std::filesystem::rename(moved, start + "/sub/libs");
  // The same folder is written as an absolute path, with a closing slash, relative to the start
  // directory and with backslashes; all four must give the same list.
  for (const std::string& value : {start + "/sub/libs", start + "/sub/libs/",
                                   std::string("sub/libs/"), std::string("sub\\libs\\")}) {
    SCOPED_TRACE(value);
    setLibraryPath(value);
    RecordedBoxes sink;
    std::string library;
    SelectIPmoduleResult result;
    SelectIPmoduleForm form(start, library, result);
    form.init();
    EXPECT_EQ(form.libraries(), Libraries);
  }
  // Empty is unset: the libraries beside the start directory, here none.
  setLibraryPath("");
  RecordedBoxes sink;
  std::string library;
  SelectIPmoduleResult result;
  SelectIPmoduleForm form(start, library, result);
  form.init();
  EXPECT_TRUE(form.libraries().empty());
  ASSERT_EQ(sink.shown().size(), 1u);
  EXPECT_EQ(sink.shown()[0].text,
            "No circuit IPmodule library files (*.lib) found\nin " + start + "/../libraries");
  // With no library there is no entry to select, so accept() refuses and adds the second box.
  EXPECT_FALSE(form.accept());
  ASSERT_EQ(sink.shown().size(), 2u);
  EXPECT_EQ(sink.shown()[1].text, "Select a subcircuit or Cancel");
  EXPECT_EQ(sink.shown()[1].caption, "info");
}

TEST_F(DialogRules, SelectIPmoduleSaysWhyALibraryCannotBeListed) {
  RecordedBoxes sink;
  std::string library = "Corvane A";
  SelectIPmoduleResult result;
  SelectIPmoduleForm form(start, library, result);
  form.init();
  // The folder goes after init() has listed it, so index 2 is still valid and the failure comes
  // from reading the folder.
  std::filesystem::remove_all(root + "/libA");
  form.selectLibrary(2);
  EXPECT_TRUE(form.shownEntries().empty());
  // init() opened "Corvane A" and not libA, so the box for bad.amm does not appear and this one
  // stands alone.
  ASSERT_EQ(sink.shown().size(), 1u);
  EXPECT_EQ(sink.shown()[0].text, "No such file or directory");
  EXPECT_EQ(sink.shown()[0].caption, "Error");
  EXPECT_EQ(sink.shown()[0].icon, platform::MessageIcon::Information);
  EXPECT_FALSE(sink.shown()[0].foreground);
}

TEST_F(DialogRules, SelectIPmoduleCountsOnlyTheFirst255CharactersOfALine) {
  // The tail of a long line would otherwise start a block of its own.
  writeTextFile(root + "/libA/long.amm",
                "MACRO: Long\n" + std::string(250, ' ') + "comment MACRO: Tail\nENDMACRO:\n");
  RecordedBoxes sink;
  std::string library = "libA";
  SelectIPmoduleResult result;
  SelectIPmoduleForm form(start, library, result);
  form.init();
  // The long line must add no entry, so long.amm contributes one name beside the two of two.amm.
  EXPECT_EQ(form.shownEntries(),
            (std::vector<std::string>{"(long) Long", "(two) High Pass", "(two) Low Pass Filter"}));
}

// Records the path of each call, also when it answers false, so a refused file can be told from
// one never offered.
class FakeViewer : public DesktopViewer {
 public:
  bool open(const std::string& path) override {
    opened.push_back(path);
    return answer;
  }
  std::vector<std::string> opened;
  bool answer = true;
};

TEST_F(DialogRules, NotesAreCopiedAndOpened) {
  const std::string notes = "<html><body>G01 notes \xc2\xb5</body></html>\n";
  // The name differs from the entry's G01 in case, and the copy keeps the extension as the file
  // spells it, hence file0.HTML below. The non-ASCII bytes in the text show that the content is
  // copied unchanged.
  writeTextFile(root + "/Corvane A/g01.HTML", notes);
  FakeViewer viewer;
  RecordedBoxes sink;
  showModuleNotes(start, "Corvane A", "(G01) Inverting Gain", viewer, {});
  // Has to stop the test on failure, because the next line reads element 0.
  ASSERT_EQ(viewer.opened, std::vector<std::string>{start + "/tmpChm/file0.HTML"});
  EXPECT_EQ(readTextFile(viewer.opened[0]), notes);
  EXPECT_TRUE(sink.shown().empty());
  // A second press replaces the copy, which a viewer may still hold open.
  showModuleNotes(start, "Corvane A", "(G01) Inverting Gain", viewer, {});
  EXPECT_EQ(viewer.opened.back(), start + "/tmpChm/file0.HTML");
  // Drops the repeated path so that the count at the end covers three calls: file0, file1 and the
  // refused one.
  viewer.opened.pop_back();

  // A folder in the way moves the copy to the next name.
  std::filesystem::remove(start + "/tmpChm/file0.HTML");
  std::filesystem::create_directories(start + "/tmpChm/file0.HTML");
  writeTextFile(start + "/tmpChm/file0.HTML/inside", "x");
  showModuleNotes(start, "Corvane A", "(G01) Inverting Gain", viewer, {});
  EXPECT_EQ(viewer.opened.back(), start + "/tmpChm/file1.HTML");
  // The clean-up before copying must leave the folder and its content alone.
  EXPECT_TRUE(std::filesystem::exists(start + "/tmpChm/file0.HTML/inside"));

  viewer.answer = false;
  // The first call fails at the viewer, the second because two.amm has no notes. Both give the
  // same caption, but the second never reaches the viewer.
  showModuleNotes(start, "Corvane A", "(G01) Inverting Gain", viewer, {});
  showModuleNotes(start, "libA", "(two) High Pass", viewer, {});
  ASSERT_EQ(sink.shown().size(), 2u);
  for (const auto& box : sink.shown()) EXPECT_EQ(box.caption, "Help is Unavailable");
  EXPECT_EQ(sink.shown()[1].text,
            "Help for this IPmodule is not available:  \n" + start + "/../libraries/libA/two");
  EXPECT_EQ(viewer.opened.size(), 3u);
}

// What the second and third chip models preselect ships with the run layout, so that every
// Select IPmodule on them opens without a box.
TEST(SelectIPmoduleRunLayout, TheTwinsLibraryIsPreselectedSilently) {
  RecordedBoxes sink;
  std::string library = "macro384.lib";
  SelectIPmoduleResult result;
  SelectIPmoduleForm form(START_DIR, library, result);
  form.init();
  EXPECT_TRUE(sink.shown().empty());
  // Stops the test before a negative index could be cast to a huge unsigned one.
  ASSERT_GE(form.selectedLibrary(), 0);
  EXPECT_EQ(form.libraries()[static_cast<std::size_t>(form.selectedLibrary())], "macro384.lib");
  EXPECT_EQ(
      form.shownEntries(),
      (std::vector<std::string>{"(C01) Comparator", "(G01) Inverting Gain", "(INT01) Integrator",
                                "(RAW01) Direct Capacitor Codes", "(SGAIN) Script Gain"}));
}

}  // namespace
}  // namespace quor
