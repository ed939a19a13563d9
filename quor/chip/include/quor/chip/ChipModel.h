#pragma once
// The one interface through which the designer's document and view drive a chip model: every
// mouse event, key, menu command, paint, file operation and settings hand-over is one call. The
// operations are declared in the order of their slots; deleting through the interface frees the
// whole chip model with everything it owns.
//
// Mouse positions are client pixels of the view with the key flags 1 left, 2 right, 4 Shift,
// 8 Ctrl.

#include <string>

#include "platform/lineReader.h"
#include "quor/chip/ChipSettingsRecord.h"

namespace quor {

class CCanvas;

class ChipModel {
 public:
  virtual ~ChipModel() = default;
  virtual void setupSimulation() = 0;
  virtual void hideOscilloscope() = 0;
  virtual void createOscilloscopeProbe() = 0;
  virtual void createSignalGenerator() = 0;
  virtual void beginSimulation() = 0;
  // True while a run holds the thread; the program waits with replacing the chip model.
  virtual bool isSimulating() const { return false; }
  virtual void showCellUsage() = 0;
  virtual ChipSettingsRecord loadSettings(const std::string& iniPath) = 0;
  virtual void setSettings(ChipSettingsRecord record, const std::string& iniPath) = 0;
  virtual void setPathName(const std::string& path) = 0;
  // which 0: the current values; otherwise the factory values of the chip fields, with the
  // current port, sound flag, baud rate and paths.
  virtual ChipSettingsRecord copyChipState(int which) = 0;
  // Appends the design file's text; the document saves it.
  virtual int writeCircuitFile(std::string& out) = 0;
  // The view's canvas, lent until the next call (nullptr: none).
  virtual void setCanvas(CCanvas* canvas) = 0;
  virtual void drawChip() = 0;
  virtual void writeConfigFile(int format) = 0;
  virtual void drawChipOutline() = 0;
  virtual std::string getPathName() = 0;
  // Reads a design file from the caller's reader.
  virtual int readCircuitFile(platform::LineReader& in) = 0;
  virtual void onLButtonDown(int flags, int x, int y) = 0;
  virtual void onLButtonUp(int flags, int x, int y) = 0;
  virtual void onRButtonDown(int flags, int x, int y) = 0;
  virtual void onMouseMove(int flags, int x, int y) = 0;
  virtual std::string getStartDirectory() = 0;
  virtual void cancelMode() = 0;
  virtual void enterDeleteMode() = 0;
  // "" when the IPmodule is being placed, else the message the caller shows.
  virtual std::string beginPlaceIPmodule(const std::string& libraryName,
                                         const std::string& libraryEntry,
                                         const std::string& version) = 0;
  virtual void onChar(int character, int repeat, int flags) = 0;
  virtual void onScroll() = 0;
  virtual void resetPrompt() = 0;
  virtual void chipSettingsDialog() = 0;
  virtual void serialPortDialog() = 0;
  virtual void preferencesDialog() = 0;
  virtual void enterBufferSwitchMode() = 0;
  virtual void enterWireMode() = 0;
  // Target 0 the chip, 1-4 a flash region of the evaluation board.
  virtual void downloadConfig(int target) = 0;
  virtual std::string getCellInfoText(int n) = 0;
  virtual void undo() = 0;
  virtual void redo() = 0;
  virtual void toggleShowCapValues() = 0;
};

}  // namespace quor
