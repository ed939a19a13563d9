// cktdump: what a design file loads to, one item a line.
//
//   cktdump [--chip CHIP] [--start DIR] [--write OUT] FILE.ckt | --empty
//
// --empty dumps a new design; FILE.ckt is opened.
// A chip model (the RT73B15's, also named QXCA217, unless CHIP names QXCA384 or QXCA459; those two
// name their I/O cells by list index, since their names repeat) made as the designer's document
// makes it (start directory DIR, by default the current one) reads the file on a 768 x 537
// off-screen view; dialogs are cancelled and message boxes go to stderr. On the RT73B15 each
// module's line ends in its serial, the number a simulation probe names it by. --write saves the
// loaded design to OUT. A design the chip refuses as a whole (another chip's, or no design at all)
// gives its "errors" line and nothing else, and OUT is not written. The exit code is 0 for a clean
// load, 1 when the load reported errors (or OUT could not be written), 2 on a wrong command line.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/lineReader.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/saveFile.h"
#include "quor/chip/newChipModel.h"
#include "quor/chip/testing/HeadlessApplication.h"
#include "quor/chip/testing/HeadlessChip.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/IOCell.h"
#include "quor/model/placed/Wire.h"
#include "quor/model/testing/CountingMessageSink.h"
#include "quor/model/testing/escapedText.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: cktdump [--chip CHIP] [--start DIR] [--write OUT] FILE.ckt | --empty\n"
               "  --chip CHIP   RT73B15 (the default; also QXCA217), QXCA384 or QXCA459\n");
  return 2;
}

template <class T>
int indexOf(const std::vector<T>& list, const void* item) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (static_cast<const void*>(&*list[i]) == item) return static_cast<int>(i);
  }
  return -1;
}

// The first model's I/O cells by name, the others' by list index.
std::string ioName(const quor::ChipParts& parts, const quor::IOCellBase* io) {
  if (const auto* named = dynamic_cast<const quor::IOCell*>(io)) return named->getName();
  return "io" + std::to_string(indexOf(parts.layout.ioCells(), io));
}

std::string endText(const quor::ChipParts& parts, const quor::PickedNode& end) {
  using namespace quor;
  switch (end.kind) {
    case NodePort:
      return platform::formatNumber("port %d:%d", indexOf(parts.design.circuits(), end.circuit),
                                    end.port);
    case NodeIOCell:
      return "pin " + ioName(parts, end.ioCell) + ":" + std::to_string(end.port);
    case NodeGlobalWire: {
      const int a = indexOf(parts.layout.globalWires(), end.wireA);
      if (end.junction == 0 || end.wireB == nullptr) return platform::formatNumber("gw %d", a);
      const int b = indexOf(parts.layout.globalWires(), end.wireB);
      return platform::formatNumber("junction %d+%d", std::min(a, b), std::max(a, b));
    }
    default:
      return "none";
  }
}

// The line of a section of the design file that follows its keyword.
std::string sectionLine(const std::string& file, const std::string& keyword) {
  const std::size_t at = file.find("\n" + keyword + "\n");
  if (at == std::string::npos) return {};
  const std::size_t start = at + keyword.size() + 2;
  return file.substr(start, file.find('\n', start) - start);
}

}  // namespace

int main(int argc, char* argv[]) {
  std::string start = platform::startDirectory();
  std::string output;
  std::string input;
  std::string model = "RT73B15";
  bool empty = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--start" || arg == "--write" || arg == "--chip") && i + 1 < argc) {
      (arg == "--start" ? start : arg == "--write" ? output : model) = argv[++i];
    } else if (arg == "--empty" && input.empty() && !empty) {
      empty = true;
    } else if (!arg.empty() && arg[0] != '-' && input.empty() && !empty) {
      input = arg;
    } else {
      return usage();
    }
  }
  const quor::ChipModelFactory make = quor::chipModelFactory(model);
  if ((input.empty() && !empty) || !make) return usage();

  const quor::testing::HeadlessApplication app(argc, argv);
  quor::testing::CountingMessageSink sink("cktdump");
  platform::ScopedMessageSink sinkGuard(sink);

  std::unique_ptr<platform::LineReader> reader;
  if (!empty) {
    reader = std::make_unique<platform::LineReader>(input, 256);
    if (!reader->isOpen()) {
      std::fprintf(stderr, "cktdump: cannot open %s\n", input.c_str());
      return 1;
    }
  }

  quor::testing::HeadlessChip headless(start, make);
  quor::testing::ScriptedChipUi& ui = headless.ui;
  ui.expectLoadErrors(1000);
  quor::ChipModel* chip = headless.chip.get();
  if (reader) {
    chip->setPathName(input);
    partsOf(*chip).files.readCircuitFile(*reader);
  }

  std::string errors;
  for (const std::string& text : ui.loadErrorTexts()) errors += text;
  const auto printErrors = [&] {
    if (!errors.empty()) std::printf("errors %s\n", quor::testing::escapedText(errors).c_str());
  };
  // The designer puts a new design in place of a refused one; there is nothing to show or save.
  if (ui.newDocumentRequests() != 0) {
    printErrors();
    return 1;
  }

  const quor::ChipParts& c = headless.parts();
  const bool simulates = c.simulation != nullptr;
  for (std::size_t i = 0; i < c.design.circuits().size(); ++i) {
    const quor::Circuit& m = *c.design.circuits()[i];
    const std::string serial = simulates ? " serial " + std::to_string(m.getSerial()) : "";
    std::printf("module %zu \"%s\" \"%s\" cell %d %d at %s%s\n", i, m.getLibraryName().c_str(),
                m.getLibraryEntry().c_str(), m.getOriginX(), m.getOriginY(),
                platform::formatNumber("%f %f", m.getX(), m.getY()).c_str(), serial.c_str());
    for (int j = 0; j < m.getUsedCellCount(); ++j) {
      std::printf("codes %zu %d %d %d %d %d %d %d\n", i, j, m.getCapValue(j, 0),
                  m.getCapValue(j, 1), m.getCapValue(j, 2), m.getCapValue(j, 3),
                  m.getCapValue(j, 4), m.getCellClock(j));
    }
    std::string values;
    for (int k = 0; k < m.getParamCount(); ++k) values += " " + m.getParamValue(k);
    std::printf("values %zu%s\n", i, values.c_str());
  }
  for (std::size_t i = 0; i < c.design.wires().size(); ++i) {
    const quor::Wire& w = *c.design.wires()[i];
    std::printf("wire %zu %s %s\n", i, endText(c, w.getEndA()).c_str(),
                endText(c, w.getEndB()).c_str());
  }
  for (const auto& io : c.layout.ioCells()) {
    std::printf("io %s %d %d\n", ioName(c, io.get()).c_str(), io->isStateAOn(), io->isStateBOn());
  }
  std::string file;
  partsOf(*chip).files.writeCircuitFile(file);
  std::printf("vref %s\n", sectionLine(file, "VREF:").c_str());
  std::printf("settings %s\n", sectionLine(file, "SETTINGS:").c_str());
  printErrors();
  std::printf("modules %zu wires %zu\n", c.design.circuits().size(), c.design.wires().size());

  int status = errors.empty() ? 0 : 1;
  if (!output.empty()) {
    std::string error;
    if (!platform::saveFile(output, file, &error)) {
      std::fprintf(stderr, "cktdump: cannot write %s: %s\n", output.c_str(), error.c_str());
      status = 1;
    }
  }
  return status;
}
