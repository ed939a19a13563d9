// The arbitrary wave's files: .amw text, .wav audio (made by sox or byte by byte) and Browse.

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing/TempDir.h"
#include "platform/testing/recordingMessageSink.h"
#include "platform/testing/scriptedFileDialogs.h"
#include "quor/sim/SignalGenerator.h"
#include "quor/sim/waveFiles.h"

namespace quor {
namespace {

using platform::testing::ScopedRecordingSink;
using platform::testing::TempDir;
using platform::testing::writeTextFile;

// The path is fixed at compile time by joining string literals, and the expected box text below
// repeats it exactly.
const std::string MixedAmw = TEST_SOURCE_DIR "/data/wave/mixed.amw";

// Comments (a word, "-1", ".5", "+1", an empty line), a comma and a tab, CR LF, a first time 0,
// then an equal time, an infinite voltage and a lone time, all invalid.
void expectMixed() {
  // One answer is scripted for the one box a successful read shows.
  ScopedRecordingSink sink{platform::AnswerOk};
  // The leftover sample proves that a read replaces the vector's contents and does not append to
  // them.
  std::vector<WaveSample> samples{{9, 9}};
  EXPECT_EQ(readWaveDataFile(MixedAmw, samples, platform::MessageOwner::none()), 1);
  // The file's times are in seconds and the stored ones in milliseconds, so the box's end time of
  // 0.002000 s is the sample at 2.
  EXPECT_EQ(samples, (std::vector<WaveSample>{{0, 0.25f}, {1, 1.5f}, {2, -1}}));
  ASSERT_EQ(sink.shown().size(), 1u);
  EXPECT_EQ(sink.shown()[0].caption, "Signal Data File Information");
  EXPECT_EQ(sink.shown()[0].icon, platform::MessageIcon::Information);
  EXPECT_EQ(sink.shown()[0].text,
            "Data File: " + MixedAmw +
                "\nData Points: 3\nStart Time: 0.000000 s\nEnd Time: 0.002000 s\n"
                "Invalid Lines: 3\n\nInvalid Line Numbers:\n  9  10  11 \n");
}

TEST(WaveFiles, AmwReadsSamplesSkipsCommentsAndListsInvalidLines) { expectMixed(); }

TEST(WaveFiles, AmwIgnoresACommaDecimalLocale) {
  // LC_ALL covers number parsing and printing. Under this locale the C library takes a comma as
  // the decimal mark, so a locale-bound conversion would stop at the point in "0.25" and fail the
  // same checks.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the de_DE.UTF-8 locale is missing (scripts/install-deps generates it)";
  expectMixed();
  // The locale belongs to the whole process, so it is put back for later tests. A failed ASSERT
  // inside expectMixed returns only from that function, so this line still runs.
  std::setlocale(LC_ALL, "C");
}

TEST(WaveFiles, AmwWithoutValidLinesIsAnErrorAndListsAtMost25) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 26; ++i) text += "1 x\n";
  text += "0.5 " + std::string(5000, '1') + "x\n";  // any length is read; too large: inf
  writeTextFile(dir.file("bad.amw"), text);
  ScopedRecordingSink sink{platform::AnswerOk};
  std::vector<WaveSample> samples;
  EXPECT_EQ(readWaveDataFile(dir.file("bad.amw"), samples, platform::MessageOwner::none()), 0);
  EXPECT_TRUE(samples.empty());
  ASSERT_EQ(sink.shown().size(), 1u);
  EXPECT_EQ(sink.shown()[0].caption, "Error");
  EXPECT_EQ(sink.shown()[0].icon, platform::MessageIcon::Error);
  // Numbers are padded to three places, and a row's last number is followed directly by its line
  // break.
  EXPECT_EQ(sink.shown()[0].text,
            "Data File: " + dir.file("bad.amw") +
                "\n\nNo Valid Data Points!\nInvalid Data File\n\nInvalid Lines: 27\n\n"
                "Invalid Line Numbers:\n  1   2   3   4   5\n  6   7   8   9  10\n"
                " 11  12  13  14  15\n 16  17  18  19  20\n 21  22  23  24  25\n\n"
                "Too many invalid lines . . .\n");
  EXPECT_EQ(readWaveDataFile(dir.file("missing.amw"), samples, platform::MessageOwner::none()), 0);
}

// What is kept is a float time in ms and a float voltage: values that do not survive that are
// invalid lines, as is a time that would fall on the previous one; a number cut by the end of
// a very long line is no number.
TEST(WaveFiles, AmwValuesMustFitTheStoredFloats) {
  TempDir dir;
  writeTextFile(dir.file("f.amw"),
                "0 1\n"
                "0.001 -1e-50\n"       // a voltage that is 0 as a float is kept
                "0.0010000000001 2\n"  // 3: the previous float time
                "0.002 1e39\n"         // 4: no float voltage
                "1e36 1\n"             // 5: no float time in ms
                "0.002 " +
                    std::string(2000, '0') +
                    "1\n"  // 6: the voltage goes on past the read
                    "0.003 2 " +
                    std::string(2000, 'x') + "\n");  // a long comment
  ScopedRecordingSink sink{platform::AnswerOk};
  std::vector<WaveSample> samples;
  EXPECT_EQ(readWaveDataFile(dir.file("f.amw"), samples, platform::MessageOwner::none()), 1);
  // Negative and positive zero compare equal, so this proves the tiny voltage was kept as zero but
  // not which sign it has.
  EXPECT_EQ(samples, (std::vector<WaveSample>{{0, 1}, {1, -0.0f}, {3, 2}}));
  ASSERT_EQ(sink.shown().size(), 1u);
  EXPECT_EQ(sink.shown()[0].text,
            "Data File: " + dir.file("f.amw") +
                "\nData Points: 3\nStart Time: 0.000000 s\nEnd Time: 0.003000 s\n"
                "Invalid Lines: 4\n\nInvalid Line Numbers:\n  3   4   5   6 \n");
}

// However its lines run (comments, invalid lines, one line without an end), a file is read no
// further than the bound on its bytes: a file whose size says it is larger is refused before it
// is read, any other once its bytes pass the bound.
TEST(WaveFiles, AmwIsBoundedByItsBytes) {
  TempDir dir;
  const std::string comment = "# a comment line\n";  // 17 bytes
  const std::string sample = "0.5 1\n";              // 6 bytes
  const std::string atBound = dir.file("at.amw");
  const std::string pastBound = dir.file("past.amw");
  std::string comments;
  // Ten comments of 17 bytes and one sample of 6 make 176 bytes, the limit used below. The other
  // file has one more newline, 177 bytes, which shows that the limit itself is still allowed and
  // that comments count toward it.
  for (int i = 0; i < 10; ++i) comments += comment;
  writeTextFile(atBound, comments + sample);  // 176 bytes
  writeTextFile(pastBound, comments + sample + "\n");
  const std::string defaultBound = dir.file("sparse.amw");
  // The file starts with a valid sample, so a reader that skipped the size check would return data
  // and fail the case.
  writeTextFile(defaultBound, sample);
  // A hole reads as NUL bytes and costs no disk.
  std::filesystem::resize_file(defaultBound, MaxWaveTextBytes + 1);
  // The number in the message is the limit passed to the call, so this text fits only the cases
  // that use 176.
  const std::string tooLong = "\nMore than 176 bytes: the file is too long and is not read.\n";
  const struct {
    const char* name;
    std::string path;
    std::size_t limit;
    // This is also the expected number of samples: the accepted file holds one, and a refused file
    // must leave none.
    int result;
    std::string text;  // after "Data File: <path>"
  } cases[] = {
      {"at the bound", atBound, 176, 1,
       "\nData Points: 1\nStart Time: 0.500000 s\nEnd Time: 0.500000 s\n"},
      {"a byte past the bound", pastBound, 176, 0, tooLong},
      {"a sparse file past the default bound", defaultBound, MaxWaveTextBytes, 0,
       "\nMore than 16777216 bytes: the file is too long and is not read.\n"},
      // Files of no known size: NUL bytes without end, and lines of text.
      {"a device without end", "/dev/zero", 176, 0, tooLong},
      {"a file that says it is empty", "/proc/self/maps", 176, 0, tooLong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedRecordingSink sink{platform::AnswerOk};
    // Starting with a sample shows that a refusal empties the vector and does not leave old data
    // behind.
    std::vector<WaveSample> samples{{9, 9}};
    EXPECT_EQ(readWaveDataFile(c.path, samples, platform::MessageOwner::none(), c.limit), c.result);
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(c.result));
    ASSERT_EQ(sink.shown().size(), 1u);
    EXPECT_EQ(sink.shown()[0].caption, c.result == 1 ? "Signal Data File Information" : "Error");
    EXPECT_EQ(sink.shown()[0].text, "Data File: " + c.path + c.text);
  }
}

// The samples sox reads from a file, as "time left ..." rows.
std::vector<std::vector<double>> soxSamples(const std::string& path) {
  std::vector<std::vector<double>> rows;
  FILE* pipe = ::popen(("sox '" + path + "' -t dat -").c_str(), "r");
  // A pipe that cannot be opened gives no rows, which the caller's check of the row count turns
  // into a failure.
  if (pipe == nullptr) return rows;
  char line[256];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    // The dat format opens with header lines marked by a semicolon, which carry no samples.
    if (line[0] == ';') continue;
    double t = 0, left = 0;
    // Columns after the second are ignored, so a stereo file yields its left channel, the one
    // readWavData keeps.
    if (std::sscanf(line, "%lf %lf", &t, &left) == 2) rows.push_back({t, left});
  }
  ::pclose(pipe);
  return rows;
}

// The result is the shell's status, 0 on success, and the command's own error output is discarded.
int run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }

TEST(WaveFiles, WavLeftChannelAgainstSox) {
  TempDir dir;
  // The volts functions turn sox's value, from -1 to 1, back into the raw sample and scale it. An
  // 8-bit raw 0 gives -2.5 V and 255 gives 2.5 V; a 16-bit 32767 gives 2.5 V. The counts follow
  // from 0.01 s of sound: 80 samples at 8000 Hz and 441 at 44100 Hz.
  const struct {
    std::string options;
    std::size_t count;
    double stepMs;
    double (*volts)(double d);
  } cases[] = {
      {"-r 8000 -c 2 -b 8 -e unsigned-integer", 80, 0.125,
       [](double d) { return (128 * d + 128) * 0.0196078431372549 - 2.5; }},
      {"-r 44100 -c 1 -b 16", 441, 1000.0 / 44100,
       [](double d) { return 32768 * d * 7.629627368999298e-5; }},
  };
  for (const auto& c : cases) {
    const std::string path = dir.file("a.wav");
    ASSERT_EQ(run("sox -D -n " + c.options + " '" + path + "' synth 0.01 sine 1000"), 0);
    // Both readers get the same file, so the check does not depend on how exactly sox drew the
    // sine.
    const auto oracle = soxSamples(path);
    std::vector<WaveSample> samples;
    ScopedRecordingSink sink;
    ASSERT_EQ(readWavData(path, samples, platform::MessageOwner::none()), 1) << c.options;
    ASSERT_EQ(samples.size(), c.count);
    ASSERT_EQ(oracle.size(), c.count);
    // Times are compared for exact equality, and this is a running sum in double. At 44100 Hz the
    // step is not exact in binary, so a reader that reached its times by other arithmetic could
    // differ in the last bit.
    double time = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      EXPECT_EQ(samples[i].time, static_cast<float>(time)) << i;
      EXPECT_FLOAT_EQ(samples[i].voltage, static_cast<float>(c.volts(oracle[i][1]))) << i;
      time += 1000.0 / (c.stepMs == 0.125 ? 8000 : 44100);
    }
    EXPECT_TRUE(sink.shown().empty());
  }
}

TEST(WaveFiles, WavOtherEncodingsAreNotPcm) {
  TempDir dir;
  // The channel count is not what refuses the second file, since a hand-made file of 256 channels
  // with format tag 1 loads further down. In these files sox writes a tag other than 1, and the
  // tag decides this message; a wrong bit depth under tag 1 has its own.
  for (const char* options : {"-r 8000 -c 1 -b 24", "-r 8000 -c 4 -b 16",
                              "-r 8000 -c 1 -e floating-point -b 32", "-r 8000 -c 1 -e a-law"}) {
    const std::string path = dir.file("b.wav");
    ASSERT_EQ(run(std::string("sox -D -n ") + options + " '" + path + "' synth 0.01 sine 1000"), 0);
    ScopedRecordingSink sink{platform::AnswerOk};
    std::vector<WaveSample> samples;
    EXPECT_EQ(readWavData(path, samples, platform::MessageOwner::none()), 0) << options;
    ASSERT_EQ(sink.shown().size(), 1u) << options;
    EXPECT_EQ(sink.shown()[0].caption, "Warning");
    EXPECT_EQ(sink.shown()[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(sink.shown()[0].text,
              "WAV file is not PCM encoded.\nSupport provided for PCM format only!\n");
  }
}

// WAV numbers are little-endian, so the low byte goes first: 0x1234 becomes 34 12.
void put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>(v >> 8 & 0xff);
}
// The low half goes first, so 0x12345678 becomes 78 56 34 12.
void put32(std::string& s, std::uint32_t v) {
  put16(s, v & 0xffff);
  put16(s, v >> 16);
}
// The size field counts the body alone. An odd body gets a pad byte that the size leaves out, so
// the next chunk starts at an even offset: "abc" claims 3 bytes but takes 12 with its header and
// pad.
std::string chunk(const std::string& id, const std::string& body) {
  std::string s = id;
  put32(s, static_cast<std::uint32_t>(body.size()));
  s += body;
  if (body.size() % 2 != 0) s += '\0';
  return s;
}

// The defaults agree with one another: one 16-bit channel makes a 2-byte frame, and 1000 frames a
// second make 2000 bytes a second. At that rate frames are 1 ms apart, so two of them fall at
// times 0 and 1. The body is 16 bytes, and a test that changes one field must adjust the dependent
// ones or expect a refusal.
struct Fmt {
  unsigned tag = 1, channels = 1;
  std::uint32_t rate = 1000, avg = 2000;
  unsigned align = 2, bits = 16;
  std::string body() const {
    std::string s;
    put16(s, tag);
    put16(s, channels);
    put32(s, rate);
    put32(s, avg);
    put16(s, align);
    put16(s, bits);
    return s;
  }
};

// The RIFF size counts "WAVE" and the chunks but not the first 8 bytes. sizeDelta makes that field
// lie while the bytes stay as they are.
std::string riff(const std::string& chunks, int sizeDelta = 0) {
  std::string s = "RIFF";
  put32(s, static_cast<std::uint32_t>(chunks.size() + 4 + sizeDelta));
  return s + "WAVE" + chunks;
}

TEST(WaveFiles, WavHeadersAreCheckedFieldByField) {
  // The explicit length is needed because the bytes include NUL, where a plain literal would end.
  // Read as little-endian signed numbers they are 16384 and -16384.
  const std::string data = chunk("data", std::string("\x00\x40\x00\xc0", 4));  // 0.5, -0.5
  const std::string fmt = chunk("fmt ", Fmt{}.body());
  const auto fmtWith = [](auto change) {
    Fmt f;
    change(f);
    return chunk("fmt ", f.body());
  };
  // This text covers fields that contradict one another or leave nothing to play. A block align of
  // 4 does not match one 16-bit channel, and three channels need 6 bytes a frame where the data
  // has only 4.
  const std::string notValid = "WAV file header is not valid.\n";
  const std::string notWav = "@ is not a WAV file: it does not begin with a RIFF WAVE header.\n";
  // The claimed size is free while only four bytes follow. Dropping the first four characters of
  // the result leaves size and body, to which a case can put an id of its own.
  const auto claiming = [&](std::uint32_t size) {
    std::string s = "data";
    put32(s, size);
    return s + "abcd";
  };
  // Every refusal says why; "@" stands for the file's path.
  const struct {
    const char* name;
    // The plain file is 48 bytes, with the sound from offset 44. Cutting at 46 leaves 2 of its 4
    // bytes; a RIFF size smaller by 2 ends the data at the same place though the file goes on. A
    // RIFF size past the end is tolerated. The file cut at 50 loses only part of a later chunk,
    // after format and data were both found, and so still loads.
    std::string bytes;
    int result;
    // Empty means that no box may appear, which holds for the files that load.
    std::string box;
  } cases[] = {
      {"plain", riff(fmt + data), 1, ""},
      {"odd LIST and pad before data", riff(fmt + chunk("LIST", "abc") + data), 1, ""},
      {"RIFF size past the end", riff(fmt + data, 1000), 1, ""},
      {"data before fmt", riff(data + fmt), 1, ""},
      {"cut short after the data", riff(fmt + data + chunk("LIST", "abcd")).substr(0, 50), 1, ""},
      {"no RIFF", "RIFX" + riff(fmt + data).substr(4), 0, notWav},
      {"no WAVE", riff(fmt + data).replace(8, 4, "WAVX"), 0, notWav},
      {"too short for a header", "RIFF", 0, notWav},
      {"no fmt", riff(data), 0, "WAV file @ has no format (\"fmt \") chunk.\n"},
      {"no data", riff(fmt), 0, "WAV file @ has no sound (\"data\") chunk.\n"},
      {"short fmt", riff(chunk("fmt ", Fmt{}.body().substr(0, 14)) + data), 0,
       "WAV file @ has a format chunk of 14 bytes; the PCM format takes 16.\n"},
      {"chunk past its parent", riff(fmt + data).substr(0, 44 + 2), 0,
       "WAV file @ is cut short: its \"data\" chunk claims 4 bytes, but only 2 follow it.\n"},
      {"chunk past the RIFF size", riff(fmt + data, -2), 0,
       "WAV file @ is cut short: its \"data\" chunk claims 4 bytes, but only 2 follow it.\n"},
      {"data of 2 GB in a short file", riff(fmt + claiming(0x80000000u)), 0,
       "WAV file @ is cut short: its \"data\" chunk claims 2147483648 bytes, but only 4 follow "
       "it.\n"},
      {"data of 4 GB in a short file", riff(fmt + claiming(0xFFFFFFFFu)), 0,
       "WAV file @ is cut short: its \"data\" chunk claims 4294967295 bytes, but only 4 follow "
       "it.\n"},
      {"an unprintable chunk id", riff(fmt + "\x01\xffzz" + claiming(9).substr(4)), 0,
       "WAV file @ is cut short: its \"??zz\" chunk claims 9 bytes, but only 4 follow it.\n"},
      {"tag 3", riff(fmtWith([](Fmt& f) { f.tag = 3; }) + data), 0,
       "WAV file is not PCM encoded.\nSupport provided for PCM format only!\n"},
      {"12 bits", riff(fmtWith([](Fmt& f) { f.bits = 12; }) + data), 0,
       "WAV file is not 8-bit or 16-bit PCM.\nSupport provided for 8-bit and 16-bit PCM only!\n"},
      {"no channels", riff(fmtWith([](Fmt& f) { f.channels = 0; }) + data), 0, notValid},
      {"rate 0", riff(fmtWith([](Fmt& f) { f.rate = 0; }) + data), 0, notValid},
      {"average 0", riff(fmtWith([](Fmt& f) { f.avg = 0; }) + data), 0, notValid},
      {"block align", riff(fmtWith([](Fmt& f) { f.align = 4; }) + data), 0, notValid},
      {"no whole frame", riff(fmtWith([](Fmt& f) { f.channels = 3, f.align = 6; }) + data), 0,
       notValid},
  };
  TempDir dir;
  const std::string path = dir.file("c.wav");
  for (const auto& c : cases) {
    writeTextFile(path, c.bytes);
    ScopedRecordingSink sink{platform::AnswerOk};
    std::vector<WaveSample> samples;
    EXPECT_EQ(readWavData(path, samples, platform::MessageOwner::none()), c.result) << c.name;
    if (c.result == 1) {
      // Both samples are half of full scale, about 1.25 V either way, and 1 ms apart by the
      // default rate.
      EXPECT_EQ(samples, (std::vector<WaveSample>{{0, 16384 * 7.629627368999298e-5f},
                                                  {1, -16384 * 7.629627368999298e-5f}}))
          << c.name;
    }
    if (c.box.empty()) {
      EXPECT_TRUE(sink.shown().empty()) << c.name;
    } else {
      std::string box = c.box;
      // The path is known only at run time. One replacement is enough because these texts name the
      // file once, and the fixed texts have no mark to replace.
      if (const std::size_t at = box.find('@'); at != std::string::npos) box.replace(at, 1, path);
      ASSERT_EQ(sink.shown().size(), 1u) << c.name;
      EXPECT_EQ(sink.shown()[0].text, box) << c.name;
      EXPECT_EQ(sink.shown()[0].caption, "Warning");
    }
  }
  // A file that cannot be opened says so too.
  ScopedRecordingSink sink{platform::AnswerOk};
  std::vector<WaveSample> samples;
  EXPECT_EQ(readWavData(dir.file("missing.wav"), samples, platform::MessageOwner::none()), 0);
  ASSERT_EQ(sink.shown().size(), 1u);
  EXPECT_EQ(sink.shown()[0].text, "Cannot open WAV file " + dir.file("missing.wav") + ".\n");
}

// A file is read as it is used, not whole; more frames than the float times keep apart are
// refused, in a box that names the file and the limit, before anything is read.
TEST(WaveFiles, WavLengthIsBounded) {
  TempDir dir;
  const std::string path = dir.file("long.wav");
  // The file is written in blocks so that millions of samples need no string of their size. The
  // stream closes when the lambda returns, so the bytes are on file before the reader opens it.
  const auto write8BitMono = [&](std::uint32_t frames) {
    std::string header = "RIFF";
    // The terms are "WAVE", the format chunk with its header, the data chunk's header, the sound
    // and a pad byte when the frame count is odd.
    put32(header, 4 + 24 + 8 + frames + (frames & 1));
    header += "WAVE" + chunk("fmt ", Fmt{1, 1, 8000, 8000, 1, 8}.body()) + "data";
    put32(header, frames);
    std::ofstream out(path, std::ios::binary);
    out << header;
    // Unsigned 8-bit sound has its middle at 128, so this is near silence; only the number of
    // samples matters here.
    const std::string block(1 << 16, '\x80');
    for (std::uint32_t left = frames; left > 0;) {
      // The last block may be shorter: 8388608 frames fill 128 blocks, and one frame more needs a
      // write of a single byte.
      const std::uint32_t n = std::min<std::uint32_t>(left, block.size());
      out.write(block.data(), n);
      left -= n;
    }
    // The pad must match the one counted in the RIFF size above.
    if (frames & 1) out.put('\0');
  };
  {
    write8BitMono(MaxWaveSamples);
    ScopedRecordingSink sink;
    std::vector<WaveSample> samples;
    ASSERT_EQ(readWavData(path, samples, platform::MessageOwner::none()), 1);
    // The limit itself must load in full; one frame more is refused below.
    ASSERT_EQ(samples.size(), MaxWaveSamples);
    // The last two times are still apart.
    EXPECT_LT(samples[MaxWaveSamples - 2].time, samples[MaxWaveSamples - 1].time);
    // The last time is 1048575.875 ms. Floats just below 2^20 are 0.0625 apart, so steps of 0.125
    // ms still give distinct times there.
    EXPECT_FLOAT_EQ(samples.back().time, (MaxWaveSamples - 1) * 0.125f);
  }
  write8BitMono(MaxWaveSamples + 1);
  ScopedRecordingSink sink{platform::AnswerOk};
  std::vector<WaveSample> samples;
  EXPECT_EQ(readWavData(path, samples, platform::MessageOwner::none()), 0);
  EXPECT_TRUE(samples.empty());
  ASSERT_EQ(sink.shown().size(), 1u);
  EXPECT_EQ(sink.shown()[0].text, "WAV file " + path +
                                      " is too long: it holds 8388609 samples a channel, and at "
                                      "most 8388608 can be read.\n");
}

// Every channel of a frame is read to keep the first: a wide file is bounded by the bytes of its
// sound data as well, before anything is read, whatever its length in frames.
TEST(WaveFiles, WavSoundDataIsBoundedByItsBytes) {
  TempDir dir;
  // With 256 channels of 2 bytes a frame is 512 bytes, and 1000 frames a second make 512000. The
  // fields must agree, or the header check would refuse the file before the size is looked at.
  const Fmt wide{1, 256, 1000, 512000, 512, 16};
  // Two frames, their first channels 0.5 and -0.5 V.
  std::string frames(1024, '\0');
  frames.replace(0, 2, "\x00\x40", 2);
  // The second frame starts at byte 512. The remaining channels stay zero, so picking the wrong
  // channel would show as a wrong voltage.
  frames.replace(512, 2, "\x00\xc0", 2);
  const std::string path = dir.file("wide.wav");
  writeTextFile(path, riff(chunk("fmt ", wide.body()) + chunk("data", frames)));
  {
    ScopedRecordingSink sink;
    std::vector<WaveSample> samples;
    // The limit equals the 1024 bytes of sound, so it is inclusive; the first refused case lowers
    // it by one.
    EXPECT_EQ(readWavData(path, samples, platform::MessageOwner::none(), 1024), 1);
    EXPECT_EQ(samples, (std::vector<WaveSample>{{0, 16384 * 7.629627368999298e-5f},
                                                {1, -16384 * 7.629627368999298e-5f}}));
  }
  // A sparse file of 2^18 + 1 such frames: the default bound and one frame more.
  const std::string sparse = dir.file("sparse.wav");
  // This makes 262145 frames, far below the limit on samples, so only the limit on bytes can
  // refuse the file.
  const std::uint32_t bytes = (MaxWaveDataBytes / 512 + 1) * 512;
  std::string header = "RIFF";
  put32(header, 4 + 24 + 8 + bytes);
  header += "WAVE" + chunk("fmt ", wide.body()) + "data";
  put32(header, bytes);
  writeTextFile(sparse, header);
  // The file is stretched to the size its header claims; otherwise it could be refused as cut
  // short and not as too large.
  std::filesystem::resize_file(sparse, header.size() + bytes);
  const struct {
    std::string path;
    std::uint64_t limit;
    std::string text;
  } refused[] = {
      {path, 1023,
       "WAV file " + path +
           " is too large: its sound data takes 1024 bytes, and at most 1023 can be read.\n"},
      {sparse, MaxWaveDataBytes,
       "WAV file " + sparse +
           " is too large: its sound data takes 134218240 bytes, and at most 134217728 can be "
           "read.\n"},
  };
  for (const auto& c : refused) {
    ScopedRecordingSink sink{platform::AnswerOk};
    std::vector<WaveSample> samples;
    EXPECT_EQ(readWavData(c.path, samples, platform::MessageOwner::none(), c.limit), 0);
    EXPECT_TRUE(samples.empty());
    ASSERT_EQ(sink.shown().size(), 1u);
    EXPECT_EQ(sink.shown()[0].caption, "Warning");
    EXPECT_EQ(sink.shown()[0].text, c.text);
  }
}

TEST(WaveFiles, BrowseRetriesUntilAFileLoadsAndCancelEmptiesIt) {
  TempDir dir;
  // The first line is a comment and the second has no voltage, so the file has no valid point and
  // browse must ask again.
  writeTextFile(dir.file("bad.amw"), "x\n1 y\n");
  // The upper-case extension must still select the .amw reader.
  writeTextFile(dir.file("good.AMW"), "0 1\n0.001 2\n");
  platform::testing::ScopedScriptedFileDialogs dialogs;
  // The dialogs take their answers in this order, and one call of browse uses both.
  dialogs.answer(dir.file("bad.amw"));
  dialogs.answer(dir.file("good.AMW"));
  // Two boxes are expected: the error for the first file and the summary for the second.
  ScopedRecordingSink sink{platform::AnswerOk, platform::AnswerOk};
  SignalGenerator g;
  g.kind = SignalGenerator::Arbitrary;
  EXPECT_TRUE(g.browse(platform::MessageOwner::none()));
  EXPECT_EQ(g.dataFileName, dir.file("good.AMW"));
  EXPECT_EQ(g.waveData(), (std::vector<WaveSample>{{0, 1}, {1, 2}}));
  EXPECT_TRUE(g.doneEnabled());
  ASSERT_EQ(dialogs.requests().size(), 2u);
  EXPECT_EQ(dialogs.requests()[0].request.filter,
            "Halvex Waveform Files (*.amw);;Wave Files (*.wav)");
  ASSERT_EQ(sink.shown().size(), 2u);
  EXPECT_EQ(sink.shown()[0].caption, "Error");

  // No path stands for a cancelled dialog. It ends the retries and also discards the file loaded
  // before, so the name, the samples and the Done state are all cleared.
  dialogs.answer(std::nullopt);
  EXPECT_FALSE(g.browse(platform::MessageOwner::none()));
  EXPECT_TRUE(g.dataFileName.empty());
  EXPECT_TRUE(g.waveData().empty());
  EXPECT_FALSE(g.doneEnabled());
}

}  // namespace
}  // namespace quor
