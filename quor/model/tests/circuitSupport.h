#pragma once
// Helpers of the IPmodule tests: a temporary folder, module texts in files, and an instance read
// from one with the boxes its reading showed.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "elementScene.h"
#include "platform/messages.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/recordingMessageSink.h"
#include "quor/model/circuit/Circuit.h"

namespace quor {

using TempDir = platform::testing::TempDir;

inline void writeFile(const std::string& path, const std::string& contents) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << contents;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fixture of that name in tests/data/amm.
inline std::string ammFixture(const std::string& name) {
  return std::string(TEST_SOURCE_DIR) + "/data/amm/" + name;
}

// One block around the given lines, with the VERSION: a reader accepts when it wants none.
inline std::string block(const std::string& lines) {
  return "MACRO: Test\nVERSION: 1\n" + lines + "ENDMACRO:\n";
}

struct Loaded {
  std::string returned;
  std::vector<platform::MessageBox> boxes;
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes) texts.push_back(box.text);
    return texts;
  }
};

class CircuitTest : public ::testing::Test {
 protected:
  // Reads the file with a fresh instance, answering the boxes from `answers` and OK (or Yes)
  // after them.
  Loaded readPath(const std::string& path, const std::string& entry = "(T01) Test",
                  const std::string& want = "", std::initializer_list<int> answers = {},
                  const std::string& library = "Tests") {
    platform::testing::ScopedRecordingSink sink(answers);
    sink.answerFirstButtonWhenUnscripted();
    circuit = std::make_unique<Circuit>(scene.canvas);
    Loaded loaded;
    loaded.returned = circuit->readIPmodule(path, library, entry, want);
    loaded.boxes = sink.shown();
    return loaded;
  }

  // The same for a module text written to a file first.
  Loaded read(const std::string& text, const std::string& entry = "(T01) Test",
              const std::string& want = "", std::initializer_list<int> answers = {}) {
    const std::string path = dir.file("T01.amm");
    writeFile(path, text);
    return readPath(path, entry, want, answers);
  }

  ElementScene scene;
  TempDir dir;
  std::unique_ptr<Circuit> circuit;
};

}  // namespace quor
