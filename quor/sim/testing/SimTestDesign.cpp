/*
 * Builds a simulation design from modules and cells, then turns it into a plan. Modules and cells
 * must be added before they are wired or probed, because connect and probe take references to
 * them. The design lists raw pointers to objects that the SimTestDesign owns, so it has to outlive
 * their use. A ready-made chain and a sample generator supply a common design and its input.
 */
#include "quor/sim/testing/SimTestDesign.h"

#include <cmath>
#include <random>
#include <stdexcept>

#include "quor/model/circuit/ipmoduleLibrary.h"

namespace quor::testing {

SimTestDesign::SimTestDesign() : canvas_(host_) { setDividers(1); }

SimTestDesign::~SimTestDesign() = default;

Circuit& SimTestDesign::add(const std::string& ammPath) {
  auto circuit = std::make_unique<Circuit>(canvas_);
  const std::string entry = ipmoduleEntryOfFile(ammPath);
  const std::string problems = circuit->readIPmodule(ammPath, "Sim", entry, "");
  // Throwing here leaves both lists unchanged, since a module is appended only after a successful
  // read.
  if (!problems.empty()) throw std::runtime_error(ammPath + ": " + problems);
  circuit->setNames("Sim", entry);
  circuit->resetSimHistory();
  circuit->clearSimState();
  // The raw pointer is taken before the move. The Circuit keeps its address when either vector
  // grows, so references returned earlier stay valid.
  design_.circuits.push_back(circuit.get());
  owned_.push_back(std::move(circuit));
  return *owned_.back();
}

IOCell& SimTestDesign::addCell(bool driven) {
  cells_.push_back(std::make_unique<IOCell>(canvas_));
  if (driven) design_.drivenCells.push_back(cells_.back().get());
  return *cells_.back();
}

void SimTestDesign::connect(Circuit& to, int input, Circuit& from) {
  to.setSourceCircuit(to.inputContact(input), &from);
}

void SimTestDesign::connect(Circuit& to, int input, IOCell& from) {
  to.setSourceIOCell(to.inputContact(input), &from);
}

void SimTestDesign::probe(Circuit& module) {
  SimProbeSource source;
  source.circuit = &module;
  addProbe(source);
}

void SimTestDesign::probe(IOCell& cell) {
  SimProbeSource source;
  source.kind = SimProbeSource::Cell;
  source.cell = &cell;
  addProbe(source);
}

void SimTestDesign::addProbe(SimProbeSource source) {
  // Channels follow the order of the probe calls, from 1: in the sample chain the generator's cell
  // is probed fourth and gets channel 4.
  source.channel = static_cast<int>(design_.probes.size()) + 1;
  design_.probes.push_back(source);
}

SimPlan SimTestDesign::plan(std::int64_t startIndex, std::int64_t stepCount) {
  design_.startIndex = startIndex;
  design_.stepCount = stepCount;
  return buildSimPlan(design_).plan;
}

std::string sampleModulePath(const std::string& startDirectory, const std::string& id) {
  return startDirectory + "/../libraries/Corvane A/" + id + ".amm";
}

void buildSampleChain(SimTestDesign& design, const std::string& startDirectory) {
  const char* ids[] = {"G01", "INT01", "G01", "F07", "G06", "C01", "RAW01", "G01"};
  std::vector<Circuit*> chain;
  // A repeated id is loaded again as a separate instance, so the three G01 modules do not share
  // state.
  for (const char* id : ids) chain.push_back(&design.add(sampleModulePath(startDirectory, id)));
  IOCell& generator = design.addCell(true);
  design.connect(*chain[0], 0, generator);
  for (std::size_t i = 1; i < chain.size(); ++i) design.connect(*chain[i], 0, *chain[i - 1]);
  design.connect(*chain[4], 1, generator);
  design.probe(*chain[0]);
  design.probe(*chain[3]);
  design.probe(*chain[7]);
  design.probe(generator);
}

std::vector<double> sineSamples(std::int64_t steps, double period, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> noise(-0.25, 0.25);
  std::vector<double> samples;
  samples.reserve(static_cast<std::size_t>(steps));
  for (std::int64_t k = 0; k < steps; ++k) {
    // With a period of 4, steps 0 to 3 give about 0, 1, 0 and -1.
    double v = std::sin(6.283185307179586 * static_cast<double>(k) / period);
    if (seed != 0) v += noise(random);
    samples.push_back(v);
  }
  return samples;
}

}  // namespace quor::testing
