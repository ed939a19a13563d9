/*
 * Holds the session settings and gives the rest of the chip program its link to the ini file,
 * dialogs, sound, message boxes and canvas. Settings travel from loadSettings, which parses or
 * creates the ini entries, to the caller, and become live only through setSettings. Later changes
 * go into the live record and reach the file through saveSettings, which takes its path from the
 * live start directory. The variant decides the ini line format, the factory values and whether a
 * bias override applies. Canvas calls fall back to nothing, zero or an ownerless message box while
 * no canvas is set.
 */
#include "quor/chip/ChipEnv.h"

#include <algorithm>
#include <filesystem>

#include "platform/ini.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "quor/chip/chipSettings.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"

namespace quor {
namespace {

std::string writeFailure(const std::string& path) {
  return "Could not write to  " + path + "  file.";
}

// The start directory is the folder above quordata/.
std::string loadFailure(const std::string& iniPath) {
  // The first step drops the file name and the second drops quordata, so
  // /opt/quor/quordata/quor.ini gives /opt/quor.
  const std::string directory = std::filesystem::path(iniPath).parent_path().parent_path().string();
  return "Could not write to  " + directory + " /quordata/quor.ini file.";
}

}  // namespace

// Both references are kept as pointers, so the ui and the variant must outlive this object.
ChipEnv::ChipEnv(ChipUi& ui, const ChipVariant& variant)
    : ui_(&ui), variant_(&variant), calculation_([](Circuit& circuit, bool showCodes) {
        return circuit.doFunctions(showCodes);
      }) {}

// --- settings ---

ChipSettingsRecord ChipEnv::loadSettings(const std::string& iniPath) {
  iniPath_ = iniPath;
  // The fallback text doubles as the sign of a missing entry, so a stored value of ERROR also
  // leads to the first-run path below.
  const std::string text = platform::readProfileString("Settings", "Values", "ERROR", 256, iniPath);
  if (text != "ERROR") {
    return parseSettingsValues(text, variant_->chipDefaults, variant_->valuesFields);
  }

  ChipSettingsRecord record = variant_->chipDefaults;
  const std::string failure =
      variant_->loadFailureNamesDirectory ? loadFailure(iniPath) : writeFailure(iniPath);
  // The returned record is not read back from this line. A variant's own line must therefore
  // describe the same values as chipDefaults, or the next start loads different settings.
  const std::string line = variant_->defaultValuesLine != nullptr
                               ? std::string(variant_->defaultValuesLine)
                               : formatSettingsValues(record);
  if (!platform::writeProfileString("Settings", "Values", line, iniPath)) {
    showError("ERROR", failure);
  }
  // Programs the user put on the Tools menu stay; only missing entries are filled in.
  bool reported = false;
  for (int i = 0; i < 10; ++i) {
    const std::string key = platform::formatNumber("ToolsMenuItem%d", i);
    // The fallback is a line break, which a one-line ini value cannot hold, so other text means
    // the entry exists.
    if (platform::readProfileString("DynamicToolsMenu", key, "\n", 256, iniPath) != "\n") continue;
    // A file that cannot be written would fail for up to ten entries; the flag limits this loop to
    // one message.
    if (!platform::writeProfileString("DynamicToolsMenu", key, "unused", iniPath) && !reported) {
      showError("ERROR", failure);
      reported = true;
    }
  }
  return record;
}

void ChipEnv::setSettings(ChipSettingsRecord record, const std::string& iniPath) {
  checkSettings(record, variant_->chipDefaults);
  if (!variant_->biasOverride) {
    settings_ = std::move(record);
    iniPath_ = iniPath;
    return;
  }
  // The override is read after checkSettings has run, so it needs its own range test. An absent,
  // unreadable or invalid value leaves the record's bias as it was.
  const std::string bias = platform::readProfileString("Device", "OverrideIBIAS", "", 256, iniPath);
  int value = 0;
  if (!bias.empty() && platform::parseInt(bias, value) > 0 && isValidBias(value)) {
    record.bias = value;
  }
  settings_ = std::move(record);
  iniPath_ = iniPath;
}

// Zero copies the live settings. Another value puts the factory chip values over the copy and
// keeps the rest, such as port and sound, live.
ChipSettingsRecord ChipEnv::copyChipState(int which) const {
  ChipSettingsRecord record = settings_;
  if (which != 0) {
    const ChipSettingsRecord& factory = variant_->chipDefaults;
    record.bias = factory.bias;
    if (variant_->defaultsCoverOutclk) record.outclk = factory.outclk;
    record.referenceCode = factory.referenceCode;
    record.vrefEnable = factory.vrefEnable;
    record.vmrEnable = factory.vmrEnable;
    record.dividers = factory.dividers;
    record.masterClock = factory.masterClock;
    record.clocks = factory.clocks;
  }
  return record;
}

int ChipEnv::saveSettings(int which) {
  const std::string path = platform::joinPath(settings_.startDirectory, "quordata/quor.ini");
  const ChipSettingsRecord record = copyChipState(which);
  // The twin format belongs to variants with 15 fields in the Values line and has to match what
  // parseSettingsValues is told to expect on loading.
  const std::string line = variant_->valuesFields == 15 ? formatTwinSettingsValues(record)
                                                        : formatSettingsValues(record);
  if (!platform::writeProfileString("Settings", "Values", line, path)) {
    showError("ERROR", writeFailure(path));
    return 0;
  }
  return 1;
}

// Clocks are numbered from 1, and numbers outside 1 to 4 use the nearest clock, so 0 reads
// dividers[0] and 7 reads dividers[3]. The cast keeps fractions: 50 over 4 gives 12.5.
double ChipEnv::getClockFrequency(int k) const {
  const int i = std::clamp(k, 1, 4) - 1;
  return static_cast<double>(settings_.masterClock) / settings_.dividers[i];
}

void ChipEnv::setPathName(const std::string& path) {
  settings_.pathName = path;
  const std::size_t slash = path.rfind('/');
  settings_.fileName = slash == std::string::npos ? path : path.substr(slash + 1);
}

void ChipEnv::serialPortDialog() {
  // The dialog counts from 0 and the port from 1, so port 3 is shown as index 2.
  const SerialPortResult r = ui_->runSerialPortDialog(settings_.port - 1);
  // A selection outside COM1-COM8 keeps the port.
  if (r.ok && isValidPort(r.index + 1)) settings_.port = r.index + 1;
  // This runs after a cancel too, and the argument 1 writes factory chip values beside the live
  // port.
  saveSettings(1);
}

void ChipEnv::preferencesDialog() {
  const SoundResult r = ui_->runSoundDialog(settings_.sound);
  if (r.ok) settings_.sound = r.soundOn != 0 ? 1 : 0;
  saveSettings(1);
}

void ChipEnv::toggleShowCapValues() {
  showCapValues_ = showCapValues_ == 0 ? 1 : 0;
  ui_->setMenuCheck(ShowCapValuesCommand, showCapValues_ != 0);
}

std::string ChipEnv::calculate(Circuit& circuit) const {
  // An empty calculation_ gives an empty string instead of the exception that calling an empty
  // std::function throws.
  return calculation_ ? calculation_(circuit, showCapValues_ != 0) : std::string();
}

// --- the machine ---

void ChipEnv::playSound(const std::string& name) const {
  if (settings_.sound == 0) return;
  platform::SoundPlayer& player = platform::soundPlayer();
  if (!player.playAsync(platform::joinPath(settings_.startDirectory, name), true)) player.beep();
}

void ChipEnv::playSoundAndWait(const std::string& name) const {
  if (settings_.sound == 0) return;
  platform::SoundPlayer& player = platform::soundPlayer();
  if (!player.playAndWait(platform::joinPath(settings_.startDirectory, name))) player.beep();
}

void ChipEnv::showError(const std::string& caption, const std::string& text) const {
  const platform::MessageOwner owner =
      canvas_ != nullptr ? canvas_->getWindowHandle() : platform::MessageOwner::none();
  platform::showMessage(owner, caption, text, platform::MessageIcon::None,
                        platform::MessageButtons::Ok, true);
}

void ChipEnv::setCursor(CursorShape shape) const {
  if (canvas_ != nullptr) canvas_->setCursorShape(shape);
}

float ChipEnv::factorX() const {
  // A width of 800 at zoom 1 gives 0.08. The result is zero without a canvas, so a caller that
  // divides by it must check first.
  return canvas_ != nullptr ? canvas_->getWidth() * 0.0001f * canvas_->getZoom() : 0.0f;
}

float ChipEnv::factorY() const {
  return canvas_ != nullptr ? canvas_->getHeight() * 0.0001f * canvas_->getZoom() : 0.0f;
}

}  // namespace quor
