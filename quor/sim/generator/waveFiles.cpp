#include "quor/sim/waveFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/numbers.h"

namespace quor {

namespace {

constexpr int MaxListedLines = 25;

// The first two tokens between blanks, commas and tabs.
int splitTwo(const std::string& line, std::string_view tokens[2]) {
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
  if (line.empty()) return true;
  const char c = line[0];
  return !(std::isdigit(static_cast<unsigned char>(c)) || c == '\t' || c == ' ');
}

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void warn(platform::MessageOwner owner, const char* text) {
  platform::showMessage(owner, "Warning", text, platform::MessageIcon::Warning);
}

}  // namespace

int readWaveDataFile(const std::string& path, std::vector<WaveSample>& samples,
                     platform::MessageOwner owner) {
  samples.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  double previous = -1e-05;
  double first = 0.0;
  int count = 0;
  int invalid = 0;
  std::vector<int> listed;
  int lineNumber = 1;
  std::string line;
  for (; std::getline(in, line); ++lineNumber) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (isCommentLine(line)) continue;
    std::string_view tokens[2];
    double time = 0.0;
    double volts = 0.0;
    const bool valid = splitTwo(line, tokens) == 2 && platform::parseDouble(tokens[0], time) > 0 &&
                       platform::parseDouble(tokens[1], volts) > 0 && std::isfinite(time) &&
                       std::isfinite(volts) && time > previous;
    if (!valid) {
      ++invalid;
      if (static_cast<int>(listed.size()) < MaxListedLines) listed.push_back(lineNumber);
      continue;
    }
    if (count == 0) first = time;
    samples.push_back({static_cast<float>(time * 1000), static_cast<float>(volts)});
    ++count;
    previous = time;
  }

  std::string report = "Data File: " + path + "\n";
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

int WaveReader::openWaveFile(const std::string& path) {
  data_.clear();
  read_ = 0;
  format_ = {};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error_ = ErrCannotOpen;
    return 0;
  }
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
      std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
    error_ = ErrNotRiffWave;
    return 0;
  }
  // A RIFF size past the end of the file is cut to the file.
  const std::size_t riffEnd = std::min<std::uint64_t>(8ull + le32(file.data() + 4), file.size());
  bool haveFormat = false;
  bool haveData = false;
  std::size_t offset = 12;
  while (offset + 8 <= riffEnd) {
    const std::uint8_t* header = file.data() + offset;
    const std::uint64_t size = le32(header + 4);
    if (offset + 8 + size > riffEnd) {
      error_ = ErrShortRead;
      return 0;
    }
    const std::uint8_t* body = header + 8;
    if (!haveFormat && std::memcmp(header, "fmt ", 4) == 0) {
      if (size < 16) {
        error_ = ErrShortRead;
        return 0;
      }
      format_.formatTag = le16(body);
      format_.channels = le16(body + 2);
      format_.samplesPerSec = le32(body + 4);
      format_.avgBytesPerSec = le32(body + 8);
      format_.blockAlign = le16(body + 12);
      format_.bitsPerSample = le16(body + 14);
      haveFormat = true;
    } else if (!haveData && std::memcmp(header, "data", 4) == 0) {
      data_.assign(body, body + size);
      haveData = true;
    }
    // Chunks sit at even offsets.
    offset += 8 + size + (size & 1);
  }
  if (!haveFormat || !haveData) {
    data_.clear();
    error_ = ErrNotRiffWave;
    return 0;
  }
  error_ = 0;
  return 1;
}

std::size_t WaveReader::readWaveSamples(std::uint8_t* buffer, std::size_t count) {
  const std::size_t n = std::min(count, data_.size() - read_);
  std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(read_), n, buffer);
  read_ += n;
  return n;
}

int readWavData(const std::string& path, std::vector<WaveSample>& samples,
                platform::MessageOwner owner) {
  samples.clear();
  WaveReader reader;
  if (!reader.openWaveFile(path)) return 0;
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
  if (format.channels == 0 || format.samplesPerSec == 0 || format.avgBytesPerSec == 0 ||
      format.blockAlign != format.channels * bytes || reader.dataSize() < format.blockAlign) {
    warn(owner, "WAV file header is not valid.\n");
    return 0;
  }
  const double step = 1000.0 / format.samplesPerSec;
  double time = 0.0;
  std::vector<std::uint8_t> frame(format.blockAlign);
  while (reader.readWaveSamples(frame.data(), frame.size()) == frame.size()) {
    const double volts = bytes == 1
                             ? frame[0] * 0.0196078431372549 - 2.5
                             : static_cast<std::int16_t>(le16(frame.data())) * 7.629627368999298e-5;
    samples.push_back({static_cast<float>(time), static_cast<float>(volts)});
    time += step;
  }
  return 1;
}

int loadWaveData(const std::string& path, std::vector<WaveSample>& samples,
                 platform::MessageOwner owner) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  std::string extension;
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    extension = path.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension == "WAV" ? readWavData(path, samples, owner)
                            : readWaveDataFile(path, samples, owner);
}

}  // namespace quor
