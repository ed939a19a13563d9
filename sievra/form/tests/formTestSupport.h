/*
 * Lets a test run the form's file commands without a window or lasting files: the document keeps
 * its title and modified flag in plain members, and a temporary folder is removed with its
 * contents when its object goes out of scope. Files are read and written in binary mode, so CR and
 * LF bytes reach the comparisons unchanged.
 */
#pragma once
// What the form tests share: a document that only remembers, a temporary folder, whole-file
// reads and writes, and the fixtures.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "sievra/form/FilterForm.h"
#include "sievra/form/fileCommands.h"

namespace sievra::testing {

class TestDocument : public DocumentPort {
 public:
  std::string title() const override { return title_; }
  void setTitle(const std::string& title) override { title_ = title; }
  bool isModified() const override { return modified_; }
  void setModified(bool modified) override { modified_ = modified; }

 private:
  std::string title_ = UntitledTitle;
  bool modified_ = false;
};

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string; failure
    // leaves path_ empty.
    std::string pattern = (std::filesystem::temp_directory_path() / "sievra_form_XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& contents) {
  // The unnamed stream closes at the end of this statement, so the contents can be read back at
  // once.
  std::ofstream(path, std::ios::binary) << contents;
}

inline std::string fixture(const std::string& name) {
  return std::string(TEST_SOURCE_DIR) + "/data/" + name;
}

}  // namespace sievra::testing
