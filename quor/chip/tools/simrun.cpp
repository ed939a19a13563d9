// simrun: a design's simulation from the shell, as the designer runs it.
//
//   simrun [--start DIR] [--yes] [--per-evaluation] [--steps-per-batch N] DESIGN.ckt STOP_S
//          [--from S] [--gen CELL:PIN=SPEC]... [--probe CH=NODE]...
//
// SPEC is sine|saw|tri,A,F[,O,PH], square,A,F,D[,O,PH], impulse,A,T_MS or file,PATH (F in kHz);
// NODE is CELL:PIN (an I/O cell pin) or SERIAL:PORT (a module's port). The output is a header
// "t_ms CH..." and a row a step: the time in ms and each probed channel's sample. Boxes and Text
// Display texts go to stderr; --yes answers the zero-delay question Yes (else No). --help prints
// what each argument means, with an example. Exit 0 when the run ended, 1 when it was terminated
// or the design did not load, 2 on a wrong command line.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/lineReader.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "quor/chip/testing/HeadlessApplication.h"
#include "quor/chip/testing/HeadlessChip.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/IOCell.h"
#include "quor/sim/SignalGenerator.h"
#include "quor/sim/oProbe.h"
#include "quor/sim/waveFiles.h"

namespace {

using quor::SignalGenerator;

// Both usage and help print this text, so it ends in a newline and holds no trailing hint of its
// own.
constexpr const char* Synopsis =
    "usage: simrun [--start DIR] [--yes] [--per-evaluation] [--steps-per-batch N] DESIGN.ckt\n"
    "              STOP_S [--from S] [--gen CELL:PIN=SPEC]... [--probe CH=NODE]...\n";

// Returns the exit code 2, so that callers can write return usage(). It prints to stderr, which
// keeps stdout for the table of samples.
int usage() {
  std::fprintf(stderr, "%s(simrun --help says what each argument means)\n", Synopsis);
  return 2;
}

// Every argument with an example.
constexpr const char* Help =
    R"(Simulates a design of the RT73B15 as the designer does. Prints a header "t_ms CH..." and a
row a step: the time in ms and each probed channel's sample in volts. A step is half a
period of the design's master clock (0.0005 ms at 1000 kHz). The examples run on the demo
design from the start directory build/run/Quor.

DESIGN.ckt            the design: ../Circuits/sim-demo.ckt
STOP_S                the end of the run in seconds: 0.002 (4000 steps at 1000 kHz)
--from S              the start of the run in seconds, default 0: --from 0.001
--gen CELL:PIN=SPEC   a signal generator on pin PIN of the I/O cell CELL (LA to LD, RA to
                      RD, D1 to D5); it drives the chip from pin 1: --gen LC:1=sine,1,1
  SPEC is one of these, with A the amplitude and O the offset in volts (-2.5 to 2.5), F
  the frequency in kHz (0.001 to 100000) and PH the phase in degrees (O, PH 0 if left out):
  sine,A,F[,O,PH]       sine,1,1: 1 V at 1 kHz; sine,1,1,0.5,90: 0.5 V up, from its peak
  tri,A,F[,O,PH]        tri,0.5,2: a triangle of 0.5 V at 2 kHz
  saw,A,F[,O,PH]        saw,1,1: falling from 1 V to -1 V in each 1 ms period
  square,A,F,D[,O,PH]   square,1,10,25: 1 V at 10 kHz, high for D = 25 % of each period
  impulse,A,T           impulse,2,0.5: 2 V for one step at T = 0.5 ms (T 0 to 10000 ms)
  file,PATH             file,../Circuits/sine.amw: the samples of an .amw file (a time in
                        seconds and a voltage a line) or of a PCM .wav file
--probe CH=NODE       oscilloscope channel CH (1 to 4) on the node NODE, one of:
  CELL:PIN              pin PIN (0 or 1) of the I/O cell CELL: --probe 1=LC:1
  SERIAL:PORT           port PORT of the module with serial SERIAL (cktdump prints it at
                        the end of the module's line; ports count from 0 in the order of
                        the INPUT: and OUTPUT: lines of its .amm file): --probe 2=2:1,
                        the output of sim-demo.ckt's G01
--start DIR           the start directory (with quordata/), default the current one:
                      --start build/run/Quor from the source folder
--yes                 run on through a zero-delay feedback loop (the designer asks; the
                      answer is No without --yes, and the run ends there): --yes
--per-evaluation      one interpreter call a module evaluation, each generated program on
                      stderr (Show Equations of Setup Simulation): --per-evaluation
--steps-per-batch N   the steps the interpreter worker runs at once (default: sized by
                      their time): --steps-per-batch 100

exit 0: the run ended; 1: the design did not load or the run was terminated; 2: bad usage
)";

// The texts go through %s and not as the format itself, because Help contains a percent sign ("D =
// 25 % of each period") that printf would take for a conversion.
int help() {
  std::printf("%s%s", Synopsis, Help);
  return 0;
}

// Boxes on stderr; the zero-delay question answered as asked.
class StderrSink : public platform::MessageSink {
 public:
  explicit StderrSink(bool yes) : yes_(yes) {}
  int show(const platform::MessageBox& box) override {
    std::fprintf(stderr, "[%s] %s\n", box.caption.c_str(), box.text.c_str());
    // The end of a terminated run is known only by this exact text, and main turns the flag into
    // exit code 1. If the wording of the box changes, this comparison has to change with it.
    if (box.text == "Simulation terminated") terminated = true;
    // The answer depends on the buttons alone, so every Yes/No box gets the --yes setting.
    if (box.buttons == platform::MessageButtons::YesNo)
      return yes_ ? platform::AnswerYes : platform::AnswerNo;
    return platform::AnswerOk;
  }
  bool terminated = false;

 private:
  bool yes_;
};

// The whole text must be a number: the count that parseDouble returns is compared with the length,
// so "1x" is refused. Empty text is refused first, since a count of 0 would equal its length.
bool readNumber(const std::string& text, double& value) {
  return !text.empty() && platform::parseDouble(text, value) == text.size();
}

// Keeps empty fields, so "sine,1,,2" gives four parts with an empty third. Text without a
// separator gives one part, which means the result has at least one element and parseSpec may read
// f[0] unchecked.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    // On the last part at is npos and the count is huge, but substr cuts it at the end of the
    // text. start is at most the length, even after a final separator, where the part is empty.
    parts.push_back(text.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// Whether the field takes its value by the dialog's rule; its refusal goes to stderr.
bool takes(SignalGenerator& g, SignalGenerator::Field field) {
  // The rule is applied to the value already stored in g, so the field has to be assigned before
  // this is called.
  const auto refusal = SignalGenerator::ruleOf(field).refusal(g.valueOf(field));
  if (refusal) std::fprintf(stderr, "simrun: %s\n", refusal->c_str());
  return !refusal;
}

// The settings a SPEC gives, or false.
bool parseSpec(const std::string& spec, SignalGenerator& g) {
  const std::vector<std::string> f = split(spec, ',');
  const std::string& kind = f[0];
  if (kind == "file") {
    // The path is one field, so a path with a comma in it splits further and is refused.
    if (f.size() != 2) return false;
    std::vector<quor::WaveSample> samples;
    if (!quor::loadWaveData(f[1], samples, platform::MessageOwner::none())) return false;
    g.kind = SignalGenerator::Arbitrary;
    g.dataFileName = f[1];
    g.setWaveData(std::move(samples));
    return true;
  }
  std::vector<double> n;
  for (std::size_t i = 1; i < f.size(); ++i) {
    double v = 0;
    // Each field after the kind has to be a number here; an empty one, as in "sine,1,,", fails the
    // whole SPEC.
    if (!readNumber(f[i], v)) return false;
    n.push_back(v);
  }
  using F = SignalGenerator::Field;
  if (kind == "impulse") {
    if (n.size() != 2) return false;
    g.kind = SignalGenerator::Impulse;
    g.amplitude = n[0];
    g.impulseTime = n[1];
    // Only the two fields an impulse is given are checked; the others keep the generator's own
    // defaults.
    return takes(g, F::Amplitude) && takes(g, F::ImpulseTime);
  }
  const bool square = kind == "square";
  // The count of numbers that must be there: A, F and D for a square, A and F for the rest. O and
  // PH come as a pair, so "sine,1,1,0.5" with three numbers is refused, while "sine,1,1,0.5,90"
  // has base + 2 = 4 and takes the offset from n[2] and the phase from n[3].
  const std::size_t base = square ? 3 : 2;
  if (n.size() != base && n.size() != base + 2) return false;
  if (kind == "sine") {
    g.kind = SignalGenerator::Sine;
  } else if (kind == "saw") {
    g.kind = SignalGenerator::Sawtooth;
  } else if (kind == "tri") {
    g.kind = SignalGenerator::Triangle;
  } else if (square) {
    g.kind = SignalGenerator::Square;
    g.dutyCycle = n[2];
  } else {
    // A kind that is not known gets this far when its count of numbers happens to fit.
    return false;
  }
  g.amplitude = n[0];
  g.frequency = n[1];
  if (n.size() == base + 2) {
    g.offset = n[base];
    g.phase = n[base + 1];
  }
  // All five fields are checked for each periodic kind, so a sine also passes its default duty
  // cycle through the rule. The chain stops at the first refusal, and only that one is printed.
  return takes(g, F::Amplitude) && takes(g, F::Frequency) && takes(g, F::Offset) &&
         takes(g, F::DutyCycle) && takes(g, F::Phase);
}

}  // namespace

int main(int argc, char* argv[]) {
  std::string start = platform::startDirectory();
  bool yes = false;
  bool perEvaluation = false;
  // 0 means that no --steps-per-batch was given. The option cannot set it, because values below 1
  // are refused.
  double batch = 0;
  double from = 0;
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> gens;
  std::map<int, std::string> probes;
  // An option that needs a value but stands last fails its hasValue test, falls through to the
  // final branch and ends in usage. --help acts as soon as it is reached, whatever follows it.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help") {
      return help();
    } else if (arg == "--start" && hasValue) {
      start = argv[++i];
    } else if (arg == "--yes") {
      yes = true;
    } else if (arg == "--per-evaluation") {
      perEvaluation = true;
    } else if (arg == "--steps-per-batch" && hasValue) {
      if (!readNumber(argv[++i], batch) || batch < 1 || batch > 1e9) return usage();
    } else if (arg == "--from" && hasValue) {
      if (!readNumber(argv[++i], from)) return usage();
    } else if (arg == "--gen" && hasValue) {
      const std::string v = argv[++i];
      // Splits at the first equals sign, so a file path in the SPEC may contain further ones.
      const std::size_t eq = v.find('=');
      if (eq == std::string::npos) return usage();
      gens.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (arg == "--probe" && hasValue) {
      const std::string v = argv[++i];
      const std::size_t eq = v.find('=');
      double ch = 0;
      // The range is tested before the casts, which therefore only see 1 to 4. "1.5" fails the
      // comparison with its own whole part, and a channel named twice is refused instead of
      // replacing the first node.
      if (eq == std::string::npos || !readNumber(v.substr(0, eq), ch) || ch < 1 || ch > 4 ||
          ch != static_cast<int>(ch) || probes.count(static_cast<int>(ch)) != 0)
        return usage();
      probes[static_cast<int>(ch)] = v.substr(eq + 1);
    } else if (!arg.empty() && arg[0] != '-' && positional.size() < 2) {
      positional.push_back(arg);
    } else {
      return usage();
    }
  }
  double stop = 0;
  if (positional.size() != 2 || !readNumber(positional[1], stop)) return usage();

  // The command line is parsed before the application exists, so --help and syntax errors return
  // without starting it.
  const quor::testing::HeadlessApplication app(argc, argv);
  StderrSink sink(yes);
  // Declared after the sink so that it is destroyed first, while the sink it refers to still
  // exists.
  platform::ScopedMessageSink sinkGuard(sink);

  platform::LineReader reader(positional[0], 256);
  if (!reader.isOpen()) {
    std::fprintf(stderr, "simrun: cannot open %s\n", positional[0].c_str());
    return 1;
  }
  quor::testing::HeadlessChip headless(start);
  quor::testing::ScriptedChipUi& ui = headless.ui;
  ui.expectLoadErrors(1000);
  quor::ChipModel& chip = *headless.chip;
  // The pointer can be null for a chip model without a simulation, which is why cktdump tests it.
  // This tool makes the default model and relies on it having one.
  quor::ChipSimulation& sim = *headless.parts().simulation;
  chip.setPathName(positional[0]);
  chip.readCircuitFile(reader);
  // One load error is enough to stop: a design that loaded only in part is not simulated.
  if (!ui.loadErrorTexts().empty()) {
    for (const auto& text : ui.loadErrorTexts()) std::fprintf(stderr, "%s\n", text.c_str());
    return 1;
  }

  // Generators and probes are placed through the chip's mouse handlers, as a user would do it:
  // move to the point, press, release. Whether a placement worked shows only in the state
  // afterwards.
  const auto click = [&](quor::DevicePoint p) {
    chip.onMouseMove(0, p.x, p.y);
    chip.onLButtonDown(1, p.x, p.y);
    chip.onLButtonUp(0, p.x, p.y);
  };
  // CELL:PIN or SERIAL:PORT as a device point; false when there is no such node.
  const auto nodePoint = [&](const std::string& node, quor::DevicePoint& p) {
    // The port is what follows the last colon: "2:1" is port 1 of serial 2, and "LC:1" is pin 1 of
    // cell LC.
    const std::size_t colon = node.rfind(':');
    double port = 0;
    if (colon == std::string::npos || !readNumber(node.substr(colon + 1), port) || port < 0)
      return false;
    const std::string name = node.substr(0, colon);
    double serial = 0;
    // A name that reads as a number is taken for a serial and is not tried as a cell name when no
    // module has it. The port is held below the module's port count before its centre is asked
    // for.
    if (readNumber(name, serial)) {
      for (quor::Circuit* c : partsOf(chip).design.circuits()) {
        if (c->getSerial() == serial && port < c->getPortCount()) {
          p = c->getPortCentre(static_cast<int>(port));
          return true;
        }
      }
      return false;
    }
    for (const auto& base : partsOf(chip).layout.ioCells()) {
      const auto* io = dynamic_cast<const quor::IOCell*>(base.get());
      // Cells of another class give null in the cast and are passed over. A cell has the pins 0
      // and 1, hence the limit of 2.
      if (io != nullptr && io->getName() == name && port < 2) {
        p = io->getPinPoint(static_cast<int>(port));
        return true;
      }
    }
    return false;
  };

  for (const auto& [node, spec] : gens) {
    SignalGenerator settings;
    quor::DevicePoint p;
    // The SPEC is parsed first, so a refused value is reported before the node is looked at. The
    // colon test also keeps node[0] from being read on an empty node, and the digit test rules out
    // SERIAL:PORT, because a generator sits on an I/O cell pin.
    if (!parseSpec(spec, settings) || node.find(':') == std::string::npos ||
        std::isdigit(static_cast<unsigned char>(node[0])) || !nodePoint(node, p)) {
      std::fprintf(stderr, "simrun: bad generator %s=%s\n", node.c_str(), spec.c_str());
      return usage();
    }
    // The answer to the settings dialog has to be in place before the placement starts. The
    // settings are captured by value, so the stored answer does not depend on this loop's local
    // variable.
    ui.answerSignalGenerator([settings](SignalGenerator& g) {
      g = settings;
      return true;
    });
    const std::size_t before = sim.generators().size();
    chip.createSignalGenerator();
    click(p);
    // An unchanged number of generators is the sign that the click placed nothing.
    if (sim.generators().size() == before) {
      std::fprintf(stderr, "simrun: no generator can sit on %s\n", node.c_str());
      return 2;
    }
  }

  // The window is handed to the simulation before the run, and the reference taken next is the one
  // its samples are read from afterwards.
  sim.setScopeWindow(ui.createScopeWindow());
  quor::testing::RecordingScopeWindow& scope = *ui.lastScope();
  for (const auto& [channel, node] : probes) {
    quor::DevicePoint p;
    if (!nodePoint(node, p)) {
      std::fprintf(stderr, "simrun: no node %s\n", node.c_str());
      return usage();
    }
    sim.attachChannelProbe(std::make_unique<quor::oProbe>(headless.canvas, channel));
    partsOf(chip).modes.probeDrag()->beginProbePlacement(*sim.channelProbe(channel));
    click(p);
    // The probe is looked up again by its channel instead of through a kept pointer, because a
    // placement that fails can leave the channel without one.
    if (sim.channelProbe(channel) == nullptr) {
      std::fprintf(stderr, "simrun: no probe can sit on %s\n", node.c_str());
      return 2;
    }
  }

  // Held by reference, since timeStep is read back from it once the run is over.
  quor::ChipSimulation::RunSettings& run = sim.runSettings();
  run.startTime = from;
  run.stopTime = stop;
  run.batchSteps = static_cast<std::int64_t>(batch);
  run.showEquations = perEvaluation ? 1 : 0;
  // The samples are read directly after this call, so it has to return only when the run has
  // ended.
  chip.beginSimulation();

  std::string header = "t_ms";
  std::size_t rows = 0;
  for (const auto& [channel, node] : probes) {
    header += " CH" + std::to_string(channel);
    // The longest channel sets the number of rows. Without probes it stays 0 and only the header
    // is printed.
    rows = std::max(rows, scope.samples(channel).size());
  }
  std::printf("%s\n", header.c_str());
  for (std::size_t k = 0; k < rows; ++k) {
    // The time is worked out from the step index and not summed up, so rounding errors do not grow
    // along the run. With a step of 0.0000005 s and a start index of 2000, row 3 is 1000 * 2003 *
    // 0.0000005 = 1.001500 ms.
    std::string row = platform::formatNumber(
        "%.6f", 1000 * static_cast<double>(sim.simStartIndex() + static_cast<std::int64_t>(k)) *
                    run.timeStep);
    for (const auto& [channel, node] : probes) {
      const auto& s = scope.samples(channel);
      // A channel with fewer samples shows a dash, which keeps the columns lined up.
      row += k < s.size() ? platform::formatNumber(" %.6f", s[k]) : std::string(" -");
    }
    std::printf("%s\n", row.c_str());
  }
  return sink.terminated ? 1 : 0;
}
