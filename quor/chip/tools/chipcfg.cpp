// chipcfg: the configuration data of a design, as the designer writes it.
//
//   chipcfg [--start DIR] (--empty | DESIGN) (--image | --form CODE OUT [--address HEX])
//
// A model made as the designer's document makes it (start directory DIR, by default the current
// one) on a 768 x 537 off-screen view reads DESIGN (a .ckt file), or stays empty with --empty.
// --image prints the 1748 characters of the configuration image and a newline. --form writes the
// file of menu code CODE (5-12) to OUT; the S-record forms (7-10) start at address HEX (default 0).
// Message boxes and load errors go to stderr. Exit 0 when nothing was shown and the output was
// written, 1 otherwise, 2 on a wrong command line or an address the dialog refuses.

#include <stdlib.h>

#include <QGuiApplication>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/lineReader.h"
#include "platform/paths.h"
#include "platform/testing/scriptedFileDialogs.h"
#include "quor/chip/configFiles.h"
#include "quor/chip/testing/HeadlessChip.h"
#include "quor/model/testing/CountingMessageSink.h"

namespace {

int usage(FILE* out = stderr) {
  std::fprintf(out,
               "usage: chipcfg [--start DIR] (--empty | DESIGN) (--image | --form CODE OUT "
               "[--address HEX])\n"
               "  --start DIR     the start directory (with quordata/), default the current one\n"
               "  --empty         an empty design instead of DESIGN (a .ckt file)\n"
               "  --image         print the 1748-character configuration image\n"
               "  --form CODE OUT write file form CODE to OUT: 5 .ahf, 6 -r.ahf, 7 .ms1,\n"
               "                  8 -r.ms1, 9 .ms2, 10 -r.ms2, 11 .bin, 12 -r.bin\n"
               "  --address HEX   the S-record start address (forms 7-10), default 0\n"
               "exit 0: written with no message; 1: a message or a failure; 2: bad usage\n");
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
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      usage(stdout);
      return 0;
    }
    if (arg == "--start" && i + 1 < argc) {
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
  if (empty == !design.empty() || image == (form != nullptr) || (image && code != 0)) {
    return usage();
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

  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  quor::testing::CountingMessageSink sink("chipcfg");
  platform::ScopedMessageSink sinkGuard(sink);

  quor::testing::HeadlessChip headless(start);
  quor::testing::ScriptedChipUi& ui = headless.ui;
  quor::QXCA217& chip = *headless.chip;
  int status = 0;
  if (!design.empty()) {
    platform::LineReader reader(design, 256);
    if (!reader.isOpen()) {
      std::fprintf(stderr, "chipcfg: cannot open %s\n", design.c_str());
      return 1;
    }
    ui.expectLoadErrors(1000);
    chip.setPathName(design);
    chip.readCircuitFile(reader);
    for (const std::string& text : ui.loadErrorTexts()) {
      std::fprintf(stderr, "chipcfg: %s\n", text.c_str());
      status = 1;
    }
  }

  if (image) {
    std::printf("%s\n", chip.buildConfigImage().c_str());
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
