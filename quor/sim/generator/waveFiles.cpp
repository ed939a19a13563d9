/*
 * Turns waveform text or PCM sound into one list of samples, times in milliseconds and voltages,
 * picking the parser by the file's extension. The text path takes a line at a time, drops those
 * that do not parse or whose time does not rise, and sums up the outcome in a box. The sound path
 * first walks the chunks for the format and the place of the data, then checks the header against
 * its bounds, and only then reads whole frames in blocks. Opening must come before reading, since
 * it leaves the stream at the first data byte. Each refusal leaves the sample list empty and
 * returns 0.
 */
#include "quor/sim/waveFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/lineReader.h"
#include "platform/numbers.h"

namespace quor {

namespace {

// Bounds the line numbers shown in the report box, five rows of five; invalid lines beyond it are
// still counted.
constexpr int MaxListedLines = 25;
// A sample line is a few dozen characters; longer lines are looked at up to this.
constexpr std::size_t AmwLineBuffer = 1024;
// Bytes of sound data read at a time.
constexpr std::size_t ReadBlock = 64 * 1024;

// The first two tokens between blanks, commas and tabs.
int splitTwo(const std::string& line, std::string_view tokens[2]) {
  // The tokens are views into the line, so they last only as long as it does and stays unchanged.
  // Runs of separators count as one: "0.001, 2.5 x" gives "0.001" and "2.5", and the rest is
  // ignored. With fewer than two tokens the missing ones are left as they were, so the count must
  // be checked first.
  int found = 0;
  std::size_t pos = 0;
  while (found < 2) {
    pos = line.find_first_not_of(" ,\t", pos);
    if (pos == std::string::npos) break;
    std::size_t end = line.find_first_of(" ,\t", pos);
    if (end == std::string::npos) end = line.size();
    tokens[found++] = std::string_view(line).substr(pos, end - pos);
    pos = end;
  }
  return found;
}

bool isCommentLine(const std::string& line) {
  // The first character alone decides. A line that starts with a letter, a sign or a point is
  // passed over and not counted as invalid, while one that starts with a blank goes on to be
  // parsed.
  if (line.empty()) return true;
  const char c = line[0];
  return !(std::isdigit(static_cast<unsigned char>(c)) || c == '\t' || c == ' ');
}

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t le32(const std::uint8_t* p) {
  // Each byte is widened to unsigned 32 bits before its shift; as a promoted int, a top byte of
  // 0x80 or more shifted by 24 would not fit.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A chunk's four-character id as text, anything unprintable shown as '?'.
std::string chunkName(const std::uint8_t* id) {
  std::string name;
  for (int i = 0; i < 4; ++i)
    name += id[i] >= 0x20 && id[i] < 0x7F ? static_cast<char>(id[i]) : '?';
  return name;
}

void warn(platform::MessageOwner owner, const std::string& text) {
  platform::showMessage(owner, "Warning", text, platform::MessageIcon::Warning);
}

}  // namespace

int readWaveDataFile(const std::string& path, std::vector<WaveSample>& samples,
                     platform::MessageOwner owner, std::size_t limit) {
  samples.clear();
  platform::LineReader in(path, AmwLineBuffer);
  if (!in.isOpen()) return 0;
  // Samples gathered so far are dropped, so the caller never gets part of a file. The format must
  // take the path as %s and then the bound as %zu. The 0 returned lets a caller leave in one
  // statement.
  const auto refuse = [&](const char* format, std::size_t bound) {
    samples.clear();
    platform::showMessage(owner, "Error", platform::formatNumber(format, path.c_str(), bound),
                          platform::MessageIcon::Error);
    return 0;
  };
  constexpr const char* TooManySamples =
      "Data File: %s\nMore than %zu data points: the file is too long and is not read.\n";
  constexpr const char* TooManyBytes =
      "Data File: %s\nMore than %zu bytes: the file is too long and is not read.\n";
  // A file whose size is known is refused before a line of it is read; any other (a device, a
  // pipe, a file that grows) when its bytes pass the bound.
  std::error_code noSize;
  // The error code is tested before the size: on failure file_size gives the largest value of its
  // type, which would pass for a file over the limit.
  if (const std::uintmax_t size = std::filesystem::file_size(path, noSize);
      !noSize && size > limit) {
    return refuse(TooManyBytes, limit);
  }
  // Just below zero, so that a first time of 0 counts as rising.
  double previous = -1e-05;
  double first = 0.0;
  int count = 0;
  int invalid = 0;
  std::vector<int> listed;
  int lineNumber = 1;
  platform::TextLine chunk;
  platform::TextLine skipped;
  // The line number goes up once per line of the file, however many reads a long line takes,
  // because the inner loop reads its remainder without counting.
  for (; in.next(chunk); ++lineNumber) {
    const std::string& line = chunk.text;
    // Only the first read of a long line is looked at; a number cut by its end is no number.
    // The rest counts against the bound as it is skipped: it may be all the rest of the file.
    const bool cut = chunk.overlong;
    // The remainder goes into a second buffer because the line still refers to the first one's
    // text, which is parsed below. The loop ends at the end of the line, at the end of the input
    // or once the bound is passed.
    for (bool more = cut; more && in.bytesRead() <= limit && in.next(skipped);) {
      more = skipped.overlong;
    }
    if (in.bytesRead() > limit) return refuse(TooManyBytes, limit);
    if (isCommentLine(line)) continue;
    std::string_view tokens[2];
    double time = 0.0;
    double volts = 0.0;
    // The time first: a line whose time does not rise needs no voltage.
    bool valid = splitTwo(line, tokens) == 2 &&
                 !(cut && tokens[1].data() + tokens[1].size() == line.data() + line.size()) &&
                 platform::parseDouble(tokens[0], time) > 0 && std::isfinite(time) &&
                 time > previous && platform::parseDouble(tokens[1], volts) > 0 &&
                 std::isfinite(volts);
    // What is kept is a pair of floats: a value beyond their range, or a time that would not
    // stay after the one before, is as invalid as no number.
    const WaveSample sample{static_cast<float>(time * 1000), static_cast<float>(volts)};
    // Two times that differ as doubles can meet as floats: 1.0 s and 1.00000001 s both become 1000
    // ms, so the second line is invalid.
    valid = valid && std::isfinite(sample.time) && std::isfinite(sample.voltage) &&
            (samples.empty() || sample.time > samples.back().time);
    // An invalid line leaves the previous time alone, so the next line is compared with the last
    // sample kept.
    if (!valid) {
      ++invalid;
      if (static_cast<int>(listed.size()) < MaxListedLines) listed.push_back(lineNumber);
      continue;
    }
    // Tested only for a valid sample about to be added, so a file with exactly the maximum is
    // accepted, whatever comment or invalid lines follow.
    if (samples.size() == MaxWaveSamples) {
      return refuse(TooManySamples, MaxWaveSamples);
    }
    if (count == 0) first = time;
    samples.push_back(sample);
    ++count;
    previous = time;
  }

  std::string report = "Data File: " + path + "\n";
  // The times shown are the doubles read from the file, in seconds, not the millisecond floats
  // that were stored.
  if (count > 0) {
    report += platform::formatNumber("Data Points: %d\nStart Time: %f s\nEnd Time: %f s\n", count,
                                     first, previous);
  } else {
    report += "\nNo Valid Data Points!\nInvalid Data File\n\n";
  }
  if (invalid > 0) {
    report += platform::formatNumber("Invalid Lines: %d\n\nInvalid Line Numbers:\n", invalid);
    for (std::size_t i = 0; i < listed.size(); ++i)
      report += platform::formatNumber((i + 1) % 5 == 0 ? "%3d\n" : "%3d ", listed[i]);
    report += "\n";
    if (invalid > MaxListedLines) report += "Too many invalid lines . . .\n";
  }
  if (count > 0) {
    platform::showMessage(owner, "Signal Data File Information", report,
                          platform::MessageIcon::Information);
    return 1;
  }
  platform::showMessage(owner, "Error", report, platform::MessageIcon::Error);
  return 0;
}

int WaveReader::refuse(int error, std::string problem) {
  // With the file closed and the data size 0, later calls to read samples return 0 bytes.
  file_.close();
  dataSize_ = 0;
  error_ = error;
  problem_ = std::move(problem);
  return 0;
}

int WaveReader::openWaveFile(const std::string& path) {
  // Closing a stream that has no file open sets its fail bit, so the state is cleared after the
  // close. All fields are reset so that one reader can open several files in turn.
  file_.close();
  file_.clear();
  format_ = {};
  dataOffset_ = 0;
  dataSize_ = 0;
  read_ = 0;
  error_ = 0;
  problem_.clear();
  const char* name = path.c_str();
  file_.open(path, std::ios::binary);
  if (!file_) return refuse(ErrCannotOpen, "Cannot open WAV file " + path + ".\n");
  file_.seekg(0, std::ios::end);
  const std::streamoff end = file_.tellg();
  const std::string unreadable = "WAV file " + path + " cannot be read.\n";
  if (!file_ || end < 0) return refuse(ErrSeek, unreadable);
  const auto fileSize = static_cast<std::uint64_t>(end);
  // Clears the state first, since an earlier short read leaves the end and fail bits set and the
  // next read would then fail. It is true only when every byte asked for arrived.
  auto readAt = [this](std::uint64_t offset, std::uint8_t* out, std::size_t count) {
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(offset));
    file_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
    return file_.gcount() == static_cast<std::streamsize>(count);
  };

  std::uint8_t riff[12];
  if (fileSize < 12 || !readAt(0, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0) {
    return refuse(ErrNotRiffWave, path +
                                      " is not a WAV file: it does not begin with a RIFF "
                                      "WAVE header.\n");
  }
  // A RIFF size past the end of the file is cut to the file.
  const std::uint64_t riffEnd = std::min<std::uint64_t>(8ull + le32(riff + 4), fileSize);
  bool haveFormat = false;
  bool haveData = false;
  std::uint64_t offset = 12;
  // The first chunk follows the 12-byte RIFF header. The walk stops once both chunks are found, in
  // either order, or when no full 8-byte chunk header fits before the end. An empty chunk moves it
  // on by only 8 bytes, which is why the number of chunks is bounded too.
  for (int chunks = 0; offset + 8 <= riffEnd && !(haveFormat && haveData); ++chunks) {
    if (chunks == MaxChunks) {
      return refuse(ErrNotRiffWave,
                    platform::formatNumber("WAV file %s has more than %d chunks before its sound "
                                           "data and is not read.\n",
                                           name, MaxChunks));
    }
    std::uint8_t header[8];
    if (!readAt(offset, header, sizeof header)) return refuse(ErrShortRead, unreadable);
    const std::uint64_t size = le32(header + 4);
    // Offsets are 64-bit, so a claimed size near 4 GB cannot wrap the sum. The loop condition
    // keeps the subtraction in the message from going below zero.
    if (offset + 8 + size > riffEnd) {
      return refuse(ErrShortRead,
                    platform::formatNumber("WAV file %s is cut short: its \"%s\" chunk claims "
                                           "%llu bytes, but only %llu follow it.\n",
                                           name, chunkName(header).c_str(),
                                           static_cast<unsigned long long>(size),
                                           static_cast<unsigned long long>(riffEnd - offset - 8)));
    }
    // Only the first format chunk counts. Its first 16 bytes are read and any extension is stepped
    // over with the rest of the chunk.
    if (!haveFormat && std::memcmp(header, "fmt ", 4) == 0) {
      std::uint8_t body[16];
      if (size < 16) {
        return refuse(ErrShortRead, platform::formatNumber(
                                        "WAV file %s has a format chunk of %llu bytes; the PCM "
                                        "format takes 16.\n",
                                        name, static_cast<unsigned long long>(size)));
      }
      if (!readAt(offset + 8, body, sizeof body)) return refuse(ErrShortRead, unreadable);
      format_.formatTag = le16(body);
      format_.channels = le16(body + 2);
      format_.samplesPerSec = le32(body + 4);
      format_.avgBytesPerSec = le32(body + 8);
      format_.blockAlign = le16(body + 12);
      format_.bitsPerSample = le16(body + 14);
      haveFormat = true;
    } else if (!haveData && std::memcmp(header, "data", 4) == 0) {
      // Only the place and size are noted, because the format chunk may still follow.
      dataOffset_ = offset + 8;
      dataSize_ = size;
      haveData = true;
    }
    // Chunks sit at even offsets.
    offset += 8 + size + (size & 1);
  }
  if (!haveFormat) {
    return refuse(ErrNotRiffWave, "WAV file " + path + " has no format (\"fmt \") chunk.\n");
  }
  if (!haveData) {
    return refuse(ErrNotRiffWave, "WAV file " + path + " has no sound (\"data\") chunk.\n");
  }
  // The walk leaves the stream behind whichever header or body it read last, so it is put back to
  // the start of the data for the sequential reads that follow.
  file_.clear();
  file_.seekg(static_cast<std::streamoff>(dataOffset_));
  if (!file_) return refuse(ErrSeek, unreadable);
  return 1;
}

std::size_t WaveReader::readWaveSamples(std::uint8_t* buffer, std::size_t count) {
  // Capped at what is left of the data chunk, so a pad byte or a later chunk is never handed out
  // as sound.
  const std::uint64_t wanted = std::min<std::uint64_t>(count, dataSize_ - read_);
  if (wanted == 0 || !file_.is_open()) return 0;
  file_.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(wanted));
  const auto got = static_cast<std::size_t>(file_.gcount());
  read_ += got;
  // Bytes that did arrive are still counted and returned; the caller sees the failure by comparing
  // the count with what it asked for.
  if (got < wanted) error_ = ErrShortRead;
  return got;
}

int readWavData(const std::string& path, std::vector<WaveSample>& samples,
                platform::MessageOwner owner, std::uint64_t limit) {
  samples.clear();
  WaveReader reader;
  if (!reader.openWaveFile(path)) {
    warn(owner, reader.problem());
    return 0;
  }
  const WaveFormat& format = reader.format();
  if (format.formatTag != 1) {
    warn(owner, "WAV file is not PCM encoded.\nSupport provided for PCM format only!\n");
    return 0;
  }
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) {
    warn(owner,
         "WAV file is not 8-bit or 16-bit PCM.\nSupport provided for 8-bit and 16-bit PCM only!\n");
    return 0;
  }
  const std::size_t bytes = format.bitsPerSample / 8;
  // These tests guard the divisions below: a nonzero channel count makes the frame size nonzero,
  // and the sample rate divides the time step. At least one whole frame must be present. Stereo
  // 16-bit sound, for example, needs a frame size of 2 * 2 = 4.
  if (format.channels == 0 || format.samplesPerSec == 0 || format.avgBytesPerSec == 0 ||
      format.blockAlign != format.channels * bytes || reader.dataSize() < format.blockAlign) {
    warn(owner, "WAV file header is not valid.\n");
    return 0;
  }
  // A partial frame at the end is dropped: 10 bytes in frames of 4 give 2.
  const std::uint64_t frames = reader.dataSize() / format.blockAlign;
  if (frames > MaxWaveSamples) {
    warn(owner, platform::formatNumber("WAV file %s is too long: it holds %llu samples a channel, "
                                       "and at most %zu can be read.\n",
                                       path.c_str(), static_cast<unsigned long long>(frames),
                                       MaxWaveSamples));
    return 0;
  }
  if (reader.dataSize() > limit) {
    warn(owner,
         platform::formatNumber("WAV file %s is too large: its sound data takes %llu bytes, "
                                "and at most %llu can be read.\n",
                                path.c_str(), static_cast<unsigned long long>(reader.dataSize()),
                                static_cast<unsigned long long>(limit)));
    return 0;
  }
  // Reserved only after both bounds have passed, so the header cannot ask for more than the
  // maximum number of samples.
  samples.reserve(static_cast<std::size_t>(frames));
  // Milliseconds per frame, about 0.0227 at 44100 Hz. The time is summed as a double and narrowed
  // for each sample, so float rounding does not build up.
  const double step = 1000.0 / format.samplesPerSec;
  double time = 0.0;
  const std::size_t frameBytes = format.blockAlign;
  // A whole number of frames, so none is split between two reads: frames of 6 bytes give 10922 * 6
  // = 65532 bytes.
  std::vector<std::uint8_t> block(std::max<std::size_t>(1, ReadBlock / frameBytes) * frameBytes);
  while (samples.size() < frames) {
    const std::size_t wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(block.size(), (frames - samples.size()) * frameBytes));
    const std::size_t got = reader.readWaveSamples(block.data(), wanted);
    for (std::size_t at = 0; at + frameBytes <= got; at += frameBytes) {
      // The first channel's value opens the frame; stepping by the frame size passes over the
      // others.
      const std::uint8_t* frame = block.data() + at;
      // Eight-bit values are unsigned, so 0 gives -2.5 V and 255 gives 2.5 V. Sixteen-bit values
      // are signed, so 32767 gives 2.5 V and -32768 a little below -2.5 V.
      const double volts = bytes == 1
                               ? frame[0] * 0.0196078431372549 - 2.5
                               : static_cast<std::int16_t>(le16(frame)) * 7.629627368999298e-5;
      samples.push_back({static_cast<float>(time), static_cast<float>(volts)});
      time += step;
    }
    if (got < wanted) {
      samples.clear();
      warn(owner, "WAV file " + path + " cannot be read to its end.\n");
      return 0;
    }
  }
  return 1;
}

int loadWaveData(const std::string& path, std::vector<WaveSample>& samples,
                 platform::MessageOwner owner) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  std::string extension;
  // A dot before the last slash belongs to a directory: "runs.wav/pulse" has no extension and is
  // read as text, while "pulse.Wav" is read as audio.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    extension = path.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension == "WAV" ? readWavData(path, samples, owner)
                            : readWaveDataFile(path, samples, owner);
}

}  // namespace quor
