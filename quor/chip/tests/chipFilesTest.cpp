// Configuration data files: the eight forms written through the chip model, read back by srecord,
// the names offered, the S-record address rule, and failed saves.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "chipTestSupport.h"
#include "platform/lineReader.h"
#include "platform/saveFile.h"
#include "platform/testing/scriptedFileDialogs.h"
#include "quor/chip/ConfigOutput.h"
#include "quor/chip/configFiles.h"

namespace quor::testing {
namespace {

namespace fs = std::filesystem;

// Checks the configuration files the chip model saves, both byte by byte and through the srecord
// tools. The fixture's writeForm queues a path, and an address where one is needed, then has the
// chip write one form; roundTrips does this for the eight forms and compares what srecord reads
// back with the plain binary. The other tests look at the dialog request, the sounds, the status
// line and the message boxes the bench records. Scripted answers have to be queued before the
// write that uses them.
const std::string Demo = std::string(SOURCE_DATA) + "/Circuits/demo-rt73b15.ckt";

class ConfigFiles : public ChipTest {
 protected:
  // The path keeps its "/../" part. The status line and the error text are compared with dir_ as
  // plain text, so the path must not be normalised on one side alone.
  ConfigFiles() : dir_(bench.startDirectory() + "/../out") { fs::create_directories(dir_); }

  // Writes form `code` of the bench's design to dir/name; the S-record forms at `address`.
  std::string writeForm(int code, const std::string& name, const std::string& address = "0") {
    const std::string path = dir_ + "/" + name;
    dialogs.answer(path);
    const ConfigFileForm* form = configFileForm(code);
    // A width of 0 means the form takes no start address, so no answer is queued. For the S-record
    // forms the dialog runs inside writeConfigFile, so the answer has to be there first.
    if (form->addressWidth() != 0) bench.ui.answerSRecordAddress(address);
    chip().writeConfigFile(code);
    return path;
  }

  // A failed ASSERT returns from this helper alone; the calling test goes on with whatever was
  // loaded.
  void loadDemo() {
    chip().setPathName(Demo);
    platform::LineReader in(Demo, 256);
    ASSERT_TRUE(in.isOpen());
    ASSERT_EQ(parts().files.readCircuitFile(in), 1);
  }

  // All eight forms of the design, and what srecord makes of them.
  void roundTrips() {
    const std::string bin = writeForm(11, "x.bin");
    const std::string rbin = writeForm(12, "x-r.bin");
    // Built after two files were written, so the match below also shows that writing left the
    // image as it was.
    const std::string imageHex = parts().config.buildConfigImage();
    EXPECT_EQ(readText(bin),
              std::string(reinterpret_cast<const char*>(imageBytes(imageHex).data()), 874));
    // One S-record case. 874 bytes from 0 end at 0x369, and from 0x100 at 0x469, which is the
    // range srec_info must report. The width counts address bytes, perLine data bytes, and binary
    // points to the plain file with the same bit order.
    struct SForm {
      int code;
      const char* name;
      const char* address;
      const char* range;
      const char* offset;
      int width;
      int perLine;
      const std::string* binary;
    };
    for (const SForm& f :
         {SForm{7, "x.ms1", "0", "Data:   0000 - 0369", "", 2, 16, &bin},
          SForm{8, "x-r.ms1", "0", "Data:   0000 - 0369", "", 2, 16, &rbin},
          SForm{9, "x.ms2", "100", "Data:   0100 - 0469", " -offset -0x100", 3, 32, &bin},
          SForm{10, "x-r.ms2", "100", "Data:   0100 - 0469", " -offset -0x100", 3, 32, &rbin}}) {
      SCOPED_TRACE(f.name);
      const std::string path = writeForm(f.code, f.name, f.address);
      std::string info;
      EXPECT_EQ(run(std::string(SREC_INFO) + " " + quoted(path), &info), 0);
      EXPECT_NE(info.find(f.range), std::string::npos) << info;
      const std::string back = dir_ + "/back.bin";
      // The offset of -0x100 brings the S2 data back to address 0. Without it the binary would
      // start with 256 bytes of filler and the comparison would fail.
      ASSERT_EQ(run(std::string(SREC_CAT) + " " + quoted(path) + f.offset + " -o " + quoted(back) +
                    " -binary"),
                0);
      EXPECT_EQ(readText(back), readText(*f.binary));
      const std::string ref = dir_ + "/ref.txt";
      const std::string offset = f.width == 3 ? " -offset 0x100" : "";
      // srecord makes its own S-record file from the binary with the same address width, line
      // length and CRLF endings. Header and count records are switched off because the chip's
      // files have none.
      ASSERT_EQ(run(std::string(SREC_CAT) + " " + quoted(*f.binary) + " -binary" + offset + " -o " +
                    quoted(ref) + " -motorola -address-length=" + std::to_string(f.width) +
                    " -obs=" + std::to_string(f.perLine) +
                    " -disable=header -disable=data-count -line-termination=crlf"),
                0);
      // Comparing the text also fixes line splitting and checksums, which the read back would not.
      // The termination is added by hand and is the same S9 for the S2 files; its checksum is the
      // complement of 03 + 00 + 00, so FC.
      EXPECT_EQ(readText(path), readText(ref) + "S9030000FC\r\n");
    }
    for (const auto& [code, name, binary] :
         {std::tuple{5, "x.ahf", &bin}, std::tuple{6, "x-r.ahf", &rbin}}) {
      SCOPED_TRACE(name);
      const std::string path = writeForm(code, name);
      const std::string text = readText(path);
      // Each byte takes four characters, two digits and CRLF: 874 * 4 = 3496.
      ASSERT_EQ(text.size(), 3496u);
      for (std::size_t i = 0; i < text.size(); i += 4) {
        ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(text[i])) &&
                    std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                    text.substr(i + 2, 2) == "\r\n")
            << i;
      }
      // isxdigit also accepts small letters, so upper case needs its own check.
      EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos);
      const std::string back = dir_ + "/back.bin";
      ASSERT_EQ(run(std::string(SREC_CAT) + " " + quoted(path) + " -needham-hexadecimal -o " +
                    quoted(back) + " -binary"),
                0);
      EXPECT_EQ(readText(back), readText(*binary));
    }
    // Reversing the bits of the straight file with srecord must give the reversed form, which
    // checks the bit order without relying on the chip's own reversal.
    const std::string flipped = dir_ + "/flipped.bin";
    ASSERT_EQ(run(std::string(SREC_CAT) + " " + quoted(bin) + " -binary -bit-reverse -o " +
                  quoted(flipped) + " -binary"),
              0);
    EXPECT_EQ(readText(flipped), readText(rbin));
  }

  platform::testing::ScopedScriptedFileDialogs dialogs;
  std::string dir_;
};

TEST_F(ConfigFiles, EmptyDesignRoundTripsThroughSrecord) {
  roundTrips();
  EXPECT_EQ(readText(dir_ + "/x.ahf").substr(0, 20), "13\r\n85\r\n02\r\nB7\r\n00\r\n");
  // These are the bytes above with their bits reversed: 13 is 00010011, which becomes 11001000,
  // C8.
  EXPECT_EQ(readText(dir_ + "/x-r.ahf").substr(0, 20), "C8\r\nA1\r\n40\r\nED\r\n00\r\n");
  EXPECT_EQ(fs::file_size(dir_ + "/x.bin"), 874u);
  // The S1 file's first line, its 55th and the termination.
  const std::string s1 = readText(dir_ + "/x.ms1");
  EXPECT_EQ(s1.substr(0, 8), "S1130000");
  // 54 full lines of 16 bytes cover 864, so the 55th starts at 0x360 with the last 10. Its count
  // is 10 + 2 address bytes + 1 checksum = 13, 0D.
  EXPECT_NE(s1.find("\r\nS10D0360"), std::string::npos);
  EXPECT_EQ(s1.substr(s1.size() - 12), "S9030000FC\r\n");
  // 32 data bytes + 3 address bytes + 1 checksum = 36, the count 24 after S2.
  EXPECT_EQ(readText(dir_ + "/x.ms2").substr(0, 10), "S224000100");
  EXPECT_TRUE(bench.sink.shown().empty());
}

TEST_F(ConfigFiles, DemoDesignRoundTripsThroughSrecord) {
  loadDemo();
  roundTrips();
  EXPECT_TRUE(bench.sink.shown().empty());
}

TEST_F(ConfigFiles, TheSaveDialogAndTheCues) {
  bench.chip().setPathName("/somewhere/amp.ckt");
  // Sound on: the bell waits before the image, and plays again when written.
  ChipSettingsRecord record = chip().copyChipState(0);
  record.sound = 1;
  chip().setSettings(record, bench.iniPath());
  writeForm(5, "amp.ahf");
  ASSERT_EQ(dialogs.requests().size(), 1u);
  const platform::FileDialogRequest& r = dialogs.requests()[0].request;
  EXPECT_EQ(r.filter, "All Files (*)");
  EXPECT_EQ(r.defaultSuffix, "ahf");
  EXPECT_EQ(r.initialName, "amp.ahf");
  EXPECT_TRUE(r.confirmOverwrite);
  EXPECT_EQ(bench.frame.calls().back(), "setStatusText(Written to: " + dir_ + "/amp.ahf)");
  ASSERT_EQ(bench.sound.calls().size(), 2u);
  using Kind = platform::RecordingSoundPlayer::Call::Kind;
  EXPECT_EQ(bench.sound.calls()[0].kind, Kind::PlayAndWait);
  EXPECT_EQ(bench.sound.calls()[1].kind, Kind::PlayAsync);
  EXPECT_EQ(bench.sound.calls()[1].path, bench.startDirectory() + "/quordata/bell.wav");

  // Cancelled: nothing written, nothing shown.
  dialogs.answer(std::nullopt);
  chip().writeConfigFile(12);
  EXPECT_EQ(dialogs.requests().back().request.initialName, "amp-r.bin");
  EXPECT_FALSE(fs::exists(dir_ + "/amp-r.bin"));
  // The count is still 2, so a cancelled dialog plays neither the waiting bell nor the closing
  // one.
  EXPECT_EQ(bench.sound.calls().size(), 2u);
  EXPECT_TRUE(bench.sink.shown().empty());

  // An unsaved design.
  chip().setPathName("");
  dialogs.answer(std::nullopt);
  chip().writeConfigFile(5);
  EXPECT_EQ(dialogs.requests().back().request.initialName, "Untitled.ahf");
}

TEST(ConfigFileNames, DefaultNames) {
  struct Case {
    const char* file;
    const char* suffix;
    const char* name;
  };
  // A lower-case ".ckt" is replaced only when something stands before it; otherwise the suffix is
  // appended to the whole name. An empty name gives the bare suffix, so "Untitled" is not supplied
  // here.
  for (const Case& c : {Case{"amp.ckt", ".ahf", "amp.ahf"}, Case{"amp.ckt", "-r.bin", "amp-r.bin"},
                        Case{"x.CKT", ".ahf", "x.CKT.ahf"}, Case{".ckt", ".ahf", ".ckt.ahf"},
                        Case{"", ".ahf", ".ahf"}}) {
    EXPECT_EQ(defaultConfigFileName(c.file, c.suffix), c.name) << c.file;
  }
}

TEST(ConfigFileNames, StartAddressRule) {
  struct Case {
    const char* text;
    int width;
    bool taken;
  };
  // The start plus the 874 bytes (0x36A) must still fit the address width: FC95 + 36A = FFFF is
  // taken, FC96 would give 10000 and is refused. Signs, a 0x prefix, a leading space and empty
  // text are refused too.
  for (const Case& c :
       {Case{"0", 2, true}, Case{"FC95", 2, true}, Case{"fc95", 2, true}, Case{"FC96", 2, false},
        Case{"-1", 2, false}, Case{"+5", 2, false}, Case{"0x10", 2, false}, Case{"xyz", 2, false},
        Case{"", 2, false}, Case{" 5", 2, false}, Case{"FFFC95", 3, true}, Case{"FFFC96", 3, false},
        Case{"1000000", 3, false}}) {
    std::uint32_t address = 0;
    EXPECT_EQ(parseSRecordAddress(c.text, c.width, address), c.taken) << c.text;
  }
}

TEST_F(ConfigFiles, EscapeWritesFromAddressZero) {
  const std::string path = writeForm(7, "esc.ms1", "0");
  EXPECT_EQ(readText(path).substr(0, 8), "S1130000");
  // The 2 is the address width in bytes that the dialog is asked for.
  EXPECT_EQ(bench.ui.calls().back(), "runSRecordAddressDialog(2)");
}

TEST_F(ConfigFiles, AFailedSaveKeepsTheOldFile) {
  const std::string path = dir_ + "/old.ahf";
  writeText(path, "old contents");
  ChipSettingsRecord record = chip().copyChipState(0);
  record.sound = 1;
  chip().setSettings(record, bench.iniPath());
  // Each failed save opens a message box, and no answers are scripted for them one by one.
  bench.sink.answerFirstButtonWhenUnscripted();
  auto expectFailure = [&](const std::string& target) {
    // back() on an empty list is undefined, so the check must come first and leave the lambda.
    ASSERT_FALSE(bench.sink.shown().empty());
    EXPECT_EQ(bench.sink.shown().back().text,
              "Cannot open file " + target + " for Writing.  Nothing was written...");
    EXPECT_EQ(bench.sink.shown().back().caption, "info");
    EXPECT_EQ(bench.frame.calls().back(),
              "setStatusText(Configuration data write-to-file failed...)");
    EXPECT_EQ(bench.sound.calls().back().path, bench.startDirectory() + "/quordata/error.wav");
  };
  for (platform::SaveStep step :
       {platform::SaveStep::Open, platform::SaveStep::Write, platform::SaveStep::Flush,
        platform::SaveStep::Close, platform::SaveStep::Rename}) {
    // The forced failure lasts for one pass of the loop. Whichever step fails, even the final
    // rename, the message is the same and the old contents remain.
    const platform::ScopedSaveFailure failure(step);
    writeForm(5, "old.ahf");
    expectFailure(path);
    EXPECT_EQ(readText(path), "old contents");
  }
  // No failure is forced here: the directory does not exist, so opening the file fails by itself.
  const std::string missing = dir_ + "/no such folder/x.ahf";
  dialogs.answer(missing);
  chip().writeConfigFile(5);
  expectFailure(missing);
  // Five forced failures and the missing directory make six boxes. As the texts repeat, this count
  // is what shows that each save reported its own failure.
  EXPECT_EQ(bench.sink.shown().size(), 6u);
}

}  // namespace
}  // namespace quor::testing
