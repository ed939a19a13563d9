#pragma once
// Everything in which the three chip models differ, held as one constant per model: the core
// grid, which fixed objects the layout builds, the I/O cells, the label, the settings line and
// the chip defaults. The code that reads it is shared by all three models.

#include "quor/chip/ChipSettingsRecord.h"

namespace quor {

enum class IOCellFamily { First, Model384, Model459 };

struct DownloadProfile;

// The switch-word sub-blocks an image run copies from.
enum class ImageBlock { CoreRam1, CoreRam2, LhsIo, BottIo, RhsIo1, RhsIo2, TopIo1, TopIo2 };

// One run of a configuration image's copy table: switch words 0..count-1 of a cell's sub-block
// to bit positions start.. of a frame.
struct ImageRun {
  int frame;
  int start;
  int column;
  int row;
  ImageBlock block;
  int count;
};

struct ChipVariant {
  // The model's name, and the label drawn on the chip (none: no label).
  const char* name;
  const char* label;
  float labelX;
  float labelY;
  // The core: columns 1..columns, rows 1..rows, on a (columns + 2) x (rows + 2) grid.
  int columns;
  int rows;
  IOCellFamily ioCells;
  bool globalWires;
  int contactCount;
  // The cell-usage manager, made with the layout.
  bool zoneManager;
  // The chip defaults: what a new design starts with and copyChipState(1) hands on.
  ChipSettingsRecord chipDefaults;
  // Whether copyChipState(1) replaces OUTCLK by the chip default.
  bool defaultsCoverOutclk;
  // Whether [Device] OverrideIBIAS replaces the bias.
  bool biasOverride;
  // The [Settings] Values line: 17 fields, or the twins' 15.
  int valuesFields;
  // The line written when quor.ini has none (null: the chip defaults formatted).
  const char* defaultValuesLine;
  // The twins name the start directory in the load-time write failure.
  bool loadFailureNamesDirectory;
  // Whether edits play the Place, Delete and Error cues.
  bool editCues;
  // The twins' connection bookkeeping: an I/O cell pair has its own refusal, an input's classes
  // start from its fixed input, and its link words follow the fixed input and the path mode.
  bool twinRules;
  // The first model's design file: a VERSION line, IPMODULE: records, OUTCLK in the settings.
  // The twins' has no VERSION line, MACRO: records, word 1 in its place, and a VERSION line
  // marks a file of another model.
  bool versionedFiles;

  // The configuration image's copy table (null: the 5 x 4 grid's frames, row by row).
  const ImageRun* imageRuns;
  int imageRunCount;
  // The image header, whatever quor.ini says (null: OverrideJTAG or the default).
  const char* imageHeader;
  // The first model routes a clock to OUTCLK; the twins set fixed top switches instead.
  bool outclk;
  // The twins put an input whose port one below lies in the same cell on slot letter C, and
  // move a Global Wire input's switches from either of each pair.
  bool twinSlots;
  // The first model's configuration files are named in a save dialog; the twins' go into the
  // current directory.
  bool configFileDialog;
  // "Cell(" or "Cell (" at the start of an IPmodule's information text.
  const char* cellInfoPrefix;
  const DownloadProfile* download;

  static const ChipVariant& first();
  static const ChipVariant& model384();
  static const ChipVariant& model459();
};

}  // namespace quor
