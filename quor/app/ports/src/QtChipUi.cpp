/*
 * Gives the chip model its way to the user: menu checks, dialogs, the oscilloscope window and the
 * input handling of a run. Most dialogs go through hooks filled in at start-up, and a hook left
 * empty yields a default answer instead of a dialog. The document and the action finder come later
 * through attach, so the methods that use them check for their absence. A run calls beginRunInput,
 * then pumpRunInput as often as it likes, then endRunInput.
 */
#include "quor/app/ports/QtChipUi.h"

#include <QAction>
#include <QCoreApplication>

#include "quor/app/CQuorDoc.h"
#include "quor/app/CQuorView.h"
#include "quor/app/ports/RunInputFilter.h"
#include "quor/sim/widgets/COscilloscopeDlg.h"
#include "quor/sim/widgets/CSignalGeneratorDlg.h"

namespace quor {

QtChipUi::QtChipUi() = default;

// The filter goes with the port, should a run never have ended its input.
QtChipUi::~QtChipUi() = default;

void QtChipUi::attach(CQuorDoc* document, std::function<QAction*(int)> findAction) {
  document_ = document;
  findAction_ = std::move(findAction);
}

void QtChipUi::setModified(bool modified) {
  if (document_) document_->setModified(modified);
}

void QtChipUi::requestNewDocument() {
  // Queued by the main window: the model asking is the one the New replaces.
  if (document_) document_->postNewDocument(-1, false);
}

void QtChipUi::setMenuCheck(int command, bool on) {
  // The finder may be unset, before attach, or know no action of this number; either way the check
  // is dropped silently.
  QAction* action = findAction_ ? findAction_(command) : nullptr;
  if (!action) return;
  action->setCheckable(true);
  action->setChecked(on);
}

SetParametersResult QtChipUi::runSetParametersDialog(const std::string& startDirectory,
                                                     Circuit& circuit, bool showCapValues) {
  // Without a hook the caller gets a default-constructed result, as in the dialogs below that
  // return a record.
  if (!hooks_.setParameters) return {};
  return hooks_.setParameters(startDirectory, circuit, showCapValues);
}

void QtChipUi::runLoadErrorsDialog(const std::string& text) {
  if (hooks_.loadErrors) hooks_.loadErrors(text);
}

ElectricalParamsResult QtChipUi::runElectricalParamsDialog(const ChipSettingsRecord& record) {
  if (!hooks_.electricalParams) return {};
  return hooks_.electricalParams(record);
}

SerialPortResult QtChipUi::runSerialPortDialog(int index) {
  if (!hooks_.serialPort) return {};
  return hooks_.serialPort(index);
}

SoundResult QtChipUi::runSoundDialog(int soundOn) {
  if (!hooks_.sound) return {};
  return hooks_.sound(soundOn);
}

std::string QtChipUi::runSRecordAddressDialog(int width) {
  if (!hooks_.sRecordAddress) return "0";
  return hooks_.sRecordAddress(width);
}

SetupSimulationResult QtChipUi::runSetupSimulationDialog(const SetupSimulationValues& values) {
  if (!hooks_.setupSimulation) return {};
  return hooks_.setupSimulation(values);
}

void QtChipUi::runCellUsageDialog(const std::vector<std::string>& items) {
  if (hooks_.cellUsage) hooks_.cellUsage(items);
}

bool QtChipUi::runSignalGeneratorDialog(SignalGenerator& generator) {
  CSignalGeneratorDlg dialog(generator, document_ ? document_->view() : nullptr);
  return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<ScopeWindow> QtChipUi::createScopeWindow() {
  CQuorView* view = document_ ? document_->view() : nullptr;
  // The dialog is told whether there is a view; without one, no handler is connected to its close
  // request here.
  auto window = std::make_unique<COscilloscopeDlg>(view != nullptr);
  // Queued: the window's own Close or Esc handler is still running when the view hides it.
  if (view)
    QObject::connect(
        window.get(), &COscilloscopeDlg::closeRequested, view,
        [view](int) { view->hideOscilloscope(); }, Qt::QueuedConnection);
  return window;
}

void QtChipUi::beginRunInput() {
  // Calls do not nest: a second begin keeps the filter there is, and a single end removes it.
  if (runInput_) return;
  runInput_ = std::make_unique<RunInputFilter>([this] {
    // The view is looked up at each Esc, not when the run begins, and hears the key as character
    // 27.
    if (CQuorView* view = document_ ? document_->view() : nullptr) view->onChar(27, 1, 0);
  });
}

void QtChipUi::pumpRunInput() { QCoreApplication::processEvents(); }

// Destroying the filter takes it off the application, so normal input works again from here on.
void QtChipUi::endRunInput() { runInput_.reset(); }

}  // namespace quor
