#pragma once
// Which filter IPmodule (F01 to F10) realises each section of a design, with its corner frequency,
// gains and Q, the order the stages are connected in, and the module list text.

#include <string>
#include <string_view>
#include <vector>

#include "sievra/design/filterDesign.h"

namespace sievra::design {

enum class HighFrequencyColumn {
  Absent,  // all-pole sections
  Empty,   // the all-pole middle section of a band pass whose other sections have zeros
  Value
};

struct Stage {
  int section = 0;
  int module = 0;     // 1 to 10: F01 to F10
  int blocks = 0;     // configurable analog blocks the module occupies
  double fo = 0.0;    // kHz
  double gain = 0.0;  // V/V: the gain, or the DC gain of a section with zeros
  double highFrequencyGain = 0.0;
  HighFrequencyColumn highFrequencyColumn = HighFrequencyColumn::Absent;
  double q = 0.0;
  bool hasQ = false;         // first-order modules have none
  double sectionGain = 0.0;  // the ordering key: Q times the gain, the gain alone without Q
  int position = 0;          // connection order from 1; 0 when not listed
  // Values outside what the module can reach; the list shows them with a "*".
  bool foMarked = false;
  bool gainMarked = false;
  bool highFrequencyGainMarked = false;
  bool qMarked = false;

  bool outOfRange() const { return foMarked || gainMarked || highFrequencyGainMarked || qMarked; }
};

struct StageList {
  std::vector<Stage> stages;       // in section order
  std::vector<int> listing;        // stage indices in connection order
  int ipmoduleBudget = 20;         // blocks left of one chip; below 0 needs several chips
  bool outOfRangeFlag = false;     // some stage is out of range
  bool finiteZerosHeader = false;  // the header with DC and HF gain columns
};

// "F01" ... "F10".
std::string moduleName(int module);

// Maps every section and orders the stages: with small signal the largest section gain first,
// then alternately the smallest and the largest left; with large signal starting with the
// smallest. The passband gain goes onto the stage connected first.
StageList mapStages(const FilterDesign& design, double gainDb, bool smallSignal);

// Pick and consume (mark -2) a section by its gain; -1 when there is none. Both scan from the
// last section down, so ties go to the highest index.
int takeLargestGain(std::vector<double>& sectionGains);
int takeSmallestGain(std::vector<double>& sectionGains);

// The value columns of one row; a high-frequency gain of -9999 gives an empty column and one not
// above 0 none, a Q not above 0 none.
std::string formatModuleRow(double fo, double gain, double highFrequencyGain, double q);

// Warnings, header and rows, lines ended by "\r\n".
std::string buildIPmoduleTable(const StageList& stages);

// True when some IPmodule value of the stages cannot be realised.
bool checkRealizable(const StageList& stages);

}  // namespace sievra::design
