/*
 * Implements the helpers on top of std::filesystem and binary file streams, so bytes reach the
 * tests unconverted. Set-up failures throw, which fails the test at once, whereas clean-up errors
 * are ignored.
 */
#include "testSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace platform::tests {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "platform_test_XXXXXX").string();
  // mkdtemp writes the chosen name over the six X's, so it needs the string's own buffer, and
  // pattern holds the real path afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error_code remove_all reports failures there instead of throwing, which a destructor
  // must not do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(std::string_view name) const { return path_ + "/" + std::string(name); }

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void writeFile(const std::string& path, std::string_view contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator promises no order, and the tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::string fixture(std::string_view name) {
  return std::string(TEST_SOURCE_DIR) + "/data/" + std::string(name);
}

}  // namespace platform::tests
