// make_cues: writes one sound cue of the designer from its line in the cue table.
//
//   make_cues <table> <file name> <output path>
//
// The table (cues.txt beside this program) gives each file's sample rate and tones; the output is
// a RIFF WAVE file, 16-bit mono PCM. Exit code 1 when the table has no valid line for the file or
// the output cannot be written.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A frequency of 0 gives silence for the tone's length, since the sine stays at 0.
struct Tone {
  double frequency = 0.0;
  double milliseconds = 0.0;
};

struct Cue {
  int sampleRate = 0;
  std::vector<Tone> tones;
};

// Reads "880:120" as 880 Hz for 120 ms. The used checks refuse trailing characters, as in
// "880x:120", and the catch turns stod's exceptions into false. The tone may be partly filled when
// the result is false.
bool parseTone(const std::string& word, Tone& tone) {
  const std::size_t colon = word.find(':');
  if (colon == std::string::npos) return false;
  try {
    std::size_t used = 0;
    tone.frequency = std::stod(word.substr(0, colon), &used);
    if (used != colon) return false;
    const std::string length = word.substr(colon + 1);
    tone.milliseconds = std::stod(length, &used);
    if (used != length.size()) return false;
  } catch (...) {
    return false;
  }
  return tone.frequency >= 0.0 && tone.milliseconds > 0.0 && tone.milliseconds <= 5000.0;
}

// The first line with a matching name decides: if it is malformed, later lines are not tried. A
// table that cannot be opened yields no lines and so also gives false. Tones are appended, so cue
// must start empty.
bool findCue(const std::string& table, const std::string& name, Cue& cue) {
  std::ifstream in(table);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string file;
    if (!(words >> file) || file[0] == '#' || file != name) continue;
    if (!(words >> cue.sampleRate) || cue.sampleRate < 8000 || cue.sampleRate > 96000) return false;
    std::string word;
    while (words >> word) {
      Tone tone;
      if (!parseTone(word, tone)) return false;
      cue.tones.push_back(tone);
    }
    return !cue.tones.empty();
  }
  return false;
}

std::vector<std::int16_t> synthesise(const Cue& cue) {
  std::vector<std::int16_t> samples;
  // Five milliseconds in samples, kept fractional: 220.5 at 44100 Hz.
  const double fade = 0.005 * cue.sampleRate;
  for (const Tone& tone : cue.tones) {
    const long count = std::lround(tone.milliseconds * cue.sampleRate / 1000.0);
    for (long i = 0; i < count; ++i) {
      double gain = 0.4;
      // The gain is 0 at both the first and the last sample, so consecutive tones join without a
      // click. In a tone shorter than 10 ms the two ramps overlap and multiply, and the gain stays
      // below 0.4.
      if (i < fade) gain *= i / fade;
      if (count - 1 - i < fade) gain *= (count - 1 - i) / fade;
      const double t = static_cast<double>(i) / cue.sampleRate;
      const double value = gain * std::sin(2.0 * std::numbers::pi * tone.frequency * t);
      // The gain limit keeps the peak near 0.4 * 32767 = 13107, well inside 16 bits.
      samples.push_back(static_cast<std::int16_t>(std::lround(value * 32767.0)));
    }
  }
  return samples;
}

// RIFF fields are little-endian, so the low byte goes first on any host.
void put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void put32(std::string& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::string wave(const Cue& cue, const std::vector<std::int16_t>& samples) {
  const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  // The RIFF size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
  // the data chunk's header make 36.
  put32(out, 36 + dataSize);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<std::uint32_t>(cue.sampleRate));
  // Bytes per second, at two bytes a sample: 88200 for 44100 Hz. The next two fields are the bytes
  // per sample frame and the bits per sample, and must agree with it.
  put32(out, static_cast<std::uint32_t>(cue.sampleRate) * 2);
  put16(out, 2);
  put16(out, 16);
  out += "data";
  put32(out, dataSize);
  // The cast keeps the two's complement bits, so -1 is written as FF FF.
  for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_cues <table> <file name> <output path>\n");
    return 2;
  }
  Cue cue;
  if (!findCue(argv[1], argv[2], cue)) {
    std::fprintf(stderr, "make_cues: no valid line for %s in %s\n", argv[2], argv[1]);
    return 1;
  }
  const std::string bytes = wave(cue, synthesise(cue));
  std::ofstream out(argv[3], std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the test below also catches a late write error. A failed open
  // leaves the stream failed too, so this one test covers opening, writing and closing.
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_cues: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
