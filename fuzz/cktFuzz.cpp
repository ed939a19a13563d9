// Design files through a chip model's reader (the model FUZZ_CHIP), as the designer opens them:
// every byte a file may hold is read in bounded time and memory with a handful of boxes and a
// load-errors text of bounded size, and what was loaded is written and read back. The models
// draw on a view without a device context: the reader replays the editing operations, which
// would otherwise paint every pixel of every step, nearly all of an input's time.

#include <stdlib.h>

#include <QGuiApplication>
#include <clocale>
#include <string>
#include <unordered_set>

#include "fuzzSupport.h"
#include "platform/lineReader.h"
#include "quor/chip/newChipModel.h"
#include "quor/chip/testing/HeadlessChip.h"

namespace {

constexpr auto Blind = quor::testing::FakeCanvasHost::DcKind::None;

// One box a refused module's file at most, and a few besides.
constexpr int MaxBoxes = 64;
// 32 lines of each kind, each a few hundred bytes, and the lines that end the text.
constexpr std::size_t MaxErrorText = 128 * 1024;
// The designs remembered as read back, by the bytes of their texts.
constexpr std::size_t MaxRememberedBytes = 64 << 20;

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

// Whether a written design is new. Reading a design back depends on its text alone, and many
// inputs load the same design (every input that loads nothing the empty one): each text is read
// back once, which spares about half of the work of such inputs.
bool notReadBackYet(const std::string& written) {
  static std::unordered_set<std::string> seen;
  static std::size_t bytes = 0;
  if (bytes > MaxRememberedBytes) {
    seen.clear();
    bytes = 0;
  }
  if (!seen.insert(written).second) return false;
  bytes += written.size();
  return true;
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
    quor::testing::HeadlessChip headless(FUZZ_START_DIR, make, Blind);
    const std::size_t errors = readInto(headless, path);
    if (errors > MaxErrorText) fuzz::fail(std::to_string(errors) + " bytes of load errors");
    headless.parts().files.writeCircuitFile(written);
  }
  if (boxes.count() > MaxBoxes) fuzz::fail(std::to_string(boxes.count()) + " boxes for one file");
  // What the model wrote reads back to the same design.
  if (!notReadBackYet(written)) return 0;
  const std::string again = fuzz::writeScratchFile("again.ckt", written);
  quor::testing::HeadlessChip headless(FUZZ_START_DIR, make, Blind);
  readInto(headless, again);
  std::string rewritten;
  headless.parts().files.writeCircuitFile(rewritten);
  if (rewritten != written) fuzz::fail("a design written and read back differs");
  return 0;
}
