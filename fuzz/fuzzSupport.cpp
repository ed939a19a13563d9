/*
 * Lets a target run unattended: message boxes are counted and answered, inputs go to one scratch
 * folder per process, and a broken check aborts. The sink and the folder are function-local
 * statics made on first call, so a target calls boxes() before code that may show a box.
 */
#include "fuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {

int CountingSink::show(const platform::MessageBox& box) {
  ++count_;
  // The first button: OK, or Yes where the box asks.
  return box.buttons == platform::MessageButtons::YesNo ||
                 box.buttons == platform::MessageButtons::YesNoCancel
             ? platform::AnswerYes
             : platform::AnswerOk;
}

CountingSink& boxes() {
  static CountingSink sink;
  // Declared after the sink it is given, so it is destroyed first.
  static platform::ScopedMessageSink installed(sink);
  return sink;
}

namespace {

// Removed with its contents when the process ends.
struct ScratchFolder {
  std::string path;
  ScratchFolder() {
    path = (std::filesystem::temp_directory_path() / "rt73-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so path then names the real folder.
    if (::mkdtemp(path.data()) == nullptr) fail("cannot make a scratch folder");
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

const std::string& scratchFolder() {
  static const ScratchFolder folder;
  return folder.path;
}

std::string writeScratchFile(const std::string& name, std::string_view bytes) {
  const std::string path = scratchFolder() + "/" + name;
  // Truncating keeps a shorter input from ending in the tail of a longer one.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("cannot write " + path);
  return path;
}

void fail(const std::string& reason) {
  std::fprintf(stderr, "fuzz target: %s\n", reason.c_str());
  std::abort();
}

}  // namespace fuzz
