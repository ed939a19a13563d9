#pragma once
// Helpers of the chip-model tests: files, images and a fixture with a bench.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/lineReader.h"
#include "quor/chip/testing/ChipBench.h"
#include "quor/sim/ScopeWindow.h"
#include "quor/sim/testing/RecordingScopeWindow.h"

namespace quor {

inline void PrintTo(const DevicePoint& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}

}  // namespace quor

namespace quor::testing {

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The design file the model writes.
inline std::string writeDesign(ChipModel& chip) {
  std::string out;
  EXPECT_EQ(partsOf(chip).files.writeCircuitFile(out), 1);
  return out;
}

// Reads a design file into the bench's model as the view does after an open.
inline void readDesign(ChipBench& bench, const std::string& path) {
  bench.chip().setPathName(path);
  platform::LineReader in(path, 256);
  ASSERT_TRUE(in.isOpen()) << path;
  EXPECT_EQ(bench.parts().files.readCircuitFile(in), 1);
}

// Frame f's data bytes that are not zero, as "index=HEX index=HEX", and its checksum.
inline std::string frameText(const std::string& image, int f) {
  std::string out;
  const std::size_t start = 10 + 158 * f;
  for (int j = 0; j < 78; ++j) {
    const std::string byte = image.substr(start + 2 * j, 2);
    if (byte == "00") continue;
    if (!out.empty()) out += " ";
    out += std::to_string(j) + "=" + byte;
  }
  return out + " (" + image.substr(start + 156, 2) + ")";
}

// Runs a shell command; its exit code and its standard output.
inline int run(const std::string& command, std::string* output = nullptr) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    if (output != nullptr) output->append(buffer.data(), n);
  }
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string quoted(const std::string& path) { return "'" + path + "'"; }

using RecordingScope = RecordingScopeWindow;

// The middle of the device points at which a probe's or a generator's glyph takes a click.
template <typename Glyph>
DevicePoint glyphCentre(const CCanvas& canvas, const Glyph& glyph) {
  const DevicePoint at = canvas.worldToDevice(glyph.getX(), glyph.getY());
  long sx = 0, sy = 0, n = 0;
  for (int y = at.y - 60; y <= at.y + 60; ++y) {
    for (int x = at.x - 60; x <= at.x + 60; ++x) {
      if (glyph.hitTest(x, y) == 0) continue;
      sx += x;
      sy += y;
      ++n;
    }
  }
  EXPECT_GT(n, 0) << "the glyph takes no click";
  return n == 0 ? at : DevicePoint{static_cast<int>(sx / n), static_cast<int>(sy / n)};
}

inline RecordingScope::Log newLog() { return std::make_shared<std::vector<std::string>>(); }

class ChipTest : public ::testing::Test {
 protected:
  ChipModel& chip() { return bench.chip(); }
  ChipParts& parts() { return bench.parts(); }
  QImage snapshot() { return bench.image().copy(); }

  ChipBench bench;
};

}  // namespace quor::testing
