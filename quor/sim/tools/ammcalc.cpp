// ammcalc: runs an IPmodule's calculation from the shell, as the designer does after its
// parameters dialog, with the real macro library and interpreter worker.
//
//   ammcalc [--start DIR] [--clock KHZ] [--show-codes] FILE.amm [name=value]...
//
// Reads the module as ammdump does, sets each named parameter's value text, runs all four clocks
// at KHZ (default 1000) and calculates with DIR (default: the current directory) current. Prints
// per used cell "cell<i>=x y CA CB CC CD CI clock", then value<k>=, range<k>=, adjusted<k>=,
// result<k>= and returned=. Boxes and Text Display texts go to stderr and make the exit code 1;
// a wrong command line gives 2.

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/InterpreterWorker.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/circuit/ipmoduleLibrary.h"
#include "quor/model/testing/CountingMessageSink.h"
#include "quor/model/testing/FakeCanvasHost.h"
#include "quor/sim/TextDisplayPort.h"
#include "quor/sim/WorkerInterpreterClient.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: ammcalc [--start DIR] [--clock KHZ] [--show-codes] FILE.amm "
               "[name=value]...\n");
  return 2;
}

// Texts the Text Display would show go to stderr and count as problems.
class StderrTextDisplay : public quor::TextDisplayPort {
 public:
  int showTextDisplay(platform::MessageOwner, const std::string& text) override {
    std::fprintf(stderr, "ammcalc: text display:\n%s\n", text.c_str());
    ++count;
    return 0;
  }
  int count = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::string start = platform::startDirectory();
  float clock = 1000.0f;
  bool showCodes = false;
  std::string file;
  std::vector<std::pair<std::string, std::string>> assignments;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--start" && i + 1 < argc) {
      start = argv[++i];
    } else if (arg == "--clock" && i + 1 < argc) {
      const std::string text = argv[++i];
      if (platform::parseFloat(text, clock) != text.size() || !(clock > 0.0f)) return usage();
    } else if (arg == "--show-codes") {
      showCodes = true;
    } else if (!arg.empty() && arg[0] != '-' && file.empty()) {
      file = arg;
    } else if (!file.empty() && arg.find('=') != std::string::npos && arg[0] != '=') {
      const std::size_t equals = arg.find('=');
      assignments.emplace_back(arg.substr(0, equals), arg.substr(equals + 1));
    } else {
      return usage();
    }
  }
  if (file.empty()) return usage();

  quor::testing::CountingMessageSink sink("ammcalc");
  platform::ScopedMessageSink installedSink(sink);
  StderrTextDisplay display;
  quor::ScopedTextDisplayPort installedDisplay(display);
  quor::testing::FakeCanvasHost host;
  quor::CCanvas canvas(host);
  quor::WorkerInterpreterClient interpreter(platform::InterpreterWorker::process(),
                                            canvas.getWindowHandle());
  canvas.setInterpreterClient(&interpreter);

  namespace fs = std::filesystem;
  const std::string library = fs::absolute(fs::path(file)).parent_path().filename().string();
  quor::Circuit circuit(canvas);
  const std::string entry = quor::ipmoduleEntryOfFile(file);
  if (!circuit.readIPmodule(file, library, entry, "").empty()) return 1;
  circuit.setNames(library, entry);
  for (const auto& [name, value] : assignments) {
    const int k = circuit.findParam(name);
    if (k < 0) {
      std::fprintf(stderr, "ammcalc: no parameter named %s\n", name.c_str());
      return 2;
    }
    circuit.setParamValue(k, value);
  }
  circuit.setClockFrequencies(clock, clock, clock, clock);

  std::string returned;
  {
    platform::CurrentDirectoryGuard current(start);
    if (!current.changed()) {
      std::fprintf(stderr, "ammcalc: cannot change to %s\n", start.c_str());
      return 1;
    }
    returned = circuit.doFunctions(showCodes);
  }

  for (int i = 0; i < circuit.getUsedCellCount(); ++i) {
    std::printf("cell%d=%d %d %d %d %d %d %d %d\n", i, circuit.getUsedCellX(i),
                circuit.getUsedCellY(i), circuit.getCapValue(i, 0), circuit.getCapValue(i, 1),
                circuit.getCapValue(i, 2), circuit.getCapValue(i, 3), circuit.getCapValue(i, 4),
                circuit.getCellClock(i));
  }
  for (int k = 0; k < circuit.getResultCount(); ++k) {
    std::printf("value%d=%s\n", k, circuit.getResultText(k).c_str());
  }
  for (int k = 0; k < circuit.getParamLimitCount(); ++k) {
    std::printf("range%d=%s\n", k, circuit.getParamLimitA(k).c_str());
  }
  for (int k = 0; k < circuit.getParamCount(); ++k) {
    std::printf("adjusted%d=%d\n", k, circuit.getResultValue(k));
  }
  for (int k = 0; k < circuit.getResultLineCount(); ++k) {
    std::printf("result%d=%s\n", k, circuit.getResultLine(k).c_str());
  }
  std::printf("returned=%s\n", returned.c_str());
  return sink.count() + display.count > 0 ? 1 : 0;
}
