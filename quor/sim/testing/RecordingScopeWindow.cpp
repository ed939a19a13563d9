/*
 * Appends window commands to a shared log as text and keeps added samples in four per-channel
 * vectors; the samples themselves are not logged. Both stores sit behind shared pointers, so a
 * test holding its own copies can still read them after the window is destroyed.
 */
#include "quor/sim/testing/RecordingScopeWindow.h"

#include "platform/numbers.h"

namespace quor::testing {

RecordingScopeWindow::RecordingScopeWindow(Log log, Samples samples)
    : log_(std::move(log)), samples_(std::move(samples)) {}

RecordingScopeWindow::~RecordingScopeWindow() { log_->push_back("deleted"); }

void RecordingScopeWindow::disableScopeChannel(int channel) {
  log_->push_back("disable " + std::to_string(channel));
  // Channels count from 1 and the array from 0, so channel 2 clears entry 1; other numbers are
  // logged but touch no samples.
  if (channel >= 1 && channel <= 4) (*samples_)[channel - 1].clear();
}

void RecordingScopeWindow::enableScopeChannel(int channel) {
  log_->push_back("enable " + std::to_string(channel));
}

void RecordingScopeWindow::addScopeSample(int channel, double value) {
  if (channel >= 1 && channel <= 4) (*samples_)[channel - 1].push_back(value);
}

void RecordingScopeWindow::clearScopeTraces() {
  log_->push_back("clear");
  for (auto& trace : *samples_) trace.clear();
}

void RecordingScopeWindow::refreshScope() { log_->push_back("refresh"); }

void RecordingScopeWindow::setScopeTimeStep(double step) {
  log_->push_back(platform::formatNumber("timeStep %g", step));
}

void RecordingScopeWindow::showRestored() {
  visible_ = true;
  log_->push_back("showRestored");
}

void RecordingScopeWindow::hide() {
  visible_ = false;
  log_->push_back("hide");
}

}  // namespace quor::testing
