#pragma once
// The simulation of the first chip model: its run settings, the oscilloscope probes in their
// channel slots, the placed signal generators, the scope window, and the run, whose steps the
// interpreter worker takes in batches. The first chip model owns it; it reads the design, the
// layout's I/O cells and the nets through the model's parts; the drags that carry probes and
// generators onto the chip stay with the chip's editing and reach the lists through the operations
// below.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quor {

class PlacedObject;
struct ChipParts;
class ScopeWindow;
class oProbe;
class sProbe;

class ChipSimulation {
 public:
  // What a run covers and how; the set-up dialog's values are kept between runs.
  struct RunSettings {
    double startTime = 0.0;
    double stopTime = 0.0001;
    double timeStep = 5e-7;
    int showEquations = 0;
    // Steps a run hands the worker at once; 0 sizes the batches by their time.
    std::int64_t batchSteps = 0;
  };

  explicit ChipSimulation(ChipParts& parts);
  ~ChipSimulation();
  ChipSimulation(const ChipSimulation&) = delete;
  ChipSimulation& operator=(const ChipSimulation&) = delete;

  // --- the chip model's simulation commands ---
  void setupSimulation();
  void hideOscilloscope();
  void createOscilloscopeProbe();
  void createSignalGenerator();
  void beginSimulation();
  bool isSimulating() const { return simRunning_ != 0; }
  // Esc: a run stops at its next check, and the showing of programs ends.
  void requestStop();

  // --- run settings and the last run's range ---
  RunSettings& runSettings() { return run_; }
  const RunSettings& runSettings() const { return run_; }
  int simStartIndex() const { return simStartIndex_; }
  int simStepCount() const { return simStepCount_; }
  int stopRequested() const { return stopRequested_; }
  int placingProbe() const { return placingProbe_; }
  int placingGenerator() const { return placingGenerator_; }
  // Edge divider of clock 1-4 for a run: half its period in steps, rounded.
  std::int64_t simClockDivider(int k) const;

  // --- the scope window and the probes ---
  void setScopeWindow(std::unique_ptr<ScopeWindow> window);
  ScopeWindow* scopeWindow() const { return scope_.get(); }
  // Puts the probe into the slot of its channel (its serial, 1-4) and onto the probe list.
  void attachChannelProbe(std::unique_ptr<oProbe> probe);
  oProbe* channelProbe(int channel) const;
  // For a probe of channel 1-4: that channel off, its probe freed. Any other serial: nothing.
  // The object must not be used afterwards when it was the channel's probe.
  void releaseChannelProbe(PlacedObject& object);
  // The probes placed on the chip; a probe being dragged is off this list, its slot keeps it.
  const std::vector<oProbe*>& probes() const { return probes_; }
  void addProbe(oProbe& probe);
  void removeProbe(const oProbe& probe);

  // --- signal generators ---
  const std::vector<std::unique_ptr<sProbe>>& generators() const { return generators_; }
  // Takes the generator off the list; null when it is not on it.
  std::unique_ptr<sProbe> takeGenerator(const sProbe* generator);
  // Puts a dropped generator on the list; the placed hook may refuse it, and then it is deleted.
  void placeGenerator(std::unique_ptr<sProbe> generator);
  // Runs the dialog hook of a right-clicked generator.
  void openGeneratorDialog(sProbe& generator);
  // Runs when a generator is dropped on a free I/O cell; false deletes it.
  void setGeneratorPlacedHook(std::function<bool(sProbe&)> hook) {
    onGeneratorPlaced_ = std::move(hook);
  }
  // Runs on a right click on a placed generator.
  void setGeneratorDialogHook(std::function<void(sProbe&)> hook) {
    onGeneratorDialog_ = std::move(hook);
  }

  // --- drawing ---
  void drawOscilloscopeProbes();
  void drawSignalGenerators();

 private:
  // The simulation's answers to a generator dropped or right-clicked.
  void installSimulationHooks();
  // The step range of the current times, or the "Please correct" box and false.
  bool simStepsOrComplain();
  void runSimulation();

  ChipParts& parts_;
  RunSettings run_;
  int simStepCount_ = 200;
  int stopRequested_ = 0;
  int simStartIndex_ = 0;
  double simTime_ = 0.0;
  int generatorCount_ = 0;
  int placingProbe_ = 0;
  int placingGenerator_ = 0;
  int simRunning_ = 0;

  // Probes: each belongs to the slot of its channel; generators to their list.
  std::vector<oProbe*> probes_;
  std::array<std::unique_ptr<oProbe>, 4> channelProbes_;
  std::vector<std::unique_ptr<sProbe>> generators_;
  std::unique_ptr<ScopeWindow> scope_;
  std::function<bool(sProbe&)> onGeneratorPlaced_;
  std::function<void(sProbe&)> onGeneratorDialog_;
};

}  // namespace quor
