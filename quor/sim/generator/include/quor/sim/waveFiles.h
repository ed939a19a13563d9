#pragma once
// The arbitrary wave's files: waveform text (.amw: a time in seconds and a voltage a line) and
// PCM .wav audio, both turned into the same sample list.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/messages.h"

namespace quor {

struct WaveSample {
  float time;     // ms
  float voltage;  // V
  bool operator==(const WaveSample&) const = default;
};

// The most samples a waveform file may give. Times are kept in milliseconds as floats: below
// 2^23 equal steps from 0 every time stays distinct from the next, so the generator never meets
// a segment of length 0. A .wav file of 8 388 608 frames plays 190 s at 44.1 kHz.
constexpr std::size_t MaxWaveSamples = std::size_t{1} << 23;

// The most bytes of waveform text read: about a million samples as programs write them. The
// file is read while the window waits, and comment, invalid and overlong lines cost time as
// samples do; within this any file reads in well under a second. A larger one is refused before
// it is read, however its lines run.
constexpr std::size_t MaxWaveTextBytes = std::size_t{16} << 20;
// The most bytes of .wav sound data read: the bound on samples in eight channels of 16 bits.
// Every channel is read to keep the first, so a wider file of as many frames takes longer than
// the window may wait.
constexpr std::uint64_t MaxWaveDataBytes = std::uint64_t{MaxWaveSamples} * 16;

// Reads a .amw file into samples (emptied first) and reports what it read in a box: 1 with at
// least one sample, else 0. A line counts only when its time and voltage keep their value as
// floats (the time in ms after the previous one); a file of more than MaxWaveSamples samples, or
// of more than `limit` bytes whatever its lines, is refused.
int readWaveDataFile(const std::string& path, std::vector<WaveSample>& samples,
                     platform::MessageOwner owner, std::size_t limit = MaxWaveTextBytes);

// The fields of a .wav file that the reader uses.
struct WaveFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
};

// A .wav file opened for its samples, which are read from the file as they are asked for. Error
// codes as the reader keeps them.
class WaveReader {
 public:
  static constexpr int ErrOutOfMemory = 258;
  static constexpr int ErrCannotOpen = 259;
  static constexpr int ErrShortRead = 261;
  static constexpr int ErrSeek = 263;
  static constexpr int ErrNotRiffWave = 272;
  // Chunks looked at before the "data" chunk; real files have a handful.
  static constexpr int MaxChunks = 1024;

  // 1 when the file is a RIFF WAVE with a sound "fmt " and a "data" chunk inside it; else 0,
  // with the reason in problem().
  int openWaveFile(const std::string& path);
  // Copies up to count bytes of the data chunk; returns the count copied (0 at the end or error).
  std::size_t readWaveSamples(std::uint8_t* buffer, std::size_t count);

  const WaveFormat& format() const { return format_; }
  std::uint64_t dataSize() const { return dataSize_; }
  int error() const { return error_; }
  // Why the file was refused, naming it; empty when it opened.
  const std::string& problem() const { return problem_; }

 private:
  int refuse(int error, std::string problem);

  std::ifstream file_;
  WaveFormat format_;
  std::uint64_t dataOffset_ = 0;
  std::uint64_t dataSize_ = 0;
  std::uint64_t read_ = 0;
  int error_ = 0;
  std::string problem_;
};

// Reads a .wav file's left channel into samples (emptied first): 1 on success; 0, after a
// "Warning" box that says why, for a file that cannot be parsed, has an unsupported format or
// holds more than MaxWaveSamples frames or more than `limit` bytes of sound data.
int readWavData(const std::string& path, std::vector<WaveSample>& samples,
                platform::MessageOwner owner, std::uint64_t limit = MaxWaveDataBytes);

// Loads by the extension (upper-cased "WAV" is audio, anything else text).
int loadWaveData(const std::string& path, std::vector<WaveSample>& samples,
                 platform::MessageOwner owner);

}  // namespace quor
