/*
 * Flattens a design of linked objects into a plan that refers to modules and I/O cells by index,
 * and copies a run's state back into the circuits. The driven cells are numbered first, then
 * module inputs and cell probes add cells as they meet them. Module indexes are positions in the
 * circuit list, so writeSimState() needs the circuits in the order the plan was built from.
 */
#include "quor/sim/simPlanBuilder.h"

#include <algorithm>

#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/GWire.h"
#include "quor/sim/engine/simText.h"

namespace quor {
namespace {

// Numbers cells on demand by appending to the caller's vector, which must outlive this object.
// Numbers once given stay valid because nothing is removed: after two driven cells, a new cell
// gets 2, and asking for it again returns 2.
class CellIndex {
 public:
  explicit CellIndex(std::vector<const IOCell*>& cells) : cells_(cells) {}
  std::int32_t of(const IOCell* cell) {
    const auto found = std::find(cells_.begin(), cells_.end(), cell);
    if (found != cells_.end()) return static_cast<std::int32_t>(found - cells_.begin());
    cells_.push_back(cell);
    return static_cast<std::int32_t>(cells_.size() - 1);
  }

 private:
  std::vector<const IOCell*>& cells_;
};

// Returns -1 for a circuit outside the design; module inputs keep that value, while probes on it
// are left out.
std::int32_t moduleIndex(const std::vector<Circuit*>& circuits, const Circuit* circuit) {
  const auto found = std::find(circuits.begin(), circuits.end(), circuit);
  return found == circuits.end() ? -1 : static_cast<std::int32_t>(found - circuits.begin());
}

SimModulePlan modulePlan(const SimDesign& design, const Circuit& c, CellIndex& cells) {
  SimModulePlan m;
  m.moduleId = c.getModuleId();
  m.usedCells = std::clamp(c.getUsedCellCount(), 1, Circuit::MaxUsedCells);
  m.evaluationMode = c.getEvaluationMode() == 1 ? 1 : 0;
  // Only the first cell's clock counts, and it is clamped to the four dividers: 7 reads the last
  // one, -1 the first.
  m.divider = design.dividers[static_cast<std::size_t>(std::clamp(c.getCellClock(0), 0, 3))];
  m.equations = c.getSimEquations();

  std::vector<std::string> names;
  std::vector<std::string> values;
  for (int i = 0; i < c.getParamCount(); ++i) {
    names.push_back(c.getParamName(i));
    values.push_back(c.getParamValue(i));
  }
  std::vector<SimCellCodes> codes;
  for (int i = 0; i < c.getUsedCellCount(); ++i) {
    SimCellCodes cell{c.getUsedCellX(i), c.getUsedCellY(i), {}};
    for (int k = 0; k < 5; ++k) cell.codes[static_cast<std::size_t>(k)] = c.getCapValue(i, k);
    codes.push_back(cell);
  }
  m.fixedText = simFixedText(m.moduleId, names, values, codes, m.parameterProblem);

  m.inputCount = std::min(c.getInputCount(), 2);
  const SimState& sim = c.simState();
  for (int i = 0; i < m.inputCount; ++i) {
    SimInputPlan& input = m.inputs[static_cast<std::size_t>(i)];
    const int contact = c.inputContact(i);
    if (const Circuit* source = c.getSourceCircuit(contact)) {
      input.sourceModule = moduleIndex(design.circuits, source);
    }
    if (const IOCell* cell = c.getSourceIOCell(contact)) input.sourceCell = cells.of(cell);
    // The level is read while the plan is built, so a later change of the wire doesn't reach the
    // run.
    if (const GWire* wire = c.getSourceGWire(contact)) {
      input.hasWire = true;
      input.wireLevel = simValue(wire->getLevelVolts());
    }
    input.directInput = sim.directInput[static_cast<std::size_t>(i)];
    input.phaseDependence = sim.phaseDependence[static_cast<std::size_t>(i)];
  }
  return m;
}

double raw(const SimValue& v) { return v.raw; }

}  // namespace

SimPlanBuild buildSimPlan(const SimDesign& design) {
  SimPlanBuild build;
  build.cells = design.drivenCells;
  CellIndex cells(build.cells);
  SimPlan& plan = build.plan;
  for (std::size_t i = 0; i < design.drivenCells.size(); ++i) {
    plan.drivenCells.push_back(static_cast<std::int32_t>(i));
  }
  for (const Circuit* c : design.circuits) plan.modules.push_back(modulePlan(design, *c, cells));
  for (const SimProbeSource& source : design.probes) {
    SimProbeLink link;
    link.channel = source.channel;
    if (source.kind == SimProbeSource::Module) {
      link.kind = SimProbeLink::Module;
      link.index = moduleIndex(design.circuits, source.circuit);
      // Later probes move up into the gap, so a run's probe values follow plan.probes and not
      // design.probes.
      if (link.index < 0) continue;
    } else if (source.kind == SimProbeSource::Cell) {
      link.kind = SimProbeLink::Cell;
      link.index = cells.of(source.cell);
    } else {
      link.kind = SimProbeLink::Wire;
      link.level = simValue(source.wire->getLevelVolts());
    }
    plan.probes.push_back(link);
  }
  // Taken last, since the modules and probes above may have added cells.
  plan.cellCount = static_cast<std::int32_t>(build.cells.size());
  plan.startIndex = design.startIndex;
  plan.stepCount = design.stepCount;
  return build;
}

void writeSimState(const SimRunState& state, const std::vector<Circuit*>& circuits) {
  // Where the lists differ in length, the surplus is left alone.
  const std::size_t n = std::min(state.modules.size(), circuits.size());
  for (std::size_t m = 0; m < n; ++m) {
    const SimModuleState& s = state.modules[m];
    SimState& sim = circuits[m]->simState();
    sim.evaluated = s.evaluated;
    // std::transform overwrites in place and adds no elements here, so each target must be at
    // least as long as its source.
    std::transform(s.latchedInput.begin(), s.latchedInput.end(), sim.latchedInput.begin(), raw);
    std::transform(s.inputHistory[0].begin(), s.inputHistory[0].end(), sim.inputHistoryA.begin(),
                   raw);
    std::transform(s.inputHistory[1].begin(), s.inputHistory[1].end(), sim.inputHistoryB.begin(),
                   raw);
    sim.simPhase = s.simPhase;
    std::transform(s.outputHistory.begin(), s.outputHistory.end(), sim.outputHistory.begin(), raw);
    for (std::size_t k = 0; k < s.furtherOutputs.size(); ++k) {
      std::transform(s.furtherOutputs[k].begin(), s.furtherOutputs[k].end(),
                     sim.furtherOutputs[k].begin(), raw);
    }
  }
}

}  // namespace quor
