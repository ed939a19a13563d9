#pragma once
// Helpers the platform tests share: a temporary folder that goes away with the test, whole-file
// reads and writes, and a folder listing.

#include <string>
#include <string_view>
#include <vector>

namespace platform::tests {

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string file(std::string_view name) const;

 private:
  std::string path_;
};

// The whole file, byte for byte; "" when it cannot be read.
std::string readFile(const std::string& path);
// Writes the bytes as given (no line-end conversion), creating or truncating the file.
void writeFile(const std::string& path, std::string_view contents);
// The names in a folder, sorted, without "." and "..".
std::vector<std::string> entries(const std::string& dir);
// The fixture file of that name in platform/tests/data.
std::string fixture(std::string_view name);

}  // namespace platform::tests
