// Serial download: against a fake chip on a pseudo-terminal for the protocol, against a scripted
// port for the failures; and the two dialogs that set it up.

#include <gtest/gtest.h>

#include <chrono>

#include "downloadSupport.h"
#include "platform/ini.h"
#include "quor/chip/ConfigOutput.h"
#include "quor/chip/chipSettings.h"

namespace quor::testing {
namespace {

// With target 0 the download is the start byte 02, the image, the end byte 03 and then a poll byte
// 0A. The answer C3 counts as success, so nothing is shown and the closing sound is a second
// bell.wav, where the failing downloads on this fake chip close with error.wav.
TEST(SerialDownload, ChipAnswersAtTheFirstPoll) {
  FakeChip device({0xC3});
  ASSERT_FALSE(device.device().empty());
  ChipBench b(portsIni(device.device()));
  prepare(b);
  const std::string image = b.parts().config.buildConfigImage();
  b.chip().downloadConfig(0);
  const std::string sent = "\x02" + image + "\x03\x0A";
  EXPECT_EQ(device.received(sent.size()), sent);
  EXPECT_TRUE(b.sink.shown().empty());
  EXPECT_EQ(soundNames(b), (std::vector<std::string>{"bell.wav", "bell.wav"}));
  EXPECT_EQ(b.host.cursor(), CursorShape::Arrow);
}

// A target other than 0 can put bytes between the start byte and the image: target 3 sends 1A 4E
// there, and the rest of the framing stays as it is for target 0.
TEST(SerialDownload, FlashTargetHeader) {
  FakeChip device({0xFF});
  ChipBench b(portsIni(device.device()));
  prepare(b, 115200);
  const std::string image = b.parts().config.buildConfigImage();
  b.chip().downloadConfig(3);
  const std::string sent = std::string("\x02\x1A\x4E") + image + "\x03\x0A";
  EXPECT_EQ(device.received(sent.size()), sent);
}

TEST(SerialDownload, BadStatusAndSilence) {
  // Both runs must send the same bytes. A bad status is not final: the chip is polled again until
  // twenty polls are spent, just as when nothing answers.
  for (const bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "silent" : "status 80");
    FakeChip device(silent ? std::deque<std::uint8_t>{} : std::deque<std::uint8_t>(20, 0x80));
    ChipBench b(portsIni(device.device()));
    // With no answer, each of the twenty polls has to time out, so the silent run scales the waits
    // down to a hundredth.
    prepare(b, 9600, silent ? 0.01 : 1.0);
    const std::string image = b.parts().config.buildConfigImage();
    b.chip().downloadConfig(0);
    const std::string sent = "\x02" + image + "\x03" + std::string(20, '\x0A');
    EXPECT_EQ(device.received(sent.size()), sent);
    ASSERT_EQ(b.sink.shown().size(), 1u);
    // The message carries the status as two hex digits. 80 is what the chip sent; 00 is what is
    // shown when no answer came.
    EXPECT_EQ(b.sink.shown()[0].text,
              std::string("Chip did not configure properly...(Status byte:  ") +
                  (silent ? "00" : "80") + ")");
    EXPECT_EQ(b.sink.shown()[0].caption, "info");
    EXPECT_EQ(soundNames(b), (std::vector<std::string>{"bell.wav", "error.wav"}));
  }
}

// Bytes that do not answer a poll are not a status: noise that came during the transfer, and an
// answer that comes with more bytes behind it. Neither configures the chip.
TEST(SerialDownload, LineNoiseIsNoStatus) {
  // In the burst case C3 heads each answer and C0 ends it, and both are accepted as a status when
  // they come alone in other tests. The expected result is still 00, so neither the first nor the
  // last byte of a burst may be picked out as the status.
  const struct {
    const char* name;
    FakeChip::Script script;
    double timeScale;
  } cases[] = {
      {"noise during the transfer, then silence", {{}, "\xFF", "", 0}, 0.01},
      {"every answer a burst", {std::deque<std::uint8_t>(20, 0xC3), "", "\xFF\xC0", 0}, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeChip device(c.script);
    ASSERT_FALSE(device.device().empty());
    ChipBench b(portsIni(device.device()));
    prepare(b, 9600, c.timeScale);
    // The replaced sleep ignores its duration and waits on the fake chip instead, so the noise
    // does not depend on the timing of the machine. The hook refers to device, which is declared
    // before the bench and therefore outlives it.
    b.parts().config.downloadHooks().sleep = [&](int) { device.awaitNoise(); };
    const std::string image = b.parts().config.buildConfigImage();
    b.chip().downloadConfig(0);
    const std::string sent = "\x02" + image + "\x03" + std::string(20, '\x0A');
    EXPECT_EQ(device.received(sent.size()), sent);
    ASSERT_EQ(b.sink.shown().size(), 1u);
    EXPECT_EQ(b.sink.shown()[0].text, "Chip did not configure properly...(Status byte:  00)");
    EXPECT_EQ(soundNames(b), (std::vector<std::string>{"bell.wav", "error.wav"}));
  }
}

// A device that goes away ends the download at once and says so: a hung-up line reads nothing
// without waiting, and polling it would only spin through every time-out.
TEST(SerialDownload, AVanishedDeviceEndsTheDownloadAtOnce) {
  FakeChip::Script script;
  script.vanishAfter = 1;
  FakeChip device(script);
  ASSERT_FALSE(device.device().empty());
  ChipBench b(portsIni(device.device()));
  prepare(b);
  const auto start = std::chrono::steady_clock::now();
  b.chip().downloadConfig(0);
  const auto took = std::chrono::steady_clock::now() - start;
  // The bound is far looser than an immediate stop needs, so a slow machine passes. The steady
  // clock keeps changes of the system time out of the measurement.
  EXPECT_LT(took, std::chrono::seconds(2));
  ASSERT_EQ(b.sink.shown().size(), 1u);
  EXPECT_EQ(b.sink.shown()[0].text,
            "Serial Port com2 hung up: the device is gone.  Download failed.  Check connection.");
  EXPECT_EQ(soundNames(b), (std::vector<std::string>{"bell.wav", "error.wav"}));
  EXPECT_EQ(b.host.cursor(), CursorShape::Arrow);
}

// Each case breaks one step, and the count of written bytes shows how far the download got. The
// image is 1748 bytes, so a full transfer up to the first poll is 1 + 1748 + 1 + 1 = 1751 bytes.
TEST(SerialDownload, FailuresOnAScriptedPort) {
  const std::string stx = "\x02";
  struct Case {
    const char* name;
    platform::testing::FakeSerialScript script;
    bool openFails;
    std::string message;
    std::vector<std::string> sounds;
    std::size_t written;  // bytes sent
  };
  // The settings call that fails comes after the image: 1 + 1748 bytes are out by then, but not
  // the end byte.
  platform::testing::FakeSerialScript setup;
  setup.failSettings = true;
  // The wait for CTS comes before the start byte, so a held line leaves the count at 0.
  platform::testing::FakeSerialScript cts;
  cts.ctsHeld = true;
  // Each limit caps one write: the start byte passes, then 1000 of the 1748 image bytes, then
  // none. That gives 1001 bytes in all, while the message counts the image alone.
  platform::testing::FakeSerialScript shortWrite;
  shortWrite.writeLimits = {1, 1000, 0};
  // A failed read ends the download at the first poll; it is not treated as silence, which would
  // cost nineteen more polls.
  platform::testing::FakeSerialScript readFails;
  readFails.failReads = true;
  // Writes count from 0, and write 0 is the start byte, so one byte is out when the line hangs up.
  platform::testing::FakeSerialScript hangsUp;
  hangsUp.hangUpAtWrite = 1;  // the first packet of the image
  const std::vector<Case> cases = {
      {"open",
       {},
       true,
       "Cannot open serial port com2. (Does it exist for this machine?)",
       {"bell.wav"},
       0},
      {"setup",
       setup,
       false,
       "Serial Port com2 SetupComm function call failed.",
       {"bell.wav", "error.wav"},
       1 + 1748},
      {"cts",
       cts,
       false,
       "Serial Port com2 waiting for CTS.  Download cancelled.  Check connection.",
       {"bell.wav", "error.wav"},
       0},
      {"short",
       shortWrite,
       false,
       "Serial Port com2 write failed.  Only 1000 bytes out of 1748 requested were "
       "written.)\n\nWriteFile errors:  \n",
       {"bell.wav", "error.wav"},
       1 + 1000},
      {"read",
       readFails,
       false,
       "Could not read serial line.  Chip download status unknown.",
       {"bell.wav", "error.wav"},
       1 + 1748 + 1 + 1},
      {"hung up",
       hangsUp,
       false,
       "Serial Port com2 hung up: the device is gone.  Download failed.  Check connection.",
       {"bell.wav", "error.wav"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChipBench b;
    prepare(b);
    FakeRun run;
    runFake(b, run, c.script, c.openFails);
    // This holds for the "open" case too: it records that an open was tried, not that it
    // succeeded.
    EXPECT_TRUE(run.opened);
    EXPECT_EQ(run.device, "/dev/ttyS1");
    ASSERT_EQ(b.sink.shown().size(), 1u);
    EXPECT_EQ(b.sink.shown()[0].text, c.message);
    EXPECT_EQ(soundNames(b), c.sounds);
    EXPECT_EQ(run.log.written.size(), c.written);
    EXPECT_EQ(b.host.cursor(), CursorShape::Arrow);
    // Once the port is open, each of these failures must still end by restoring it; a port that
    // did not open has nothing to restore.
    if (!c.openFails) EXPECT_EQ(run.log.calls.back(), "restore");
  }
}

TEST(SerialDownload, TheStoredRateOrNineThousandSixHundred) {
  // The stored rate is not clamped to the nearest usable one: 230400 drops to 9600, not to 128000,
  // and 4800 goes up to 9600.
  for (const auto& [stored, used] :
       {std::pair{4800, 9600}, std::pair{9600, 9600}, std::pair{14400, 14400},
        std::pair{115200, 115200}, std::pair{128000, 128000}, std::pair{230400, 9600}}) {
    ChipBench b;
    prepare(b, stored);
    FakeRun run;
    platform::testing::FakeSerialScript script;
    script.answers = {0xC0};
    runFake(b, run, script);
    EXPECT_EQ(run.log.baud, used) << stored;
    EXPECT_TRUE(b.sink.shown().empty());
  }
}

TEST(SerialDownload, SerialPortAndSoundDialogs) {
  ChipBench b;
  const auto values = [&] {
    return platform::readProfileString("Settings", "Values", "", 256, b.iniPath());
  };
  // The garbage makes a rewrite visible: after an empty answer the file must hold the current
  // settings again.
  platform::writeProfileString("Settings", "Values", "garbage", b.iniPath());
  b.ui.answerSerialPort({});
  b.chip().serialPortDialog();
  EXPECT_EQ(b.ui.calls().back(), "runSerialPortDialog(0)");
  EXPECT_EQ(values(), formatSettingsValues(b.chip().copyChipState(1)));
  // The dialog works with an index from 0 and the setting with a port number from 1, so index 2
  // becomes port 3.
  b.ui.answerSerialPort({true, 2});
  b.chip().serialPortDialog();
  EXPECT_EQ(b.parts().env.settings().port, 3);
  // Index 8 is refused, and both the setting in memory and the stored one keep port 3.
  b.ui.answerSerialPort({true, 8});
  b.chip().serialPortDialog();
  EXPECT_EQ(b.parts().env.settings().port, 3);
  EXPECT_EQ(parseSettingsValues(values()).port, 3);

  b.ui.answerSound({true, 1});
  b.chip().preferencesDialog();
  EXPECT_EQ(b.parts().env.settings().sound, 1);
  // Sound follows the same rule as the port: an empty answer keeps the value 1 and writes it back
  // over the garbage.
  platform::writeProfileString("Settings", "Values", "garbage", b.iniPath());
  b.ui.answerSound({});
  b.chip().preferencesDialog();
  EXPECT_EQ(b.parts().env.settings().sound, 1);
  EXPECT_EQ(parseSettingsValues(values()).sound, 1);
}

}  // namespace
}  // namespace quor::testing
