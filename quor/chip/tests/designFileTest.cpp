// Design files on the wrong chip, cut short or holding no design at all: each chip's reader refuses
// the others' designs before changing anything, and the load-errors text names what went wrong.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "chipTestSupport.h"
#include "platform/testing/recordingMessageSink.h"
#include "quor/chip/designFileChip.h"
#include "quor/chip/newChipModel.h"
#include "quor/chip/testing/HeadlessChip.h"
#include "twinSupport.h"

namespace quor::testing {
namespace {

const char* const NoDesign = "\r\nThe file holds no design.\r\n";
const char* const EndsEarly = "\r\nThe file ends early: the rest of the design is missing.\r\n";

std::string demo(DesignChip chip) {
  switch (chip) {
    case DesignChip::QXCA384:
      return std::string(SOURCE_DATA) + "/Circuits/demo-qxca384.ckt";
    case DesignChip::QXCA459:
      return std::string(SOURCE_DATA) + "/Circuits/demo-qxca459.ckt";
    default:
      return std::string(SOURCE_DATA) + "/Circuits/demo-rt73b15.ckt";
  }
}

std::function<std::unique_ptr<ChipModel>(ChipUi&)> maker(DesignChip chip) {
  if (chip == DesignChip::QXCA384) return twinMaker(2);
  if (chip == DesignChip::QXCA459) return twinMaker(3);
  return {};
}

// The lines of a text, each with its "\n".
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    out.push_back(text.substr(start, end - start));
    start = end;
  }
  return out;
}

// The text without the section that starts at the keyword line, up to its END: line.
std::string withoutSection(const std::string& text, const std::string& keyword) {
  std::string out;
  bool skipping = false;
  for (const std::string& line : linesOf(text)) {
    if (line == keyword + "\n") skipping = true;
    if (!skipping) out += line;
    if (skipping && line == "END:\n") skipping = false;
  }
  return out;
}

// The text up to and including the n-th line after the first line equal to the keyword.
std::string cutAfter(const std::string& text, const std::string& keyword, int n) {
  std::string out;
  int left = -1;
  for (const std::string& line : linesOf(text)) {
    out += line;
    if (left < 0 && line == keyword + "\n") left = n;
    if (left == 0) break;
    if (left > 0) --left;
  }
  return out;
}

DesignChip chipOfText(const std::string& text, std::size_t limit = MaxDesignFileSize) {
  const std::string path = ::testing::TempDir() + "chip-of.ckt";
  writeText(path, text);
  platform::LineReader in(path, 256);
  std::vector<platform::TextLine> read;
  const DesignChip chip = readDesignFileChip(in, read, limit);
  // What was read ahead is the file as far as it went, line by line (the line ends as LF).
  std::string again;
  for (const platform::TextLine& line : read) again += line.text + (line.overlong ? "" : "\n");
  std::string lf = text;
  for (std::size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) {
    lf.erase(at, 1);
  }
  EXPECT_EQ(again, lf.substr(0, again.size()));
  return chip;
}

TEST(DesignFileChip, TellsEachModelsFilesAndOnlyOnPlainEvidence) {
  const std::string first = readText(demo(DesignChip::RT73B15));
  const std::string second = readText(demo(DesignChip::QXCA384));
  const std::string third = readText(demo(DesignChip::QXCA459));
  // The first model's demo without its VERSION line, and with MACRO: records.
  std::string unversioned = first;
  unversioned.erase(unversioned.find("VERSION: 0\n"), 11);
  std::string oldMacros = unversioned;
  for (std::size_t at = oldMacros.find("IPMODULE:\n"); at != std::string::npos;
       at = oldMacros.find("IPMODULE:\n", at)) {
    oldMacros.replace(at, 10, "MACRO:\n");
  }
  std::string crlf;
  for (const std::string& line : linesOf(second)) crlf += line.substr(0, line.size() - 1) + "\r\n";
  std::string twinWithFirstSettings = second;
  twinWithFirstSettings.replace(twinWithFirstSettings.find("SETTINGS:\n3 "), 12, "SETTINGS:\n3 4 ");
  std::string twinWithIPmodule = third;
  twinWithIPmodule.replace(twinWithIPmodule.find("MACRO:\n"), 7, "IPMODULE:\n");
  struct Case {
    const char* name;
    std::string text;
    DesignChip chip;
  };
  const std::vector<Case> cases{
      {"first model", first, DesignChip::RT73B15},
      {"second model", second, DesignChip::QXCA384},
      {"third model", third, DesignChip::QXCA459},
      {"second model without wires", withoutSection(second, "WIRES:"), DesignChip::QXCA384},
      {"second model with CR LF", crlf, DesignChip::QXCA384},
      {"first model without VERSION", unversioned, DesignChip::RT73B15},
      {"first model with MACRO: records", oldMacros, DesignChip::RT73B15},
      {"a version line alone", "VERSION: 0\n", DesignChip::RT73B15},
      {"second model with 13 settings", twinWithFirstSettings, DesignChip::Unknown},
      {"third model with an IPMODULE: record", twinWithIPmodule, DesignChip::Unknown},
      {"no I/O cell block", withoutSection(second, "IOCELLS:"), DesignChip::Unknown},
      {"an I/O cell block without END:", cutAfter(third, "IOCELLS:", 16), DesignChip::Unknown},
      {"an I/O cell line too long",
       withoutSection(second, "IOCELLS:") + "IOCELLS:\n" + std::string(300, '0') +
           "\n0 0\n0 0\n0 0\n0 0\n0 0\nEND:\n",
       DesignChip::Unknown},
      {"no design", "hello\nworld\n", DesignChip::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(chipOfText(c.text), c.chip);
  }
  // Past its limit a file does not tell.
  EXPECT_EQ(chipOfText(third, 100), DesignChip::Unknown);
}

struct ForeignCase {
  DesignChip model;
  DesignChip written;
  bool withoutWires;
};

void PrintTo(const ForeignCase& c, std::ostream* os) {
  *os << designChipName(c.model) << " reads " << designChipName(c.written)
      << (c.withoutWires ? " without wires" : "");
}

class ForeignDesign : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignDesign, IsRefusedBeforeAnythingChanges) {
  const ForeignCase& c = GetParam();
  ChipBench bench({}, maker(c.model));
  // The current design: one module at the first cell.
  ASSERT_NE(bench.placeAt(Library, G01, 1, 1), nullptr);
  const std::string before = writeDesign(bench.chip());
  const std::vector<Circuit*> modules = bench.parts().design.circuits();
  const ChipSettingsRecord settings = bench.parts().env.settings();

  std::string text = readText(demo(c.written));
  if (c.withoutWires) text = withoutSection(text, "WIRES:");
  // The cases run side by side under ctest: each writes a file of its own.
  const std::string path = ::testing::TempDir() + "foreign-" + std::to_string(::getpid()) + ".ckt";
  writeText(path, text);
  bench.ui.clearCalls();
  bench.ui.expectLoadErrors();
  readDesign(bench, path);

  const std::string refusal = "'" + path + "'\r\nwas written for the " + designChipName(c.written) +
                              " and cannot be loaded on the " + designChipName(c.model) + ".\r\n";
  EXPECT_EQ(bench.ui.calls(), (std::vector<std::string>{"runLoadErrorsDialog(" + refusal + ")",
                                                        "requestNewDocument"}));
  EXPECT_EQ(bench.parts().design.circuits(), modules);
  // The path is the document's, handed over before the read.
  bench.chip().setPathName(settings.pathName);
  EXPECT_EQ(bench.parts().env.settings(), settings);
  EXPECT_EQ(writeDesign(bench.chip()), before);
  EXPECT_EQ(readText(path), text);
}

INSTANTIATE_TEST_SUITE_P(
    EachChipEachOther, ForeignDesign,
    ::testing::Values(ForeignCase{DesignChip::RT73B15, DesignChip::QXCA384, false},
                      ForeignCase{DesignChip::RT73B15, DesignChip::QXCA384, true},
                      ForeignCase{DesignChip::RT73B15, DesignChip::QXCA459, false},
                      ForeignCase{DesignChip::QXCA384, DesignChip::RT73B15, false},
                      ForeignCase{DesignChip::QXCA384, DesignChip::QXCA459, false},
                      ForeignCase{DesignChip::QXCA459, DesignChip::RT73B15, false},
                      ForeignCase{DesignChip::QXCA459, DesignChip::QXCA384, false}));

// A few kilobytes of bytes that are no text, the same at every run.
std::string randomBytes() {
  std::string out;
  unsigned state = 12345;
  for (int i = 0; i < 4096; ++i) {
    state = state * 1103515245u + 12345u;
    out += static_cast<char>((state >> 16) & 0xff);
  }
  return out;
}

struct CutCase {
  const char* name;
  DesignChip model;
  std::string text;
  // The end of the load-errors text, and whether the program is asked for a new design.
  std::string errorsEnd;
  bool newDesign;
};

TEST(DesignFileEnd, TheLoadErrorsSayTheFileEndsEarlyOrHoldsNoDesign) {
  const std::string first = readText(demo(DesignChip::RT73B15));
  const std::string second = readText(demo(DesignChip::QXCA384));
  const std::string third = readText(demo(DesignChip::QXCA459));
  std::string unversioned = first;
  unversioned.erase(unversioned.find("VERSION: 0\n"), 11);
  const std::string lostWire = "\r\n1 wires could not be attached and were DELETED\r\n";
  const std::string notLoaded =
      "     Corvane A's '(G01) Inverting Gain' IPmodule was not loaded\r\n";
  const std::vector<CutCase> cases{
      {"first model, inside a wire", DesignChip::RT73B15, cutAfter(first, "WIRES:", 3),
       lostWire + EndsEarly, false},
      {"first model, inside a record", DesignChip::RT73B15, cutAfter(first, "IPMODULE:", 6),
       notLoaded + "\r\n" + EndsEarly, false},
      {"first model, no VERSION, inside a wire", DesignChip::RT73B15,
       cutAfter(unversioned, "WIRES:", 1), lostWire + EndsEarly, true},
      {"second model, inside a wire", DesignChip::QXCA384, cutAfter(second, "WIRES:", 1),
       lostWire + EndsEarly, false},
      {"third model, inside a record", DesignChip::QXCA459, cutAfter(third, "MACRO:", 6),
       notLoaded + EndsEarly, false},
      {"third model, inside the settings", DesignChip::QXCA459, cutAfter(third, "SETTINGS:", 1),
       EndsEarly, false},
      {"first model, random bytes", DesignChip::RT73B15, randomBytes(), NoDesign, true},
      {"second model, random bytes", DesignChip::QXCA384, randomBytes(), NoDesign, true},
      {"third model, an empty file", DesignChip::QXCA459, "", NoDesign, true},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChipBench bench({}, maker(c.model));
    bench.sink.answerFirstButtonWhenUnscripted();
    bench.ui.expectLoadErrors();
    const std::string path = ::testing::TempDir() + "cut.ckt";
    writeText(path, c.text);
    readDesign(bench, path);
    ASSERT_EQ(bench.ui.loadErrorTexts().size(), 1u);
    const std::string& errors = bench.ui.loadErrorTexts()[0];
    EXPECT_TRUE(errors.ends_with(c.errorsEnd)) << errors;
    // One line says it, once.
    EXPECT_EQ(errors.find(c.errorsEnd), errors.size() - c.errorsEnd.size()) << errors;
    EXPECT_EQ(bench.ui.newDocumentRequests(), c.newDesign ? 1 : 0);
  }
}

TEST(DesignFileEnd, WhatFollowsTheLastSectionIsNoCut) {
  // Lines after the closing END: are skipped as they always were, and say nothing.
  ChipBench bench;
  const std::string path = ::testing::TempDir() + "trailing.ckt";
  writeText(path, readText(demo(DesignChip::RT73B15)) + "a note of the user\n\n");
  readDesign(bench, path);
  EXPECT_TRUE(bench.ui.loadErrorTexts().empty());
  EXPECT_EQ(bench.parts().design.circuits().size(), 3u);
}

// A design followed by one line without an end, as long as the rest of the file: the read stops
// at the bound, in the middle of that line, and the file is refused as too large on every chip.
TEST(DesignFileSize, OneLongLineIsReadNoFurtherThanTheBound) {
  for (const DesignChip chip : {DesignChip::RT73B15, DesignChip::QXCA384, DesignChip::QXCA459}) {
    SCOPED_TRACE(designChipName(chip));
    const std::string path =
        ::testing::TempDir() + "long-line-" + std::to_string(::getpid()) + ".ckt";
    writeText(path, readText(demo(chip)));
    // A hole reads as NUL bytes and costs no disk.
    std::filesystem::resize_file(path, 16 * MaxDesignFileSize);
    ChipBench bench({}, maker(chip));
    bench.ui.expectLoadErrors();
    bench.chip().setPathName(path);
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    platform::LineReader in(stream, 256);
    EXPECT_EQ(bench.parts().files.readCircuitFile(in), 1);
    EXPECT_LE(std::ftell(stream), static_cast<long>(MaxDesignFileSize + 4096));
    std::fclose(stream);
    std::remove(path.c_str());
    EXPECT_EQ(bench.ui.loadErrorTexts(),
              std::vector<std::string>{"'" + path +
                                       "'\r\nis larger than any design (more than 1048576 bytes) "
                                       "and cannot be loaded.\r\n"});
    EXPECT_EQ(bench.ui.newDocumentRequests(), 1);
  }
}

// The design readers' fuzz targets read on a view without a device context, where nothing is
// drawn: what a model reads there, says and writes back is what it does on the image view, for
// every seed of those targets.
TEST(BlindView, ReadsEveryDesignAsTheImageViewDoes) {
  struct Reading {
    std::vector<std::string> boxes;
    std::vector<std::string> loadErrors;
    std::string written;
  };
  const auto read = [](const std::string& chip, const std::string& path,
                       FakeCanvasHost::DcKind view) {
    platform::testing::ScopedRecordingSink sink;
    sink.answerFirstButtonWhenUnscripted();
    HeadlessChip headless(START_DIR, chipModelFactory(chip), view);
    headless.ui.expectLoadErrors();
    headless.chip->setPathName(path);
    platform::LineReader in(path, 256);
    headless.parts().files.readCircuitFile(in);
    Reading r;
    for (const platform::MessageBox& box : sink.shown()) r.boxes.push_back(box.text);
    r.loadErrors = headless.ui.loadErrorTexts();
    headless.parts().files.writeCircuitFile(r.written);
    return r;
  };
  for (const std::string chip : {"QXCA217", "QXCA384", "QXCA459"}) {
    int seeds = 0;
    std::string folder = chip;
    for (char& c : folder) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& seed : std::filesystem::directory_iterator(std::string(SOURCE_DATA) +
                                                                "/../fuzz/corpus/ckt_" + folder)) {
      SCOPED_TRACE(chip + " " + seed.path().filename().string());
      const Reading image = read(chip, seed.path(), FakeCanvasHost::DcKind::Image);
      const Reading blind = read(chip, seed.path(), FakeCanvasHost::DcKind::None);
      EXPECT_EQ(blind.boxes, image.boxes);
      EXPECT_EQ(blind.loadErrors, image.loadErrors);
      EXPECT_EQ(blind.written, image.written);
      ++seeds;
    }
    EXPECT_GT(seeds, 0) << folder;
  }
}

}  // namespace
}  // namespace quor::testing
