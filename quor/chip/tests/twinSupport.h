#pragma once
// The second and third chip models on a bench, and their gestures.

#include <functional>
#include <memory>

#include "chipTestSupport.h"
#include "platform/recordingSoundPlayer.h"
#include "quor/chip/QXCA384.h"
#include "quor/chip/QXCA459.h"
#include "quor/chip/testing/ChipGestures.h"
#include "quor/model/placed/Wire.h"

namespace quor::testing {

inline std::function<std::unique_ptr<ChipModel>(ChipUi&)> twinMaker(int model) {
  if (model == 2) return [](ChipUi& ui) { return newQXCA384(ui); };
  return [](ChipUi& ui) { return newQXCA459(ui); };
}

inline ChipBenchOptions twinOptions(std::vector<std::string> libraries = {}) {
  ChipBenchOptions options;
  options.testLibraries = std::move(libraries);
  return options;
}

// The cues played, by file name below quordata/.
inline std::vector<std::string> cues(const platform::RecordingSoundPlayer& sound) {
  std::vector<std::string> out;
  for (const auto& call : sound.calls()) {
    if (call.kind == platform::RecordingSoundPlayer::Call::Kind::Beep) {
      out.push_back("beep");
    } else {
      out.push_back(call.path.substr(call.path.rfind('/') + 1));
    }
  }
  return out;
}

// A right click on the module at the cell, answered with OK, these texts and this clock.
inline void setParameters(ChipBench& bench, int column, int row, std::vector<std::string> texts,
                          int clock) {
  SetParametersResult answer;
  answer.ok = true;
  for (std::size_t k = 0; k < texts.size(); ++k) answer.texts[k] = texts[k];
  answer.clock = clock;
  bench.ui.answerSetParameters(answer);
  const DevicePoint p = bench.cellPt(column, row);
  bench.chip().onRButtonDown(Right, p.x, p.y);
}

inline std::string demoPath(int model) {
  return std::string(SOURCE_DATA) +
         (model == 2 ? "/Circuits/demo-qxca384.ckt" : "/Circuits/demo-qxca459.ckt");
}
// Model 2: G01 on clock 1, L1 out into its input, its output into R1 in. Model 3: G01 at (1, 1),
// (2, 1) and (5, 4); L1 out into the first, the first into the second, the third into R4 and
// B4.
inline void buildDemo(ChipBench& bench, int model) {
  ChipModel& chip = bench.chip();
  ChipGestures e(bench);
  if (model == 2) {
    Circuit* g = e.place(G01, 1, 1);
    ASSERT_NE(g, nullptr);
    chip.cancelMode();
    // The parameters as they stand: no estimate is needed.
    partsOf(chip).env.setCalculation([](Circuit&, bool) { return std::string(); });
    setParameters(bench, 1, 1, {"1", "25"}, 1);
    e.wire(bench.ioPinPt(0, 1), e.in(g));
    e.wire(e.out(g), bench.ioPinPt(1, 0));
    chip.cancelMode();
    ASSERT_EQ(partsOf(chip).design.wires().size(), 2u);
    return;
  }
  Circuit* a = e.place(G01, 1, 1);
  Circuit* b = e.place(G01, 2, 1);
  Circuit* c = e.place(G01, 5, 4);
  chip.cancelMode();
  ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
  e.wire(bench.ioPinPt(0, 1), e.in(a));
  e.wire(e.out(a), e.in(b));
  e.wire(e.out(c), bench.ioPinPt(7, 0));
  e.wire(e.out(c), bench.ioPinPt(15, 0));
  chip.cancelMode();
  ASSERT_EQ(partsOf(chip).design.wires().size(), 4u);
}

}  // namespace quor::testing
