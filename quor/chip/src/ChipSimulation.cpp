// The simulation of the first chip model: set-up, probes and generators, and the run, whose steps
// the interpreter worker takes in batches.

#include "quor/chip/ChipSimulation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/InterpreterWorker.h"
#include "platform/numbers.h"
#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipLayout.h"
#include "quor/chip/ChipNets.h"
#include "quor/chip/ChipParts.h"
#include "quor/chip/EditDispatcher.h"
#include "quor/chip/modes/GeneratorDragMode.h"
#include "quor/chip/modes/ProbeDragMode.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/chip/ports/RunInputGuard.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/canvas/FramePort.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/circuit/showProblem.h"
#include "quor/model/placed/GWire.h"
#include "quor/model/placed/IOCell.h"
#include "quor/model/placed/Wire.h"
#include "quor/sim/ScopeWindow.h"
#include "quor/sim/SimRunner.h"
#include "quor/sim/TextDisplayPort.h"
#include "quor/sim/WorkerInterpreterClient.h"
#include "quor/sim/oProbe.h"
#include "quor/sim/sProbe.h"
#include "quor/sim/simPlanBuilder.h"
#include "quor/sim/simStepRange.h"

namespace quor {

namespace {

// Sources are kept for ports 0 to 4 of a module; runSimulation skips a wire end whose port lies
// outside that range.
constexpr int ContactSlots = 5;
constexpr const char* BellSound = "quordata/bell.wav";
constexpr const char* ZeroDelayText =
    "This circuit contains a Zero-Delay feedback loop\n"
    "which is incompatible with the current version\n"
    "of the simulator.  Please verify the operation of\n"
    "your circuit using the RT73B15 hardware.\n\n"
    "Would you like to continue the simulation anyway?";
const Colour ProbeColour{134, 0, 238};

template <class T>
void eraseValue(std::vector<T*>& list, const T* value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// A node's element as a run reads it. An IPmodule or I/O cell counts only where it drives, unless
// the record is a net's driver already.
void linkProbe(oProbe& probe, const PickedNode& node, bool mustDrive) {
  switch (node.kind) {
    case NodePort:
      // Direction 0 is the one taken as driving. A contact that fails the test leaves the probe's
      // sources as the caller cleared them, so it yields no samples.
      if (node.circuit != nullptr && (!mustDrive || node.circuit->getPortDirection(node.port) == 0))
        probe.setSourceModule(node.circuit);
      break;
    case NodeIOCell:
      // The cast gives null both for a null cell and for a cell of another type, so one test
      // covers the two cases.
      if (auto* cell = dynamic_cast<IOCell*>(node.ioCell);
          cell != nullptr && (!mustDrive || cell->getPortDirection(node.port) == 0))
        probe.setSourceCell(cell);
      break;
    case NodeGlobalWire:
      for (GWire* wire : {node.wireA, node.wireB}) {
        if (wire != nullptr && wire->isReferenceLevelWire()) probe.setSourceWire(wire);
      }
      break;
    default:
      break;
  }
}

}  // namespace

ChipSimulation::ChipSimulation(ChipParts& parts) : parts_(parts) { installSimulationHooks(); }

// The list of plain pointers goes first, because the channel slots own the probes it points to and
// are reset next.
ChipSimulation::~ChipSimulation() {
  probes_.clear();
  for (auto& probe : channelProbes_) probe.reset();
  scope_.reset();
  generators_.clear();
}

void ChipSimulation::installSimulationHooks() {
  // The dialog's answer is passed back to placeGenerator, which drops the generator when it is
  // false. The second hook, for a generator already placed, ignores the answer. Both capture this
  // object's address.
  setGeneratorPlacedHook(
      [this](sProbe& g) { return parts_.env.ui().runSignalGeneratorDialog(g.generator()); });
  setGeneratorDialogHook(
      [this](sProbe& g) { parts_.env.ui().runSignalGeneratorDialog(g.generator()); });
}

// Gives half the period of clock k in time steps, rounded to the nearest whole number. A frequency
// value of 1000 and a step of 1e-7 give 5e-7 / 1e-7 = 5; adding 0.5 before truncation keeps a
// quotient such as 4.9999999 from becoming 4.
std::int64_t ChipSimulation::simClockDivider(int k) const {
  const double f = parts_.env.getClockFrequency(k) * 1000.0;
  return static_cast<std::int64_t>(std::trunc((1 / (2 * f)) / run_.timeStep + 0.5));
}

// Stores the start index and step count that runSimulation reads, so it must succeed first, with
// the time step already up to date. On failure both keep their previous values.
bool ChipSimulation::simStepsOrComplain() {
  const auto range = simStepRange(run_.startTime, run_.stopTime, run_.timeStep);
  if (!range) {
    parts_.env.showError("Please correct", TooManyStepsText);
    return false;
  }
  simStartIndex_ = range->index;
  simStepCount_ = range->count;
  return true;
}

void ChipSimulation::setupSimulation() {
  // The step is half a period of the master clock: a setting of 1000 gives 1 / 2000000 = 5e-7. It
  // is worked out afresh here, whatever step an earlier dialog left.
  run_.timeStep = 1 / (2 * 1000.0 * parts_.env.settings().masterClock);
  // The answers go into run_ before they are checked, so after an error the dialog opens again
  // with the values just entered.
  for (;;) {
    SetupSimulationValues values{run_.startTime, run_.stopTime, run_.timeStep, 0,
                                 run_.showEquations != 0};
    if (const auto range = simStepRange(run_.startTime, run_.stopTime, run_.timeStep))
      values.count = range->count;
    const SetupSimulationResult answer = parts_.env.ui().runSetupSimulationDialog(values);
    // Cancel keeps the settings as they were.
    if (!answer.ok) return;
    run_.startTime = answer.values.start;
    run_.stopTime = answer.values.end;
    run_.timeStep = answer.values.step;
    run_.showEquations = answer.values.showEquations ? 1 : 0;
    // Both checks run, so one attempt can bring two messages. The tolerance in the second matters
    // for values like 0.1 to 0.3 with step 0.2: the difference comes out just under 0.2 in
    // floating point and would otherwise be refused.
    bool valid = true;
    if (run_.startTime > run_.stopTime) {
      parts_.env.showError("Please correct",
                           "Simulation end time must be greater than simulation start time.");
      valid = false;
    }
    // The dialog's own tolerance: decimal times rarely subtract exactly.
    if (run_.timeStep * (1 - 1e-9) > run_.stopTime - run_.startTime) {
      parts_.env.showError(
          "Please correct",
          "Simulation time step must be less than\nsimulation stop time - simulation start "
          "time");
      valid = false;
    }
    // The step count is looked at just for times that passed, which spares the user a further
    // message about a range already refused.
    if (valid && simStepsOrComplain()) return;
  }
}

void ChipSimulation::hideOscilloscope() {
  if (scope_) scope_->hide();
}

// Takes the lowest free channel from 1 to 4 and makes no probe when all four are in use. The probe
// belongs to its channel slot from the start, even while it is still being placed.
void ChipSimulation::createOscilloscopeProbe() {
  simTime_ = 0.0;
  parts_.modes.cancel();
  if (parts_.env.canvas() == nullptr) return;
  int channel = 1;
  while (channel <= 4 && channelProbe(channel) != nullptr) ++channel;
  if (channel > 4) {
    placingProbe_ = 0;
    return;
  }
  if (!scope_) {
    scope_ = parts_.env.ui().createScopeWindow();
    // The window may be missing, as creation can return null; the probe is made all the same, and
    // each use of scope_ tests it.
    if (scope_) scope_->setScopeTimeStep(run_.timeStep);
  }
  auto probe = std::make_unique<oProbe>(*parts_.env.canvas(), channel);
  probe->setPosition(-100.0f, -100.0f, 0.0f);
  probe->setSerial(channel);
  // The reference is taken before the move, which leaves the local pointer empty; the probe itself
  // stays at the same address.
  oProbe& placed = *probe;
  attachChannelProbe(std::move(probe));
  placingProbe_ = 1;
  parts_.env.setCursor(CursorShape::PlaceElement);
  if (scope_) scope_->enableScopeChannel(channel);
  parts_.modes.probeDrag()->beginProbePlacement(placed);
}

void ChipSimulation::createSignalGenerator() {
  parts_.modes.cancel();
  if (parts_.env.canvas() == nullptr) return;
  auto generator = std::make_unique<sProbe>(*parts_.env.canvas(), generatorCount_);
  generator->setPosition(-100.0f, -100.0f, 0.0f);
  // The serial is the count before it goes up, so successive generators get successive numbers.
  generator->setSerial(generatorCount_);
  ++generatorCount_;
  placingGenerator_ = 1;
  parts_.env.setCursor(CursorShape::PlaceElement);
  // Ownership passes to the drag mode. The generator is not in generators_ yet, so a run does not
  // see it until placeGenerator is called.
  parts_.modes.generatorDrag()->beginGeneratorPlacement(std::move(generator));
}

void ChipSimulation::beginSimulation() {
  // The run's pump must not start a second run inside the first.
  if (simRunning_ != 0) return;
  // The master clock may have changed since the last set-up, and the step range below depends on
  // the time step, so this must come first.
  run_.timeStep = 1 / (2 * 1000.0 * parts_.env.settings().masterClock);
  if (!simStepsOrComplain()) return;
  // Set after the range check, so that a refused run does not leave the flag up and block the next
  // one.
  simRunning_ = 1;
  parts_.env.playSound(BellSound);
  if (scope_) scope_->clearScopeTraces();
  runSimulation();
  parts_.env.playSound(BellSound);
  simRunning_ = 0;
  const bool probed = std::any_of(channelProbes_.begin(), channelProbes_.end(),
                                  [](const auto& p) { return p != nullptr; });
  if (scope_ && probed) {
    if (scope_->isVisible()) {
      scope_->refreshScope();
    } else {
      scope_->showRestored();
    }
  }
}

// Works in three stages: it links probes, generators and modules to their drivers, builds a plan
// from them, then has the worker take the steps in batches while samples go out and probe values
// come back. It expects simStepsOrComplain to have succeeded just before.
void ChipSimulation::runSimulation() {
  const platform::MessageOwner owner = parts_.env.canvas() != nullptr
                                           ? parts_.env.canvas()->getWindowHandle()
                                           : platform::MessageOwner::none();
  const auto terminated = [&] {
    platform::showMessage(owner, "Simulation", "Simulation terminated", platform::MessageIcon::None,
                          platform::MessageButtons::Ok, true);
  };

  SimDesign design;
  // Probes: the driver of their net, else the element they touch where it drives.
  for (oProbe* probe : probes_) {
    // Links from the last run must go, or a probe moved off a driver would still report that old
    // source.
    probe->setSourceModule(nullptr);
    probe->setSourceCell(nullptr);
    probe->setSourceWire(nullptr);
    if (const PickedNode* driver = parts_.nets.findNetDriver(probe->getContact())) {
      linkProbe(*probe, *driver, false);
    } else {
      linkProbe(*probe, probe->getContact(), true);
    }
    const int channel = probe->getSerial();
    // linkProbe sets one kind of source at most, so a probe adds one entry here, or none if it
    // reaches no driver.
    if (probe->getSourceModule() != nullptr)
      design.probes.push_back(
          {SimProbeSource::Module, probe->getSourceModule(), nullptr, nullptr, channel});
    if (probe->getSourceCell() != nullptr)
      design.probes.push_back(
          {SimProbeSource::Cell, nullptr, probe->getSourceCell(), nullptr, channel});
    if (probe->getSourceWire() != nullptr)
      design.probes.push_back(
          {SimProbeSource::Wire, nullptr, nullptr, probe->getSourceWire(), channel});
  }

  // Generators: each drives the I/O cell its record names. Cells without one start at 0, so
  // that a deleted generator's or the last run's values do not leak in.
  // The I/O cells of this model are all IOCell.
  std::vector<IOCell*> cells;
  for (auto& base : parts_.layout.ioCells()) {
    if (auto* cell = dynamic_cast<IOCell*>(base.get())) cells.push_back(cell);
  }
  for (IOCell* cell : cells) {
    cell->setConnection(nullptr);
    cell->fillSamples(0.0);
  }
  for (auto& generator : generators_) {
    if (auto* cell = dynamic_cast<IOCell*>(generator->getIOCell()))
      cell->setConnection(generator.get());
  }
  std::vector<std::pair<IOCell*, SignalGenerator*>> driven;
  // Walking the cells rather than the generators lists a cell once at most, and gives driven and
  // drivenCells the same order. The samples below are laid out in that order.
  for (IOCell* cell : cells) {
    if (auto* generator = dynamic_cast<sProbe*>(cell->getConnection())) {
      driven.emplace_back(cell, &generator->generator());
      design.drivenCells.push_back(cell);
    }
  }

  // IPmodules: their sources from the nets their input wires join.
  for (Circuit* c : parts_.design.circuits()) {
    for (int i = 0; i < ContactSlots; ++i) {
      c->setSourceCircuit(i, nullptr);
      c->setSourceIOCell(i, nullptr);
      c->setSourceGWire(i, nullptr);
    }
    c->clearSimState();
  }
  for (Circuit* c : parts_.design.circuits()) c->resetSimHistory();
  for (Wire* w : parts_.design.wires()) {
    for (const PickedNode* end : {&w->getEndA(), &w->getEndB()}) {
      if (end->kind != NodePort || end->circuit == nullptr) continue;
      Circuit& module = *end->circuit;
      module.resetSimHistory();
      const PickedNode* driver = parts_.nets.findNetDriver(*end);
      // An undriven net leaves the contact's source null, as cleared above.
      if (driver == nullptr || end->port < 0 || end->port >= ContactSlots) continue;
      if (driver->kind == NodePort) {
        module.setSourceCircuit(end->port, driver->circuit);
      } else if (driver->kind == NodeIOCell) {
        module.setSourceIOCell(end->port, dynamic_cast<IOCell*>(driver->ioCell));
      } else if (driver->kind == NodeGlobalWire) {
        for (GWire* wire : {driver->wireA, driver->wireB}) {
          if (wire != nullptr && wire->isReferenceLevelWire())
            module.setSourceGWire(end->port, wire);
        }
      }
    }
  }

  design.circuits = parts_.design.circuits();
  // Clocks are numbered from 1 but stored from 0, so clock 1 goes to divider 0 and clock 4 to
  // divider 3.
  for (int k = 1; k <= 4; ++k)
    design.dividers[static_cast<std::size_t>(k - 1)] = simClockDivider(k);
  design.startIndex = simStartIndex_;
  design.stepCount = simStepCount_;
  if (scope_) scope_->setScopeTimeStep(run_.timeStep);
  simTime_ = run_.startTime;
  // Without this reset, a stop asked for in the last run would end the new one before its first
  // batch.
  stopRequested_ = 0;

  const SimPlanBuild build = buildSimPlan(design);
  const SimPlan& plan = build.plan;
  SimRunState state = SimRunState::start(plan);
  platform::InterpreterWorker& worker = platform::InterpreterWorker::process();
  WorkerInterpreterClient client(worker, owner);
  SimRunner runner(worker, client, owner);
  runner.setFixedBatchSize(run_.batchSteps);
  // Esc is read while a batch runs too, and ends it at once.
  runner.setCancelCheck([this] {
    parts_.env.ui().pumpRunInput();
    return stopRequested_ != 0;
  });
  // A worker that cannot start or take the plan ends the run at once: every batch would try to
  // load again and show its box again. Its creation box is shown already; a crash's text is not.
  const SimBatchOutcome load = runner.load(plan);
  const bool loaded = load.result.stop != SimStop::Failure;
  if (!loaded) {
    if (!load.textDisplay.empty()) showTextDisplay(owner, load.textDisplay);
    stopRequested_ = 1;
    terminated();
  }

  // This is an absolute index to compare with state.k: a start index of 100 and 50 steps give 150.
  const std::int64_t end = plan.startIndex + plan.stepCount;
  const std::size_t probeCount = plan.probes.size();
  // Generator samples worked out ahead for steps a batch has not taken yet.
  std::vector<double> samples;
  // At the head of the loop, samples holds stepsAhead rows with one value per driven cell. The
  // fill and the erase below must change both together.
  std::int64_t stepsAhead = 0;
  bool firstStep = true;
  // Declared outside the loop so that it lasts through all batches and their message boxes, and
  // ends on whichever way the method is left.
  const RunInputGuard runInput(parts_.env.ui());
  while (loaded && state.k < end) {
    runner.showEquations() = run_.showEquations != 0;
    // Showing programs forces one step per batch. Otherwise the size is cut to what remains: with
    // end 150, k at 140 and a proposed 64, the batch is 10.
    const std::int64_t batch =
        std::min<std::int64_t>(run_.showEquations != 0 ? 1 : runner.nextBatchSize(), end - state.k);
    setStatusText(platform::formatNumber("Iteration:  %d of %d (Press Esc to terminate)",
                                         static_cast<int>(state.k + batch), static_cast<int>(end)));
    // Input is taken before the samples are worked out, and it may also switch off the showing of
    // programs, which is why that flag is copied to the runner again further down.
    parts_.env.ui().pumpRunInput();
    if (stopRequested_ != 0) {
      terminated();
      break;
    }
    // Works out just the rows still missing. If a batch of 8 used 5 steps, 3 rows remain and the
    // next batch of 8 adds 5. simTime_ is thus the time of the next sample to generate and can be
    // ahead of the steps taken.
    for (; stepsAhead < batch; ++stepsAhead) {
      for (auto& [cell, generator] : driven) {
        const double v = generator->signalValueAt(simTime_);
        // The first value fills the whole history, so that the cell does not seem to jump from the
        // 0 of the set-up to its starting level.
        if (firstStep) cell->fillSamples(v);
        cell->pushSample(v);
        samples.push_back(v);
      }
      simTime_ += run_.timeStep;
      firstStep = false;
    }
    // Esc or RUN in a Text Display ends the showing of programs.
    runner.showEquations() = run_.showEquations != 0;
    const SimBatchOutcome outcome = runner.run(state, samples, batch);
    // The runner's flag is copied back just when it went off, so that the next batch can again
    // take more than one step.
    if (!runner.showEquations()) run_.showEquations = 0;
    if (scope_ && probeCount > 0) {
      // Values arrive step by step in the plan's probe order. With two probes, value 5 belongs to
      // probe 5 % 2 = 1, the second one.
      for (std::size_t i = 0; i < outcome.probeValues.size(); ++i)
        scope_->addScopeSample(plan.probes[i % probeCount].channel, outcome.probeValues[i]);
    }
    const std::int64_t used = outcome.result.samplesUsed;
    // With 2 driven cells and 5 steps used, the first 10 values go. Rows for steps not taken stay,
    // since their generators have already been asked for that time.
    samples.erase(samples.begin(),
                  samples.begin() + static_cast<std::ptrdiff_t>(used * driven.size()));
    stepsAhead -= used;
    if (outcome.result.stop == SimStop::Question) {
      const int answer =
          platform::showMessage(owner, "Zero-delay feedback loop detected.", ZeroDelayText,
                                platform::MessageIcon::None, platform::MessageButtons::YesNo, true);
      if (answer != platform::AnswerYes) {
        terminated();
        break;
      }
      // Yes is recorded in the state, and the loop carries on from the same state with the unused
      // samples.
      state.asked = state.forced = true;
    } else if (outcome.result.stop == SimStop::Failure) {
      if (!outcome.problem.empty()) {
        showProblem(owner, outcome.problem, "");
      } else if (!outcome.textDisplay.empty()) {
        showTextDisplay(owner, outcome.textDisplay);
      }
      stopRequested_ = 1;
      terminated();
      break;
    }
  }
  // Reached after a stop or a failure as well, so the circuits receive the state of the steps
  // completed so far.
  writeSimState(state, parts_.design.circuits());
}

// Sets flags and returns; the run sees them at its next input check, between batches or inside one
// through the cancel check.
void ChipSimulation::requestStop() {
  stopRequested_ = 1;
  run_.showEquations = 0;
}

// --- probes and generators ---

void ChipSimulation::setScopeWindow(std::unique_ptr<ScopeWindow> window) {
  scope_ = std::move(window);
}

// The channel is read from the serial, so setSerial must be called first. With a serial outside 1
// to 4 the probe is destroyed on return.
void ChipSimulation::attachChannelProbe(std::unique_ptr<oProbe> probe) {
  const int channel = probe->getSerial();
  if (channel < 1 || channel > 4) return;
  std::unique_ptr<oProbe>& slot = channelProbes_[channel - 1];
  if (slot) {
    // The old probe must leave the list and the drag mode before the assignment below destroys it,
    // or both could hold a dead pointer.
    eraseValue(probes_, slot.get());
    if (ProbeDragMode* drag = parts_.modes.probeDrag()) drag->forget(*slot);
  }
  slot = std::move(probe);
  probes_.push_back(slot.get());
}

// The slot keeps ownership. Null means an empty channel or a number outside 1 to 4, which
// createOscilloscopeProbe uses to find a free one.
oProbe* ChipSimulation::channelProbe(int channel) const {
  return channel >= 1 && channel <= 4 ? channelProbes_[channel - 1].get() : nullptr;
}

// Goes by the object's serial alone and destroys the probe in that slot. If the object is that
// probe, the caller must not use it afterwards.
void ChipSimulation::releaseChannelProbe(PlacedObject& object) {
  const int channel = object.getSerial();
  if (channel < 1 || channel > 4) return;
  if (scope_) scope_->disableScopeChannel(channel);
  std::unique_ptr<oProbe>& slot = channelProbes_[channel - 1];
  if (!slot) return;
  eraseValue(probes_, slot.get());
  if (ProbeDragMode* drag = parts_.modes.probeDrag()) drag->forget(*slot);
  slot.reset();
}

// Keeps a plain pointer without taking ownership, so removeProbe must be called before the probe
// is destroyed.
void ChipSimulation::addProbe(oProbe& probe) { probes_.push_back(&probe); }

void ChipSimulation::removeProbe(const oProbe& probe) { eraseValue(probes_, &probe); }

// Hands ownership to the caller, or returns null if the generator is not in the list. The pointer
// is moved out before the erase, which would otherwise delete the generator.
std::unique_ptr<sProbe> ChipSimulation::takeGenerator(const sProbe* generator) {
  auto it = std::find_if(generators_.begin(), generators_.end(),
                         [&](const auto& g) { return g.get() == generator; });
  if (it == generators_.end()) return nullptr;
  std::unique_ptr<sProbe> taken = std::move(*it);
  generators_.erase(it);
  return taken;
}

void ChipSimulation::placeGenerator(std::unique_ptr<sProbe> generator) {
  generators_.push_back(std::move(generator));
  // The reference is to the generator itself, not to the list's entry, so it stays valid if the
  // list grows. With no hook installed the generator is simply kept.
  sProbe& placed = *generators_.back();
  if (onGeneratorPlaced_ && !onGeneratorPlaced_(placed)) {
    // Its dialog was cancelled: the generator was never made.
    generators_.pop_back();
  }
}

void ChipSimulation::openGeneratorDialog(sProbe& generator) {
  if (onGeneratorDialog_) onGeneratorDialog_(generator);
}

void ChipSimulation::drawOscilloscopeProbes() {
  for (oProbe* probe : probes_) probe->draw(ProbeColour);
}

void ChipSimulation::drawSignalGenerators() {
  for (auto& generator : generators_) generator->draw();
}

}  // namespace quor
