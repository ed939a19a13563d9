#pragma once
// The arbitrary wave's files: waveform text (.amw: a time in seconds and a voltage a line) and
// PCM .wav audio, both turned into the same sample list.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/messages.h"

namespace quor {

struct WaveSample {
  float time;     // ms
  float voltage;  // V
  bool operator==(const WaveSample&) const = default;
};

// Reads a .amw file into samples (emptied first) and reports what it read in a box: 1 with at
// least one sample, else 0.
int readWaveDataFile(const std::string& path, std::vector<WaveSample>& samples,
                     platform::MessageOwner owner);

// The fields of a .wav file that the reader uses.
struct WaveFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
};

// A .wav file opened for its samples. Error codes as the reader keeps them.
class WaveReader {
 public:
  static constexpr int ErrOutOfMemory = 258;
  static constexpr int ErrCannotOpen = 259;
  static constexpr int ErrShortRead = 261;
  static constexpr int ErrSeek = 263;
  static constexpr int ErrNotRiffWave = 272;

  // 1 when the file is a RIFF WAVE with a sound "fmt " and a "data" chunk inside it.
  int openWaveFile(const std::string& path);
  // Copies up to count bytes of the data chunk; returns the count copied (0 at the end or error).
  std::size_t readWaveSamples(std::uint8_t* buffer, std::size_t count);

  const WaveFormat& format() const { return format_; }
  std::size_t dataSize() const { return data_.size(); }
  int error() const { return error_; }

 private:
  WaveFormat format_;
  std::vector<std::uint8_t> data_;
  std::size_t read_ = 0;
  int error_ = 0;
};

// Reads a .wav file's left channel into samples (emptied first): 1 on success; 0 for a file that
// cannot be parsed (no box) or an unsupported format (a "Warning" box).
int readWavData(const std::string& path, std::vector<WaveSample>& samples,
                platform::MessageOwner owner);

// Loads by the extension (upper-cased "WAV" is audio, anything else text).
int loadWaveData(const std::string& path, std::vector<WaveSample>& samples,
                 platform::MessageOwner owner);

}  // namespace quor
