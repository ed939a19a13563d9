// The first chip model's reports and settings: configuration data files, the IPmodule
// information text, and the chip settings dialog.

#include <cmath>

#include "platform/fileDialogs.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/saveFile.h"
#include "quor/chip/QXCA217.h"
#include "quor/chip/chipSettings.h"
#include "quor/chip/configFiles.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/FramePort.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/GWire.h"

namespace quor {

// --- configuration data files ---

std::uint32_t QXCA217::askSRecordStartAddress(int width) {
  // Esc leaves the text at "0"; a text that is no hexadecimal number reads as 0.
  const std::string text = ui_->runSRecordAddressDialog(width);
  std::uint32_t address = 0;
  // Sets the address back to 0 on failure, whatever the parse may have left in it.
  if (!parseSRecordAddress(text, width, address, 0)) address = 0;
  return address;
}

// An unknown code does nothing. Variants with a file dialog let the user choose the path and,
// where the form has addresses, a start address; the others go to writeConfigFileHere, which asks
// nothing.
void QXCA217::writeConfigFile(int code) {
  const ConfigFileForm* form = configFileForm(code);
  if (form == nullptr) return;
  if (!variant_->configFileDialog) {
    writeConfigFileHere(*form);
    return;
  }
  const std::string design = settings_.fileName.empty() ? "Untitled" : settings_.fileName;
  const std::optional<std::string> path = platform::getSaveName(
      "All Files (*)", form->extension, defaultConfigFileName(design, form->suffix), true);
  // A cancelled dialog ends here, before the image is built, with no sound or message.
  if (!path) return;
  playSoundAndWait("quordata/bell.wav");
  const std::vector<std::uint8_t> bytes = imageBytes(buildConfigImage());
  // The address is asked before anything is written, so that a failed save leaves the old file.
  const std::uint32_t address =
      form->addressWidth() != 0 ? askSRecordStartAddress(form->addressWidth()) : 0;
  // A failed save returns early, so the message of success below stands for a file that was
  // written.
  if (!platform::saveFile(*path, formatConfigFile(bytes, *form, address))) {
    showError("info", "Cannot open file " + *path + " for Writing.  Nothing was written...");
    setStatusText("Configuration data write-to-file failed...");
    playSound("quordata/error.wav");
    return;
  }
  setStatusText("Written to: " + *path);
  playSound("quordata/bell.wav");
}

// Writes under the default name, a relative path, with a start address of 0. A design without a
// name gives a file named after "Untitled".
void QXCA217::writeConfigFileHere(const ConfigFileForm& form) {
  playSoundAndWait("quordata/bell.wav");
  const std::vector<std::uint8_t> bytes = imageBytes(buildConfigImage());
  const std::string name = defaultConfigFileName(
      settings_.fileName.empty() ? "Untitled" : settings_.fileName, form.suffix);
  if (!platform::saveFile(name, formatConfigFile(bytes, form, 0))) {
    showError("info", "Cannot open file " + name + " for Writing.  Nothing was written...");
    setStatusText("Configuration data write to file failed...");
    playSound("quordata/error.wav");
    return;
  }
  setStatusText("Written to: " + platform::startDirectory() + "/" + name);
  playSound("quordata/bell.wav");
}

// --- information text ---

std::string QXCA217::getCellInfoText(int n) {
  const platform::CurrentDirectoryGuard guard(settings_.startDirectory);
  // An index outside circuits_ gives an empty text, so callers need not check it.
  if (n < 0 || n >= static_cast<int>(circuits_.size())) return {};
  Circuit& circuit = *circuits_[n];
  static const char* const RowLabels[] = {"D", "C", "B", "A"};
  static const char* const ColumnLabels[] = {"5", "4", "3", "2", "1"};
  // Both label tables run backwards from the origin, which counts from 1: column 2, row 3 gives
  // "B,4". An origin outside the tables, such as a border cell, gives "?".
  const int row = circuit.getOriginY();
  const int column = circuit.getOriginX();
  std::string text = variant_->cellInfoPrefix;
  text += row >= 1 && row <= 4 ? RowLabels[row - 1] : "?";
  text += ",";
  text += column >= 1 && column <= 5 ? ColumnLabels[column - 1] : "?";
  text += ") - " + circuit.getLibraryName() + ":  " + circuit.getLibraryEntry() + "\n";

  // Must come before the results are read below, so that the realized values match the module's
  // present parameters and clock.
  if (calculation_) calculation_(circuit, showCapValues_ != 0);

  // The clock of the module's own cell (0, 0); a module without one runs on its first cell's.
  int used = circuit.findUsedCell(0, 0);
  if (used < 0) used = 0;
  // Two steps: the cell gives the number of its clock, and that number gives the frequency.
  const float clock = circuit.getClockFrequency(circuit.getCellClock(used));
  text += "     Clock Frequency:    " + platform::formatNumber("%10.3f", clock) + " KHz\n";
  // The smaller count keeps k valid for both lists: 3 parameters with 2 results give 2 lines.
  const int lines = std::min(circuit.getParamCount(), circuit.getResultCount());
  for (int k = 0; k < lines; ++k) {
    text += "     " + platform::formatNumber("%-20s", circuit.getParamDescription(k).c_str()) +
            "  Desired:  " + platform::formatNumber("%-10s", circuit.getParamValue(k).c_str()) +
            "Realized:  " + platform::formatNumber("%-20s", circuit.getResultText(k).c_str()) +
            "\n";
  }
  text += " \n";
  return text;
}

// --- chip settings ---

void QXCA217::chipSettingsDialog() {
  const ElectricalParamsResult r = ui_->runElectricalParamsDialog(copyChipState(0));
  if (r.ok) {
    // A value out of its range keeps the one the chip has.
    auto pick = [](int value, bool valid, int old) { return valid ? value : old; };
    // The answers go into a copy, so the old settings stay available as fallback values and for
    // the comparison below.
    ChipSettingsRecord next = settings_;
    for (int k = 0; k < 4; ++k) {
      next.dividers[k] = pick(r.dividers[k], isValidDivider(r.dividers[k]), next.dividers[k]);
    }
    // Variants without this setting keep the stored value, whatever the dialog returned.
    if (variant_->outclk) next.outclk = pick(r.outclk, isValidOutclk(r.outclk), next.outclk);
    next.referenceCode =
        pick(r.referenceCode, isValidReferenceCode(r.referenceCode), next.referenceCode);
    next.vrefEnable = pick(r.vrefEnable, isValidEnable(r.vrefEnable), next.vrefEnable);
    next.vmrEnable = pick(r.vmrEnable, isValidEnable(r.vmrEnable), next.vmrEnable);
    // A master clock that is not a positive number changes nothing.
    float master = 0.0f;
    if (platform::parseFloat(r.masterClockText, master) > 0 && isValidMasterClock(master)) {
      next.masterClock = master;
    }
    // Has to be worked out before next is moved into settings_. The clocks need no test of their
    // own, as they follow from the master clock and the dividers.
    const bool changed =
        next.outclk != settings_.outclk || next.referenceCode != settings_.referenceCode ||
        next.vrefEnable != settings_.vrefEnable || next.vmrEnable != settings_.vmrEnable ||
        next.masterClock != settings_.masterClock || next.dividers != settings_.dividers;
    for (const auto& g : globalWires_) {
      // Skips to the reference wire, the one createGlobalWires gave a label. Before the first
      // paint the list is empty and nothing happens here; createGlobalWires then takes the values
      // from settings_.
      if (g->getShowLabel() == 0) continue;
      g->setLevelCode(next.referenceCode);
      g->setCode2(next.vrefEnable);
      g->setCode3(next.vmrEnable);
      if (canvas_ != nullptr) g->draw();
      break;
    }
    // Done after the dividers and the master clock are settled: a master clock of 16000 with a
    // divider of 4 gives 4000.
    for (int k = 0; k < 4; ++k) next.clocks[k] = next.masterClock / next.dividers[k];
    settings_ = std::move(next);
    if (changed) ui_->setModified(true);
  }
  // This part runs after a cancelled dialog too: the settings are saved and the modules get the
  // clocks as they stand.
  saveSettings(1);
  const auto& f = settings_.clocks;
  for (Circuit* c : circuits_) {
    const int clock = c->getCellClock(0);
    // The number from the module's first cell is used as an index into the four clocks, so one
    // outside 0 to 3 is passed over. All four frequencies are handed on in either case.
    if (clock >= 0 && clock <= 3) c->setClockFrequency(clock, f[clock]);
    c->setClockFrequencies(f[0], f[1], f[2], f[3]);
  }
}

}  // namespace quor
