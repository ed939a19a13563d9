// The second and third models' configuration data files: named after the design, written into the
// current directory without a dialog, read back by srecord.

#include <gtest/gtest.h>

#include <filesystem>

#include "chipEditSupport.h"
#include "platform/paths.h"
#include "platform/saveFile.h"
#include "quor/chip/ConfigOutput.h"
#include "quor/chip/configFiles.h"
#include "twinSupport.h"

namespace quor::testing {
namespace {

namespace fs = std::filesystem;
using Kind = platform::RecordingSoundPlayer::Call::Kind;

// One bench with the second model for each test, and a directory beside the start directory that
// takes the written files.
class TwinFiles : public ::testing::Test {
 protected:
  TwinFiles() : bench(twinOptions(), twinMaker(2)) {
    dir = bench.startDirectory() + "/../written";
    fs::create_directories(dir);
  }
  ChipModel& chip() { return bench.chip(); }
  ChipParts& parts() { return bench.parts(); }
  // Writes form `code` with `dir` current, as the designer runs it; the directory is restored.
  void write(int code) {
    const platform::CurrentDirectoryGuard here(dir);
    chip().writeConfigFile(code);
  }
  std::string at(const std::string& name) { return dir + "/" + name; }
  // The directory as the platform reports it when current. It may be spelled differently from dir,
  // which has a .. in it, and the status text uses this spelling.
  std::string cwd() {
    const platform::CurrentDirectoryGuard here(dir);
    return platform::startDirectory();
  }

  ChipBench bench;
  std::string dir;
};

TEST_F(TwinFiles, TheDemoInEightFormsReadBackBySrecord) {
  buildDemo(bench, 2);
  chip().setPathName("/elsewhere/demo.ckt");
  for (int code = 5; code <= 12; ++code) write(code);
  const std::string bin = readText(at("demo.bin"));
  const std::vector<std::uint8_t> image = imageBytes(parts().config.buildConfigImage());
  EXPECT_EQ(bin, std::string(image.begin(), image.end()));
  // The image has 874 bytes. As hex text each takes two digits and CR LF, 874 * 4 = 3496. With 16
  // bytes a record there are 54 full lines of 44 characters, one of 32 and the end record of 12,
  // 2420 in all. With 32 bytes it is 27 * 78 + 34 + 12 = 2152.
  const struct {
    const char* name;
    std::uintmax_t size;
  } sizes[] = {{"demo.ahf", 3496}, {"demo-r.ahf", 3496}, {"demo.bin", 874},  {"demo-r.bin", 874},
               {"demo.ms1", 2420}, {"demo-r.ms1", 2420}, {"demo.ms2", 2152}, {"demo-r.ms2", 2152}};
  for (const auto& s : sizes) EXPECT_EQ(fs::file_size(at(s.name)), s.size) << s.name;

  // Each entry gives the address length in bytes and the data bytes in a record, which the
  // reference file below must share.
  for (const auto& [name, width, perLine] :
       {std::tuple{"demo.ms1", 2, 16}, std::tuple{"demo.ms2", 3, 32}}) {
    SCOPED_TRACE(name);
    std::string info;
    EXPECT_EQ(run(std::string(SREC_INFO) + " " + quoted(at(name)), &info), 0);
    // 874 bytes from address 0 end at 873, which is 0369 in hex.
    EXPECT_NE(info.find("0000 - 0369"), std::string::npos) << info;
    ASSERT_EQ(run(std::string(SREC_CAT) + " " + quoted(at(name)) + " -motorola -o " +
                  quoted(at("x.bin")) + " -binary"),
              0);
    EXPECT_EQ(readText(at("x.bin")), bin);
    ASSERT_EQ(run(std::string(SREC_CAT) + " " + quoted(at("demo.bin")) + " -binary -o " +
                  quoted(at("ref.txt")) + " -motorola -address-length=" + std::to_string(width) +
                  " -obs=" + std::to_string(perLine) +
                  " -disable=header -disable=data-count -line-termination=crlf"),
              0);
    // The reference is made without header and count records. Both forms close with the same S9
    // record, the one with three address bytes too.
    EXPECT_EQ(readText(at(name)), readText(at("ref.txt")) + "S9030000FC\r\n");
  }
  // The -r forms hold the same bytes with the order of the bits in each reversed.
  ASSERT_EQ(run(std::string(SREC_CAT) + " " + quoted(at("demo.bin")) + " -binary -bit-reverse -o " +
                quoted(at("r.bin")) + " -binary"),
            0);
  EXPECT_EQ(readText(at("r.bin")), readText(at("demo-r.bin")));

  // The hex text is the binary, two digits and CR LF a byte.
  std::string digits;
  for (char c : readText(at("demo.ahf"))) {
    if (c != '\r' && c != '\n') digits += c;
  }
  const std::vector<std::uint8_t> fromText = imageBytes(digits);
  EXPECT_EQ(std::string(fromText.begin(), fromText.end()), bin);
  // The first bytes of the image are 13 85 00 1D 00; 13 is 00010011, which reversed is 11001000,
  // or C8.
  EXPECT_EQ(readText(at("demo-r.ahf")).substr(0, 20), "C8\r\nA1\r\n00\r\nB8\r\n00\r\n");

  const std::string s1 = readText(at("demo.ms1"));
  // 55 data records and the end record make 56 lines.
  EXPECT_EQ(std::count(s1.begin(), s1.end(), '\n'), 56);
  // The last record starts at 54 * 16 = 864, hex 0360, and its count 0D covers two address bytes,
  // ten data bytes and the checksum.
  EXPECT_EQ(s1.substr(s1.rfind("\r\nS1") + 2, 8), "S10D0360");
  const std::string s2 = readText(at("demo.ms2"));
  EXPECT_EQ(std::count(s2.begin(), s2.end(), '\n'), 29);
  // The count 24 is 36 in decimal: three address bytes, 32 data bytes and the checksum.
  EXPECT_EQ(s2.substr(0, 20), "S2240000001385001D00");
  EXPECT_EQ(s2.substr(s2.rfind("\r\nS2") + 2, 10), "S20E000360");
  EXPECT_TRUE(bench.sink.shown().empty());
}

TEST_F(TwinFiles, NamesCuesAndStatus) {
  struct Case {
    const char* path;
    const char* name;
  };
  // Only a lower-case .ckt behind a name is cut off. An upper-case one stays, a name that is
  // nothing but .ckt stays whole, and an empty path becomes Untitled.
  for (const Case& c :
       {Case{"/d/x.ckt", "x.ahf"}, Case{"/d/filter.CKT", "filter.CKT.ahf"},
        Case{"/d/.ckt", ".ckt.ahf"}, Case{"Untitled", "Untitled.ahf"}, Case{"", "Untitled.ahf"}}) {
    SCOPED_TRACE(c.path);
    chip().setPathName(c.path);
    bench.sound.clear();
    write(5);
    EXPECT_TRUE(fs::exists(at(c.name)));
    EXPECT_EQ(bench.frame.calls().back(),
              "setStatusText(Written to: " + cwd() + "/" + c.name + ")");
    ASSERT_EQ(bench.sound.calls().size(), 2u);
    // The first cue is played to its end before the write goes on, while the second does not hold
    // up the program.
    EXPECT_EQ(bench.sound.calls()[0].kind, Kind::PlayAndWait);
    EXPECT_EQ(bench.sound.calls()[1].kind, Kind::PlayAsync);
    EXPECT_EQ(cues(bench.sound), (std::vector<std::string>{"bell.wav", "bell.wav"}));
  }
  // Codes outside 5-12 do nothing.
  bench.sound.clear();
  write(4);
  write(13);
  EXPECT_TRUE(bench.sound.calls().empty());
  EXPECT_TRUE(bench.sink.shown().empty());

  // Sound off: no cue, no beep.
  ChipSettingsRecord s = chip().copyChipState(0);
  s.sound = 0;
  chip().setSettings(s, bench.iniPath());
  write(11);
  EXPECT_TRUE(bench.sound.calls().empty());
}

TEST_F(TwinFiles, AFailedSaveKeepsTheOldFile) {
  chip().setPathName("/d/demo.ckt");
  writeText(at("demo.ahf"), "old");
  // Whichever step of saving fails, the old contents must survive and the user must get the same
  // message.
  for (platform::SaveStep step :
       {platform::SaveStep::Open, platform::SaveStep::Write, platform::SaveStep::Rename}) {
    bench.sound.clear();
    bench.sink.answerFirstButtonWhenUnscripted();
    {
      // The failure is in force only inside this block, so it hits the one write and not the
      // checks that follow.
      const platform::ScopedSaveFailure failure(step);
      write(5);
    }
    EXPECT_EQ(readText(at("demo.ahf")), "old");
    // The sink is not cleared between passes, so only its latest box is looked at.
    ASSERT_FALSE(bench.sink.shown().empty());
    EXPECT_EQ(bench.sink.shown().back().caption, "info");
    EXPECT_EQ(bench.sink.shown().back().text,
              "Cannot open file demo.ahf for Writing.  Nothing was written...");
    EXPECT_EQ(bench.frame.calls().back(),
              "setStatusText(Configuration data write to file failed...)");
    EXPECT_EQ(cues(bench.sound), (std::vector<std::string>{"bell.wav", "error.wav"}));
  }
}

}  // namespace
}  // namespace quor::testing
