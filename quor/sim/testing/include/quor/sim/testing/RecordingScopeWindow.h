#pragma once
// An oscilloscope window for tests: keeps what was asked of it in a log that outlives it, and the
// samples of each channel.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "quor/sim/ScopeWindow.h"

namespace quor::testing {

class RecordingScopeWindow : public ScopeWindow {
 public:
  using Log = std::shared_ptr<std::vector<std::string>>;
  using Samples = std::shared_ptr<std::array<std::vector<double>, 4>>;

  explicit RecordingScopeWindow(Log log = std::make_shared<std::vector<std::string>>(),
                                Samples samples = std::make_shared<Samples::element_type>());
  ~RecordingScopeWindow() override;

  // "disable 2", "enable 1", "clear", "refresh", "timeStep 5e-07", "showRestored", "hide";
  // "deleted" at the end.
  void disableScopeChannel(int channel) override;
  void enableScopeChannel(int channel) override;
  void addScopeSample(int channel, double value) override;
  void clearScopeTraces() override;
  void refreshScope() override;
  void setScopeTimeStep(double step) override;
  bool isVisible() const override { return visible_; }
  void showRestored() override;
  void hide() override;

  const Log& log() const { return log_; }
  // The samples of channel 1-4 since the last clear.
  const std::vector<double>& samples(int channel) const { return (*samples_)[channel - 1]; }

 private:
  Log log_;
  Samples samples_;
  bool visible_ = false;
};

}  // namespace quor::testing
