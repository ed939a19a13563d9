/*
 * Supplies the constant descriptions of three chip models, from which code such as ConfigOutput
 * takes its grid size, image layout and model-specific branches. Each accessor builds its record
 * on the first call and hands out the same object afterwards. The first model is written out in
 * full, while the other two copy a shared base and override what differs. Download profiles are
 * held by address, so they too live in function statics that outlast the records.
 */
#include "quor/chip/ChipVariant.h"

#include <iterator>

#include "quor/chip/SerialDownload.h"

namespace quor {
namespace {

ChipSettingsRecord twinDefaults() {
  ChipSettingsRecord r;
  r.bias = 3;
  // Selection 4 matches no clock in writeOutclkSwitches, which the twins skip anyway because their
  // outclk flag is false.
  r.outclk = 4;
  r.referenceCode = 188;
  // An enabled reference has its switch written as 1 - on, so it is open while the image is built.
  r.vrefEnable = 1;
  r.vmrEnable = 1;
  r.dividers = {1, 1, 1, 1};
  r.masterClock = 1000.0f;
  r.clocks = {1000.0f, 1000.0f, 1000.0f, 1000.0f};
  r.port = 1;
  r.sound = 1;
  return r;
}

// Word 1 of the line is 8 while the chip default is 3: designs never see it, every new model
// takes the chip defaults.
constexpr const char* TwinValuesLine =
    "1 8 188 1 1 1 1 1000.000000 1000.000000 1000.000000 1000.000000 1000.000000 1 1 1";

// Keeps every default of DownloadProfile; being static, its address stays valid inside the
// variant.
const DownloadProfile& firstProfile() {
  static const DownloadProfile profile;
  return profile;
}

// The twins download at 9600 baud whatever is stored, send no target header and poll ten times.
const DownloadProfile& twinProfile() {
  static const DownloadProfile profile = [] {
    DownloadProfile p;
    p.polls = 10;
    p.targetHeaders = {{}, {}, {}, {}, {}};
    p.baudRule = [](int) { return 9600; };
    p.cannotOpen = "Cannot open serial port %s.  (Does it exist for this machine?)";
    // Takes one integer, printed as at least two hex digits: a status of 10 reads 0a.
    p.badStatus = "Chip did not configure properly... (Status byte:  %02x)";
    return p;
  }();
  return profile;
}

// The second model's one core cell and its I/O cells; every other bit stays 0.
constexpr ImageRun Model384Runs[] = {
    {0, 84, 1, 2, ImageBlock::BottIo, 104},    {0, 208, 2, 1, ImageBlock::RhsIo2, 84},
    {0, 292, 1, 1, ImageBlock::CoreRam2, 104}, {0, 416, 2, 1, ImageBlock::RhsIo1, 84},
    {0, 500, 1, 1, ImageBlock::CoreRam1, 104}, {0, 604, 0, 1, ImageBlock::LhsIo, 15},
    {1, 84, 1, 0, ImageBlock::TopIo2, 104},    {1, 188, 0, 0, ImageBlock::TopIo2, 15},
    {1, 292, 1, 0, ImageBlock::TopIo1, 104},   {1, 396, 0, 0, ImageBlock::TopIo1, 15},
};

}  // namespace

// The null imageRuns makes buildConfigImage use its 5 x 4 grid table, and the null imageHeader
// makes it read the header from the OverrideJTAG setting. Designated initializers must stay in the
// order the members are declared.
const ChipVariant& ChipVariant::first() {
  static const ChipVariant v{.name = "QXCA217",
                             .label = nullptr,
                             .labelX = 0.0f,
                             .labelY = 0.0f,
                             .columns = 5,
                             .rows = 4,
                             .ioCells = IOCellFamily::First,
                             .globalWires = true,
                             .contactCount = 25,
                             .zoneManager = false,
                             .chipDefaults = ChipSettingsRecord{},
                             .defaultsCoverOutclk = true,
                             .biasOverride = true,
                             .valuesFields = 17,
                             .defaultValuesLine = nullptr,
                             .loadFailureNamesDirectory = false,
                             .editCues = false,
                             .twinRules = false,
                             .versionedFiles = true,
                             .imageRuns = nullptr,
                             .imageRunCount = 0,
                             .imageHeader = nullptr,
                             .outclk = true,
                             .twinSlots = false,
                             .configFileDialog = true,
                             .cellInfoPrefix = "Cell(",
                             .download = &firstProfile()};
  return v;
}

namespace {

// What the second and third models share; each sets its own name, grid and cells.
ChipVariant twinVariant() {
  // The null name and zero grid are placeholders that each caller must replace. The fixed
  // imageHeader bypasses the OverrideJTAG setting, and valuesFields has to match the 15 words of
  // TwinValuesLine.
  return ChipVariant{.name = nullptr,
                     .label = nullptr,
                     .labelX = 0.0f,
                     .labelY = 0.0f,
                     .columns = 0,
                     .rows = 0,
                     .ioCells = IOCellFamily::Model459,
                     .globalWires = false,
                     .contactCount = 0,
                     .zoneManager = false,
                     .chipDefaults = twinDefaults(),
                     .defaultsCoverOutclk = false,
                     .biasOverride = false,
                     .valuesFields = 15,
                     .defaultValuesLine = TwinValuesLine,
                     .loadFailureNamesDirectory = true,
                     .editCues = true,
                     .twinRules = true,
                     .versionedFiles = false,
                     .imageRuns = nullptr,
                     .imageRunCount = 0,
                     .imageHeader = "1385001D00",
                     .outclk = false,
                     .twinSlots = true,
                     .configFileDialog = false,
                     .cellInfoPrefix = "Cell (",
                     .download = &twinProfile()};
}

}  // namespace

const ChipVariant& ChipVariant::model384() {
  static const ChipVariant v = [] {
    ChipVariant m = twinVariant();
    m.name = "QXCA384";
    m.label = "QXCA384";
    m.labelX = 47.0f;
    m.labelY = 60.0f;
    // One column and one row put the right-hand and bottom I/O cells at column 2 and row 2, the
    // positions Model384Runs uses.
    m.columns = 1;
    m.rows = 1;
    m.ioCells = IOCellFamily::Model384;
    m.zoneManager = true;
    m.imageRuns = Model384Runs;
    // Taken from the table, now 10 runs, because buildConfigImage trusts this count when it walks
    // the pointer.
    m.imageRunCount = static_cast<int>(std::size(Model384Runs));
    return m;
  }();
  return v;
}

// Leaves imageRuns null, so its image follows the same 5 x 4 grid table as the first model, but
// with the twins' fixed header.
const ChipVariant& ChipVariant::model459() {
  static const ChipVariant v = [] {
    ChipVariant m = twinVariant();
    m.name = "QXCA459";
    m.columns = 5;
    m.rows = 4;
    return m;
  }();
  return v;
}

}  // namespace quor
