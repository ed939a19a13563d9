#pragma once
// What every part of a chip model shares: the variant that sets the models apart, the dialogs and
// the document behind ChipUi, the canvas the view lends, the settings (their values, quor.ini and
// the three settings dialogs' hand-over), and the machine's sounds, boxes and cursors.

#include <functional>
#include <string>

#include "quor/chip/ChipSettingsRecord.h"
#include "quor/chip/ChipVariant.h"
#include "quor/model/canvas/CanvasHost.h"

namespace quor {

class CCanvas;
class ChipUi;
class Circuit;

class ChipEnv {
 public:
  // The menu item the show-capacitor-values flag checks.
  static constexpr int ShowCapValuesCommand = 32848;

  ChipEnv(ChipUi& ui, const ChipVariant& variant);

  ChipUi& ui() const { return *ui_; }
  const ChipVariant& variant() const { return *variant_; }
  CCanvas* canvas() const { return canvas_; }
  void setCanvas(CCanvas* canvas) { canvas_ = canvas; }

  // --- settings ---
  const ChipSettingsRecord& settings() const { return settings_; }
  ChipSettingsRecord& settings() { return settings_; }
  const std::string& iniPath() const { return iniPath_; }
  ChipSettingsRecord loadSettings(const std::string& iniPath);
  void setSettings(ChipSettingsRecord record, const std::string& iniPath);
  // which 0: the current values; otherwise the factory values of the chip fields.
  ChipSettingsRecord copyChipState(int which) const;
  // Writes the Values line below the start directory; 0 when the write failed.
  int saveSettings(int which);
  void setPathName(const std::string& path);
  // Clock k (1-4) in kHz: master clock / divider.
  double getClockFrequency(int k) const;
  int getClockDivider1() const { return settings_.dividers[0]; }
  int getClockDivider2() const { return settings_.dividers[1]; }
  int getClockDivider3() const { return settings_.dividers[2]; }
  int getClockDivider4() const { return settings_.dividers[3]; }
  double getClockFrequency1() const { return getClockFrequency(1); }
  double getClockFrequency2() const { return getClockFrequency(2); }
  double getClockFrequency3() const { return getClockFrequency(3); }
  double getClockFrequency4() const { return getClockFrequency(4); }
  // The port and sound dialogs: a valid answer is taken, and the line is written either way.
  void serialPortDialog();
  void preferencesDialog();

  int showCapValues() const { return showCapValues_; }
  void toggleShowCapValues();
  // The module's calculation after its parameter dialog, with the show-capacitor-values flag.
  using Calculation = std::function<std::string(Circuit&, bool)>;
  void setCalculation(Calculation calculation) { calculation_ = std::move(calculation); }
  std::string calculate(Circuit& circuit) const;

  // --- the machine ---
  // start directory + "/" + name, when sound is on; a failed play beeps.
  void playSound(const std::string& name) const;
  void playSoundAndWait(const std::string& name) const;
  // A box owned by the canvas's window, none without a canvas.
  void showError(const std::string& caption, const std::string& text) const;
  void setCursor(CursorShape shape) const;
  // The layout factors of the canvas: client size x 0.0001 x zoom.
  float factorX() const;
  float factorY() const;

 private:
  ChipUi* ui_;
  const ChipVariant* variant_;
  CCanvas* canvas_ = nullptr;
  // The current values (the factory values until setSettings) and the ini path.
  ChipSettingsRecord settings_;
  std::string iniPath_;
  int showCapValues_ = 0;
  Calculation calculation_;
};

}  // namespace quor
