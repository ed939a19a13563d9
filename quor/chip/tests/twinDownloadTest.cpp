// The second and third models' serial download: no target header, 9600 baud, ten polls.

#include <gtest/gtest.h>

#include "downloadSupport.h"
#include "quor/chip/ConfigOutput.h"
#include "twinSupport.h"

namespace quor::testing {
namespace {

// Takes the ini that maps the port to the fake device, but leaves out the test libraries.
ChipBenchOptions twinPorts(const std::string& device) {
  ChipBenchOptions options = portsIni(device);
  options.testLibraries = {};
  return options;
}

TEST(TwinDownload, TheFakeChipConfigures) {
  // Both targets must give the same bytes, since no target number is sent.
  for (const int target : {0, 3}) {
    SCOPED_TRACE(target);
    FakeChip device({0xC0});
    ASSERT_FALSE(device.device().empty());
    ChipBench b(twinPorts(device.device()), twinMaker(2));
    buildDemo(b, 2);
    prepare(b, 115200);
    b.sound.clear();
    const std::string image = b.parts().config.buildConfigImage();
    b.chip().downloadConfig(target);
    // The frame is 02, the image as text, 03, then 0A as the poll. Status C0 answers the first
    // poll, so a single 0A is expected.
    const std::string sent = "\x02" + image + "\x03\x0A";
    EXPECT_EQ(device.received(sent.size()), sent);
    EXPECT_TRUE(b.sink.shown().empty());
    // One bell rings at the start and one at success; a bad status turns the second into
    // error.wav.
    EXPECT_EQ(soundNames(b), (std::vector<std::string>{"bell.wav", "bell.wav"}));
  }
}

TEST(TwinDownload, BadStatusAfterTenPollsAndSilence) {
  for (const bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "silent" : "status 80");
    // Twenty answers of 80 outlast the ten polls, so the device cannot run out of them; the silent
    // device has none at all.
    FakeChip device(silent ? std::deque<std::uint8_t>{} : std::deque<std::uint8_t>(20, 0x80));
    ChipBench b(twinPorts(device.device()), twinMaker(3));
    prepare(b, 9600, silent ? 0.01 : 1.0);
    const std::string image = b.parts().config.buildConfigImage();
    b.chip().downloadConfig(0);
    // Each poll is one 0A, so giving up after ten leaves ten of them behind the closing 03.
    const std::string sent = "\x02" + image + "\x03" + std::string(10, '\x0A');
    EXPECT_EQ(device.received(sent.size()), sent);
    ASSERT_EQ(b.sink.shown().size(), 1u);
    // With no answer the status reads 00, so silence and a bad status share one message.
    EXPECT_EQ(b.sink.shown()[0].text,
              std::string("Chip did not configure properly... (Status byte:  ") +
                  (silent ? "00" : "80") + ")");
    EXPECT_EQ(soundNames(b), (std::vector<std::string>{"bell.wav", "error.wav"}));
  }
}

TEST(TwinDownload, FailuresAndTheRate) {
  // Port 8 mapped to a device that is not there.
  {
    ChipBenchOptions options;
    options.quorIni = "[Ports]\nCOM8=/dev/nonexistent-quor-port\n";
    ChipBench b(options, twinMaker(2));
    prepare(b);
    // Copying the record and replacing only its port keeps the other settings as prepare() left
    // them.
    ChipSettingsRecord r = b.chip().copyChipState(0);
    r.port = 8;
    b.chip().setSettings(r, b.iniPath());
    b.chip().downloadConfig(0);
    ASSERT_EQ(b.sink.shown().size(), 1u);
    EXPECT_EQ(b.sink.shown()[0].text,
              "Cannot open serial port com8.  (Does it exist for this machine?)");
    // The start bell has already rung when the port fails to open, and no error cue follows it.
    EXPECT_EQ(soundNames(b), (std::vector<std::string>{"bell.wav"}));
  }
  platform::testing::FakeSerialScript cts;
  cts.ctsHeld = true;
  platform::testing::FakeSerialScript shortWrite;
  // Limits for successive writes: the one start byte goes through, then 1000 of the image's 1748
  // characters.
  shortWrite.writeLimits = {1, 1000, 0};
  platform::testing::FakeSerialScript answers;
  answers.answers = {0xC0};
  // The last field is the number of bytes that reach the port: 0 while CTS holds it up, 1 + 1000
  // for the short write, and 1 + 1748 + 1 + 1 = 1751 for start byte, image, end byte and one poll.
  const struct {
    const char* name;
    platform::testing::FakeSerialScript script;
    const char* message;
    std::size_t written;
  } cases[] = {
      {"cts", cts, "Serial Port com2 waiting for CTS.  Download cancelled.  Check connection.", 0},
      {"short", shortWrite,
       "Serial Port com2 write failed.  Only 1000 bytes out of 1748 requested were "
       "written.)\n\nWriteFile errors:  \n",
       1 + 1000},
      {"answers", answers, nullptr, 1 + 1748 + 1 + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChipBench b({}, twinMaker(3));
    // The settings ask for 115200, yet the port must be opened at 9600.
    prepare(b, 115200);
    FakeRun run;
    runFake(b, run, c.script, false, 2);
    EXPECT_EQ(run.log.baud, 9600);
    if (c.message != nullptr) {
      ASSERT_EQ(b.sink.shown().size(), 1u);
      EXPECT_EQ(b.sink.shown()[0].text, c.message);
    } else {
      EXPECT_TRUE(b.sink.shown().empty());
    }
    EXPECT_EQ(run.log.written.size(), c.written);
    // In all three cases the last call on the port restores it, so a cancelled or failed download
    // does not skip that step.
    EXPECT_EQ(run.log.calls.back(), "restore");
  }
}

}  // namespace
}  // namespace quor::testing
