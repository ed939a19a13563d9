// Design files through a chip model's reader (the model FUZZ_CHIP), as the designer opens them:
// every byte a file may hold is read in bounded time and memory with a handful of boxes and a
// load-errors text of bounded size, and what was loaded is written and read back.

#include <stdlib.h>

#include <QGuiApplication>
#include <clocale>
#include <string>

#include "fuzzSupport.h"
#include "platform/lineReader.h"
#include "quor/chip/newChipModel.h"
#include "quor/chip/testing/HeadlessChip.h"

namespace {

// One box a refused module's file at most, and a few besides.
constexpr int MaxBoxes = 64;
// 32 lines of each kind, each a few hundred bytes, and the lines that end the text.
constexpr std::size_t MaxErrorText = 128 * 1024;

QGuiApplication& application() {
  static int argc = 1;
  static char name[] = "fuzz_ckt";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  return app;
}

std::size_t readInto(quor::testing::HeadlessChip& headless, const std::string& path) {
  headless.ui.expectLoadErrors(1);
  headless.chip->setPathName(path);
  platform::LineReader reader(path, 256);
  if (!reader.isOpen()) fuzz::fail("cannot open " + path);
  headless.parts().files.readCircuitFile(reader);
  std::size_t size = 0;
  for (const std::string& text : headless.ui.loadErrorTexts()) size += text.size();
  return size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  application();
  static const quor::ChipModelFactory make = quor::chipModelFactory(FUZZ_CHIP);
  fuzz::CountingSink& boxes = fuzz::boxes();
  const std::string path = fuzz::writeScratchFile("design.ckt", fuzz::asText(data, size));
  boxes.reset();
  std::string written;
  {
    quor::testing::HeadlessChip headless(FUZZ_START_DIR, make);
    const std::size_t errors = readInto(headless, path);
    if (errors > MaxErrorText) fuzz::fail(std::to_string(errors) + " bytes of load errors");
    headless.parts().files.writeCircuitFile(written);
  }
  if (boxes.count() > MaxBoxes) fuzz::fail(std::to_string(boxes.count()) + " boxes for one file");
  // What the model wrote reads back to the same design.
  const std::string again = fuzz::writeScratchFile("again.ckt", written);
  quor::testing::HeadlessChip headless(FUZZ_START_DIR, make);
  readInto(headless, again);
  std::string rewritten;
  headless.parts().files.writeCircuitFile(rewritten);
  if (rewritten != written) fuzz::fail("a design written and read back differs");
  return 0;
}
