// ammdump: what the designer makes of an IPmodule file.
//
//   ammdump [--want V] [--answer yes|no] [--png F [--selected]] FILE.amm
//
// Reads the file as the designer reads an IPmodule of the library it lies in, then prints every
// field read, the boxes the reader showed and what it returned (or "loaded"). --want asks for a
// VERSION, --answer answers the version question (yes by default), --png draws the module on a
// 768 x 537 picture of the chip's cell grid. Exit code 0 when the module loads, 1 when it is
// refused, 2 on a wrong command line.

#include <stdlib.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/numbers.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/circuit/ipmoduleLibrary.h"
#include "quor/model/testing/FakeCanvasHost.h"
#include "quor/model/testing/escapedText.h"

namespace {

namespace fs = std::filesystem;
using quor::Circuit;

constexpr int PictureWidth = 768;
constexpr int PictureHeight = 537;
// Layout factors of a 768 x 537 client at zoom 1.
constexpr float FactorX = 0.0768f;
constexpr float FactorY = 0.0537f;

int usage() {
  std::fprintf(stderr,
               "usage: ammdump [--want V] [--answer yes|no] [--png F [--selected]] FILE.amm\n");
  return 2;
}

// Keeps every box and answers the version question as told.
class DumpSink : public platform::MessageSink {
 public:
  explicit DumpSink(int answer) : answer_(answer) {}
  int show(const platform::MessageBox& box) override {
    boxes.push_back(box);
    return box.buttons == platform::MessageButtons::YesNo ||
                   box.buttons == platform::MessageButtons::YesNoCancel
               ? answer_
               : platform::AnswerOk;
  }
  std::vector<platform::MessageBox> boxes;

 private:
  int answer_;
};

void print(const char* format, const std::string& text) { std::printf(format, text.c_str()); }

void dump(Circuit& c) {
  print("kind %s\n", c.getBlockKind() == Circuit::MacroBlock ? "MACRO" : "IPMODULE");
  print("version %s\n", c.getVersion());
  std::printf("adversion %s\n", platform::formatNumber("%.2f", c.getADVersion()).c_str());
  print("date %s\n", c.getDate());
  print("id %s\n", c.getModuleId());
  std::printf("parameters %d\n", c.getParamCount());
  for (int k = 0; k < c.getParamCount(); ++k) {
    std::printf("  %d name \"%s\" description \"%s\" value \"%s\" limits \"%s\"\n", k,
                c.getParamName(k).c_str(), c.getParamDescription(k).c_str(),
                c.getParamValue(k).c_str(), c.getParamLimitB(k).c_str());
  }
  std::printf("calculation lines %d\n", c.getCalculationLines().getSize());
  for (const std::string& line : c.getCalculationLines().strings()) print("  %s\n", line);
  std::printf("computed parameters %d\n", c.getComputedParameters().getSize());
  for (const std::string& line : c.getComputedParameters().strings()) print("  %s\n", line);
  std::printf("cells %d\n", c.getUsedCellCount());
  for (int i = 0; i < c.getUsedCellCount(); ++i) {
    std::printf("cell (%d,%d) %d %d %d %d %d clock %d bits \"%s\"\n", c.getUsedCellX(i),
                c.getUsedCellY(i), c.getCapValue(i, 0), c.getCapValue(i, 1), c.getCapValue(i, 2),
                c.getCapValue(i, 3), c.getCapValue(i, 4), c.getCellClock(i),
                c.getBitstreamLine(i).c_str());
  }
  std::printf("clocks %s\n",
              platform::formatNumber("%g %g %g %g", c.getClockFrequency(0), c.getClockFrequency(1),
                                     c.getClockFrequency(2), c.getClockFrequency(3))
                  .c_str());
  std::printf("ports %d (%d in, %d out)\n", c.getPortCount(), c.getInputCount(),
              c.getOutputCount());
  for (int p = 0; p < c.getPortCount(); ++p) {
    const quor::PortRecord& r = c.getPortRecord(p);
    const bool input = r.direction != 0;
    // Usage is only asked of a cell that has a bit stream, which never provokes a box.
    const bool hasBits = !c.getBitstreamLine(c.findUsedCell(r.offsetX, r.offsetY)).empty();
    std::printf("  port %d %s %d at (%d,%d) phases %d %d usage %s \"%s\"\n", p,
                input ? "input" : "output", r.number, r.offsetX, r.offsetY,
                input ? r.inputArg3 : r.outputArg3, input ? r.inputArg4 : r.outputArg4,
                hasBits ? std::to_string(c.loadRamArrays(p)).c_str() : "-",
                c.getPortTexts().getAt(p).c_str());
  }
  const quor::SimState& sim = c.simState();
  for (int i = 0; i < 2; ++i) {
    std::printf("input %d phase flags %d %d sampled %d\n", i, sim.phaseDependence[i][0],
                sim.phaseDependence[i][1], sim.directInput[i]);
  }
  std::printf("SIMSTEP %d\n", c.getEvaluationMode());
  std::printf("symbol segments %d\n", c.getSymbolSegments().getSize() / 2);
  std::printf("footprint segments %d\n", c.getFootprint().getSize() / 2);
  print("equations \"%s\"\n", quor::testing::escapedText(c.getEquations()));
  print("simequations \"%s\"\n", quor::testing::escapedText(c.getSimEquations()));
}

bool render(quor::testing::FakeCanvasHost& host, quor::CCanvas& canvas, Circuit& c, bool selected,
            const std::string& png) {
  // A grey outline of each cell of the 5 x 4 grid the modules are anchored on.
  canvas.setROP(quor::rop2::CopyPen);
  canvas.setPenColor(96, 96, 96);
  const float pitchX = 100.0f / 7.0f;
  const float pitchY = 100.0f / 6.0f;
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 4; ++j) {
      const quor::WorldPoint p = quor::gridPoint(5, 4, i, j);
      canvas.drawRectWorld(p.x - pitchX / 2, p.y - pitchY / 2, p.x + pitchX / 2, p.y + pitchY / 2);
    }
  }
  const quor::WorldPoint at = quor::gridPoint(5, 4, 1, 1);
  c.layout(at.x, at.y, FactorX, FactorY);
  if (selected) c.select();
  c.draw(3);
  return host.backBuffer().save(QString::fromStdString(png), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  std::string want;
  std::string png;
  std::string file;
  int answer = platform::AnswerYes;
  bool selected = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--want" && i + 1 < argc) {
      want = argv[++i];
    } else if (arg == "--answer" && i + 1 < argc) {
      const std::string a = argv[++i];
      if (a != "yes" && a != "no") return usage();
      answer = a == "yes" ? platform::AnswerYes : platform::AnswerNo;
    } else if (arg == "--png" && i + 1 < argc) {
      png = argv[++i];
    } else if (arg == "--selected") {
      selected = true;
    } else if (!arg.empty() && arg[0] != '-' && file.empty()) {
      file = arg;
    } else {
      return usage();
    }
  }
  if (file.empty() || (selected && png.empty())) return usage();

  // The label of a drawn module needs the platform's fonts, even off screen.
  int qtArgc = 1;
  std::optional<QGuiApplication> app;
  if (!png.empty()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app.emplace(qtArgc, argv);
  }

  DumpSink sink(answer);
  platform::ScopedMessageSink installed(sink);
  quor::testing::FakeCanvasHost host(PictureWidth, PictureHeight,
                                     quor::testing::FakeCanvasHost::DcKind::Image);
  quor::CCanvas canvas(host);
  canvas.getDC();
  canvas.updateExtents();

  const fs::path path(file);
  const std::string library = fs::absolute(path).parent_path().filename().string();
  const std::string entry = quor::ipmoduleEntryOfFile(file);
  std::printf("file %s\nlibrary %s\nentry %s\n", file.c_str(), library.c_str(), entry.c_str());

  Circuit circuit(canvas);
  const std::string problems = circuit.readIPmodule(file, library, entry, want);
  dump(circuit);
  std::printf("boxes %zu\n", sink.boxes.size());
  for (const platform::MessageBox& box : sink.boxes) {
    std::printf("  [%s] %s\n", box.caption.c_str(), quor::testing::escapedText(box.text).c_str());
  }
  std::printf("%s\n", problems.empty() ? "loaded" : quor::testing::escapedText(problems).c_str());

  if (!png.empty() && !render(host, canvas, circuit, selected, png)) {
    std::fprintf(stderr, "ammdump: cannot write %s\n", png.c_str());
    return 1;
  }
  return problems.empty() ? 0 : 1;
}
