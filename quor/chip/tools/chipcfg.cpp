// chipcfg: the configuration data of a design, as the designer writes it.
//
//   chipcfg [--chip CHIP] [--start DIR] (--empty | DESIGN)
//           (--image | --form CODE OUT [--address HEX])
//
// A chip model (the RT73B15's, also named QXCA217, unless CHIP names QXCA384 or QXCA459) made as
// the designer's document makes it (start directory DIR, by default the current one) on a
// 768 x 537 off-screen view reads DESIGN (a .ckt file), or stays empty with --empty. --image
// prints the 1748 characters of the configuration image and a newline. --form writes the file of
// menu code CODE (5-12) to OUT; the RT73B15's S-record forms (7-10) start at address HEX (default
// 0). The other two models write into the current directory under the design's name, so OUT's
// folder is made current and OUT's name less the form's suffix becomes the design's name (an OUT
// without that suffix is refused); they take no --address.
// A design whose reading reported anything (another chip's design, a module that did not load, a
// damaged line) is refused: the report goes to stderr and nothing is printed or written, so that
// a script cannot send a blank or partial chip. Message boxes go to stderr as well. Exit 0 when
// nothing was shown and the output was written, 1 otherwise, 2 on a wrong command line or an
// address the dialog refuses.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/lineReader.h"
#include "platform/paths.h"
#include "platform/testing/scriptedFileDialogs.h"
#include "quor/chip/ChipVariant.h"
#include "quor/chip/ConfigOutput.h"
#include "quor/chip/configFiles.h"
#include "quor/chip/newChipModel.h"
#include "quor/chip/testing/HeadlessApplication.h"
#include "quor/chip/testing/HeadlessChip.h"
#include "quor/model/testing/CountingMessageSink.h"

namespace {

int usage(FILE* out = stderr) {
  std::fprintf(out,
               "usage: chipcfg [--chip CHIP] [--start DIR] (--empty | DESIGN)\n"
               "               (--image | --form CODE OUT [--address HEX])\n"
               "  --chip CHIP     RT73B15 (the default; also QXCA217), QXCA384 or QXCA459\n"
               "  --start DIR     the start directory (with quordata/), default the current one\n"
               "  --empty         an empty design instead of DESIGN (a .ckt file)\n"
               "  --image         print the 1748-character configuration image\n"
               "  --form CODE OUT write file form CODE to OUT: 5 .ahf, 6 -r.ahf, 7 .ms1,\n"
               "                  8 -r.ms1, 9 .ms2, 10 -r.ms2, 11 .bin, 12 -r.bin\n"
               "  --address HEX   the S-record start address (forms 7-10, RT73B15), default 0\n"
               "A design that does not load cleanly is refused: nothing is printed or written.\n"
               "exit 0: written with no message; 1: a message, a refused design or a failure;\n"
               "2: bad usage\n");
  return 2;
}

std::string absolute(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::absolute(path, ignored).lexically_normal().string();
}

}  // namespace

int main(int argc, char* argv[]) {
  std::string start = platform::startDirectory();
  std::string design;
  bool empty = false;
  bool image = false;
  int code = 0;
  std::string output;
  std::optional<std::string> address;
  std::string model = "RT73B15";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      usage(stdout);
      return 0;
    }
    if (arg == "--chip" && i + 1 < argc) {
      model = argv[++i];
    } else if (arg == "--start" && i + 1 < argc) {
      start = argv[++i];
    } else if (arg == "--empty") {
      empty = true;
    } else if (arg == "--image") {
      image = true;
    } else if (arg == "--form" && i + 2 < argc) {
      try {
        std::size_t used = 0;
        const std::string text = argv[++i];
        code = std::stoi(text, &used);
        if (used != text.size()) return usage();
      } catch (...) {
        return usage();
      }
      output = argv[++i];
    } else if (arg == "--address" && i + 1 < argc) {
      address = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && design.empty()) {
      design = arg;
    } else {
      return usage();
    }
  }
  const quor::ConfigFileForm* form = quor::configFileForm(code);
  const quor::ChipVariant* variant = quor::chipVariantOf(model);
  if (variant == nullptr || empty == !design.empty() || image == (form != nullptr) ||
      (image && code != 0)) {
    return usage();
  }
  const bool inCurrentDirectory = !variant->configFileDialog;
  if (inCurrentDirectory && address) return usage();
  // The design's name that makes writeConfigFile name its file OUT.
  std::string designName;
  if (inCurrentDirectory && form != nullptr) {
    const std::string name = std::filesystem::path(output).filename().string();
    const std::string suffix = form->suffix;
    if (name.size() <= suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
      std::fprintf(stderr, "chipcfg: %s does not end in %s\n", output.c_str(), suffix.c_str());
      return 2;
    }
    designName = name.substr(0, name.size() - suffix.size());
  }
  if (address && (form == nullptr || form->addressWidth() == 0)) return usage();
  std::uint32_t ignored = 0;
  if (address && !quor::parseSRecordAddress(*address, form->addressWidth(), ignored)) {
    std::fprintf(stderr, "chipcfg: the start address %s is refused\n", address->c_str());
    return 2;
  }
  start = absolute(start);
  if (!design.empty()) design = absolute(design);
  if (!output.empty()) output = absolute(output);

  const quor::testing::HeadlessApplication app(argc, argv);
  quor::testing::CountingMessageSink sink("chipcfg");
  platform::ScopedMessageSink sinkGuard(sink);

  quor::testing::HeadlessChip headless(start, quor::chipModelFactory(model));
  quor::testing::ScriptedChipUi& ui = headless.ui;
  quor::ChipModel& chip = *headless.chip;
  int status = 0;
  if (!design.empty()) {
    platform::LineReader reader(design, 256);
    if (!reader.isOpen()) {
      std::fprintf(stderr, "chipcfg: cannot open %s\n", design.c_str());
      return 1;
    }
    ui.expectLoadErrors(1000);
    const int boxesBefore = sink.count();
    chip.setPathName(design);
    chip.readCircuitFile(reader);
    for (const std::string& text : ui.loadErrorTexts()) {
      std::fprintf(stderr, "chipcfg: %s\n", text.c_str());
    }
    if (!ui.loadErrorTexts().empty() || sink.count() != boxesBefore) {
      std::fprintf(stderr, "chipcfg: %s is refused: nothing written\n", design.c_str());
      return 1;
    }
  }

  if (image) {
    std::printf("%s\n", partsOf(chip).config.buildConfigImage().c_str());
  } else if (inCurrentDirectory) {
    chip.setPathName(designName);
    const platform::CurrentDirectoryGuard here(
        std::filesystem::path(output).parent_path().string());
    chip.writeConfigFile(code);
    if (!std::filesystem::exists(output)) status = 1;
  } else {
    platform::testing::ScopedScriptedFileDialogs dialogs;
    dialogs.answer(output);
    if (form->addressWidth() != 0) ui.answerSRecordAddress(address.value_or("0"));
    chip.writeConfigFile(code);
    // A failed save shows its box; the file must be there as well.
    if (!std::filesystem::exists(output)) status = 1;
  }
  return sink.count() != 0 ? 1 : status;
}
