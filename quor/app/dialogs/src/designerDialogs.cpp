/*
 * Connects the program's shell and chip hooks to the dialogs and builds the Tools menu. install
 * stores a lambda in each hook; when called, it runs a dialog on the stack and turns the outcome
 * into a plain result. Cancelling gives an empty optional or a default-constructed result, so
 * callers never touch a dialog. The Tools hooks share tools_ and startDirectory_, so the menu must
 * be built before a tool is run.
 */
#include "quor/app/dialogs/designerDialogs.h"

#include <QAction>
#include <QMenu>

#include "quor/app/ShellHooks.h"
#include "quor/app/dialogs/CElectricalParamsDlg.h"
#include "quor/app/dialogs/CSelectIPmoduleDlg.h"
#include "quor/app/dialogs/CSetParametersDlg.h"
#include "quor/app/dialogs/CSplashDlg.h"
#include "quor/app/dialogs/HelpPort.h"
#include "quor/app/dialogs/smallDialogs.h"
#include "quor/app/forms/moduleNotes.h"
#include "quor/app/ports/QtChipUi.h"

namespace quor {

// Rebuilds the menu in table order, matching actions to items by object name, which is the command
// number as text. A slot the table does not list is left out of the menu.
void populateToolsMenu(QMenu& menu, const ToolsMenuTable& table) {
  // The placeholders are the window's own command actions; each slot keeps its command, so the
  // action of a listed slot is reused with the program's text.
  // Removed, not cleared: clearing would delete the actions the menu owns.
  const QList<QAction*> placeholders = menu.actions();
  for (QAction* a : placeholders) menu.removeAction(a);
  for (const ToolsMenuItem& item : table.items()) {
    const QString id = QString::number(item.command);
    QAction* action = nullptr;
    for (QAction* a : placeholders)
      if (a->objectName() == id) action = a;
    if (!action) {
      action = new QAction(&menu);
      // The new action is named like the others, so a later rebuild finds it in the menu and
      // reuses it.
      action->setObjectName(id);
    }
    action->setText(QString::fromStdString(item.text));
    action->setData(item.command);
    menu.addAction(action);
  }
}

DesignerDialogs::DesignerDialogs(std::unique_ptr<DesktopViewer> viewer)
    : viewer_(std::move(viewer)) {}

DesignerDialogs::~DesignerDialogs() = default;

// The lambdas capture this, so the object must outlive the hooks. They read parent_ when called,
// not when installed.
void DesignerDialogs::install(ShellHooks& shell, ChipDialogHooks& chip) {
  shell.splash = [this] {
    CSplashDlg splash("splsh16.bmp", parent_);
    splash.exec();
  };
  shell.selectIPmodule =
      [this](const SelectIPmoduleRequest& request) -> std::optional<SelectIPmoduleResult> {
    // The dialog takes a reference it may write the first library's name to, while the request is
    // const, so it works on a copy.
    std::string library = request.preselectLibrary;
    SelectIPmoduleResult result;
    CSelectIPmoduleDlg dialog(request.startDirectory, library, result, *viewer_, parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return result;
  };
  shell.newDevice = [this](int chipType) -> std::optional<int> {
    CNewDeviceDlg dialog(chipType, parent_);
    // An index below zero means that no radio button was checked, and it counts as no choice even
    // after OK.
    if (dialog.exec() != QDialog::Accepted || dialog.index() < 0) return std::nullopt;
    return dialog.index();
  };
  shell.helpTopics = [this] { HelpPort::showTopic(HelpPort::Index, parent_); };
  shell.buildToolsMenu = [this](QMenu& menu, const std::string& startDirectory) {
    // The directory is kept because runTool gets only an index and still has to pass the directory
    // on.
    startDirectory_ = startDirectory;
    tools_.read(startDirectory, platform::MessageOwner::mainWindow());
    populateToolsMenu(menu, tools_);
  };
  shell.runTool = [this](int index) {
    tools_.runTool(index, startDirectory_, platform::MessageOwner::mainWindow());
  };

  chip.setParameters = [this](const std::string& startDirectory, Circuit& circuit,
                              bool showCapValues) {
    CSetParametersDlg dialog(startDirectory, circuit, showCapValues, *viewer_, parent_);
    // On Cancel the dialog's reject has already told the form to cancel, so only an empty result
    // is left to return.
    if (dialog.exec() != QDialog::Accepted) return SetParametersResult{};
    return dialog.values();
  };
  chip.loadErrors = [this](const std::string& text) {
    CLoadErrorsDlg dialog(text, parent_);
    dialog.exec();
  };
  chip.electricalParams = [this](const ChipSettingsRecord& record) {
    CElectricalParamsDlg dialog(record, parent_);
    if (dialog.exec() != QDialog::Accepted) return ElectricalParamsResult{};
    return dialog.values();
  };
  chip.serialPort = [this](int index) {
    CSerialPortDlg dialog(index, parent_);
    if (dialog.exec() != QDialog::Accepted) return SerialPortResult{};
    // The leading true marks an accepted dialog, which tells a chosen index 0 from a cancelled
    // one.
    return SerialPortResult{true, dialog.index()};
  };
  chip.sound = [this](int soundOn) {
    CSoundDlg dialog(soundOn, parent_);
    if (dialog.exec() != QDialog::Accepted) return SoundResult{};
    return SoundResult{true, dialog.soundOn()};
  };
  chip.setupSimulation = [this](const SetupSimulationValues& values) {
    CSetupSimulationDlg dialog(values, parent_);
    if (dialog.exec() != QDialog::Accepted) return SetupSimulationResult{};
    return SetupSimulationResult{true, dialog.values()};
  };
  chip.cellUsage = [this](const std::vector<std::string>& items) {
    CCellUsageDlg dialog(items, parent_);
    dialog.exec();
  };
}

}  // namespace quor
