#pragma once
// Helpers of the chip-model tests: files, images and a fixture with a bench.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "quor/chip/testing/ChipBench.h"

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

class ChipTest : public ::testing::Test {
 protected:
  QXCA217& chip() { return bench.chip(); }
  QImage snapshot() { return bench.image().copy(); }

  ChipBench bench;
};

}  // namespace quor::testing
