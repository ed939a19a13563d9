#pragma once
// What the chip model needs of the oscilloscope window: the simulation creates it, the chip model
// owns it and deletes it with the design.

namespace quor {

class ScopeWindow {
 public:
  virtual ~ScopeWindow() = default;
  // Switches the trace of channel 1-4 off and clears it.
  virtual void disableScopeChannel(int channel) = 0;
  virtual void enableScopeChannel(int channel) = 0;
  // Appends one sample of a run to the trace of channel 1-4.
  virtual void addScopeSample(int channel, double value) = 0;
  virtual void clearScopeTraces() = 0;
  virtual void refreshScope() = 0;
  // The time between two samples, in seconds.
  virtual void setScopeTimeStep(double step) = 0;
  virtual bool isVisible() const = 0;
  virtual void showRestored() = 0;
  virtual void hide() = 0;
};

}  // namespace quor
