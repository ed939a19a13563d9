#pragma once
// A design for simulation tests and benchmarks: IPmodules loaded from their files onto a canvas
// of a fake host, I/O cells, and their wiring, turned into a run's plan.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/IOCell.h"
#include "quor/model/testing/FakeCanvasHost.h"
#include "quor/sim/simPlanBuilder.h"

namespace quor::testing {

class SimTestDesign {
 public:
  SimTestDesign();
  ~SimTestDesign();

  // Loads the module of an .amm file and appends it to the list.
  Circuit& add(const std::string& ammPath);
  // A new I/O cell; driven ones take one generator sample a step, in the order made.
  IOCell& addCell(bool driven);
  void connect(Circuit& to, int input, Circuit& from);
  void connect(Circuit& to, int input, IOCell& from);
  void probe(Circuit& module);
  void probe(IOCell& cell);
  // Every clock's divider.
  void setDividers(std::int64_t divider) {
    design_.dividers = {divider, divider, divider, divider};
  }

  SimPlan plan(std::int64_t startIndex, std::int64_t stepCount);
  const std::vector<Circuit*>& circuits() const { return design_.circuits; }
  CCanvas& canvas() { return canvas_; }

 private:
  void addProbe(SimProbeSource source);

  FakeCanvasHost host_;
  CCanvas canvas_;
  std::vector<std::unique_ptr<Circuit>> owned_;
  std::vector<std::unique_ptr<IOCell>> cells_;
  SimDesign design_;
};

// The run layout's sample library module, and a module of the tests' own.
std::string sampleModulePath(const std::string& startDirectory, const std::string& id);

// The chain of eight sample-library modules fed by one generator: G01, INT01, G01, F07, G06 (B
// from the generator), C01, RAW01, G01; probes on G01, F07, the last G01 and the generator's cell.
void buildSampleChain(SimTestDesign& design, const std::string& startDirectory);

// Generator samples: a sine of the given period in steps, plus noise when seed is non-zero.
std::vector<double> sineSamples(std::int64_t steps, double period, unsigned seed);

}  // namespace quor::testing
