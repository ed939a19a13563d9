#pragma once
// Helpers of the chip-model tests: files, images and a fixture with a bench.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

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

using RecordingScope = RecordingScopeWindow;

inline RecordingScope::Log newLog() { return std::make_shared<std::vector<std::string>>(); }

class ChipTest : public ::testing::Test {
 protected:
  QXCA217& chip() { return bench.chip(); }
  QImage snapshot() { return bench.image().copy(); }

  ChipBench bench;
};

}  // namespace quor::testing
