/*
 * Stands in for the user and the program window: a request from the chip model is logged and, for
 * a dialog, answered from what the test queued beforehand. The dialogs that return a result share
 * one path, record followed by next, so a request appears in the log even when no answer was
 * waiting. Failures are reported without stopping the caller, which goes on with the cancel
 * answer.
 */
#include "quor/chip/testing/ScriptedChipUi.h"

#include <gtest/gtest.h>

#include "quor/model/circuit/Circuit.h"

namespace quor::testing {

template <class T>
T ScriptedChipUi::next(std::deque<T>& queue, const char* dialog, T cancelled) {
  if (queue.empty()) {
    ADD_FAILURE() << "unscripted dialog " << dialog;
    return cancelled;
  }
  // The answer is moved out before the pop, which destroys the front element; answers come back in
  // the order they were queued.
  T answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}

void ScriptedChipUi::record(std::string call) {
  // ADD_FAILURE does not return, so an unexpected call is still logged below.
  if (failOnAnyCall_) ADD_FAILURE() << "unexpected call " << call;
  calls_.push_back(std::move(call));
}

void ScriptedChipUi::setModified(bool modified) {
  modified_ = modified;
  record(std::string("setModified(") + (modified ? "1" : "0") + ")");
}

void ScriptedChipUi::requestNewDocument() {
  ++newDocumentRequests_;
  record("requestNewDocument");
}

void ScriptedChipUi::setMenuCheck(int command, bool on) {
  record("setMenuCheck(" + std::to_string(command) + "," + (on ? "1" : "0") + ")");
}

SetParametersResult ScriptedChipUi::runSetParametersDialog(const std::string& startDirectory,
                                                           Circuit& circuit, bool showCapValues) {
  record("runSetParametersDialog(" + startDirectory + "," + circuit.getLibraryEntry() + "," +
         (showCapValues ? "1" : "0") + ")");
  return next(setParameters_, "Set IPmodule Parameters", SetParametersResult{});
}

void ScriptedChipUi::runLoadErrorsDialog(const std::string& text) {
  record("runLoadErrorsDialog(" + text + ")");
  loadErrorTexts_.push_back(text);
  // The count stops at 0: after expectLoadErrors(2) the third dialog fails the test, and so does a
  // fourth.
  if (loadErrors_ == 0) {
    ADD_FAILURE() << "unexpected load-errors dialog: " << text;
    return;
  }
  --loadErrors_;
}

ElectricalParamsResult ScriptedChipUi::runElectricalParamsDialog(const ChipSettingsRecord&) {
  record("runElectricalParamsDialog");
  return next(electrical_, "Set Electrical Parameters", ElectricalParamsResult{});
}

SerialPortResult ScriptedChipUi::runSerialPortDialog(int index) {
  record("runSerialPortDialog(" + std::to_string(index) + ")");
  return next(serialPort_, "Serial Port", SerialPortResult{});
}

SoundResult ScriptedChipUi::runSoundDialog(int soundOn) {
  record("runSoundDialog(" + std::to_string(soundOn) + ")");
  return next(sound_, "Sound Effects Setting", SoundResult{});
}

std::string ScriptedChipUi::runSRecordAddressDialog(int width) {
  record("runSRecordAddressDialog(" + std::to_string(width) + ")");
  return next(sRecord_, "S-record start address", std::string("0"));
}

SetupSimulationResult ScriptedChipUi::runSetupSimulationDialog(
    const SetupSimulationValues& values) {
  record("runSetupSimulationDialog");
  setupInputs_.push_back(values);
  return next(setupSimulation_, "Setup Simulation", SetupSimulationResult{});
}

void ScriptedChipUi::runCellUsageDialog(const std::vector<std::string>& items) {
  record("runCellUsageDialog(" + std::to_string(items.size()) + ")");
  cellUsageLists_.push_back(items);
}

bool ScriptedChipUi::runSignalGeneratorDialog(SignalGenerator& generator) {
  record("runSignalGeneratorDialog");
  const auto answer =
      next(signalGenerator_, "Signal Generator", std::function<bool(SignalGenerator&)>{});
  // With nothing queued the function is empty, and calling it would throw, so that case counts as
  // a cancel.
  return answer ? answer(generator) : false;
}

std::unique_ptr<ScopeWindow> ScriptedChipUi::createScopeWindow() {
  record("createScopeWindow");
  auto scope = std::make_unique<RecordingScopeWindow>();
  // Ownership goes to the caller; this pointer is usable only while that window lives, and the
  // next window replaces it.
  lastScope_ = scope.get();
  return scope;
}

void ScriptedChipUi::beginRunInput() { record("beginRunInput"); }

void ScriptedChipUi::pumpRunInput() {
  // Pumps are counted but kept out of the call log, so this check cannot be left to record.
  if (failOnAnyCall_) ADD_FAILURE() << "unexpected call pumpRunInput";
  ++pumps_;
  // The count has already gone up, so onPump(1, f) runs f in the first pump. Hooks for the same
  // pump run in the order queued. A hook must not call onPump, since growing the vector would
  // invalidate this loop.
  for (auto& [n, action] : pumpActions_) {
    if (n == pumps_ && action) action();
  }
}

void ScriptedChipUi::endRunInput() { record("endRunInput"); }

}  // namespace quor::testing
