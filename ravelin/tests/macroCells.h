#pragma once
// For every computing function of the library: a set of parameters inside its ranges and the
// cells at which it writes usable codes, relative to the IPmodule's first cell. The names that
// forward to another macro are listed with their target.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ravelin::testing {

using Cell = std::pair<int, int>;

struct MacroCells {
  std::string name;
  std::vector<double> parameters;
  std::vector<Cell> cells;  // empty: usable at every cell
  bool usesClock = false;
};

inline const std::vector<MacroCells>& macroCells() {
  static const std::vector<MacroCells> table{
      {"macro_NULL", {25}, {}},
      {"macro_G1", {1, 25}, {{0, 0}}},
      {"macro_G2", {1, 25}, {{0, 0}}},
      {"macro_G3", {1, 25}, {{0, 0}}},
      {"macro_G4", {1, 25}, {{0, 0}}},
      {"macro_G5", {1, 25}, {{0, 0}}},
      {"macro_G6", {0.3, 1.7, 25}, {{0, 0}, {0, 1}}},
      {"macro_S1", {25}, {{0, 0}}},
      {"macro_S2", {25}, {{0, 0}}},
      {"macro_F1", {10, 1, 0.7071, 25}, {{0, 0}, {0, 1}}, true},
      {"macro_F2", {10, 1, 5, 25}, {{0, 0}, {0, 1}}, true},
      {"macro_F3", {10, 1, 0.7071, 25}, {{0, 0}, {0, 1}}, true},
      {"macro_F4", {10, 1, 5, 25}, {{0, 0}, {0, 1}}, true},
      {"macro_F5", {10, 1, 0.7071, 25}, {{0, 0}, {0, 1}}, true},
      {"macro_F6", {10, 1, 5, 25}, {{0, 0}, {0, 1}}, true},
      {"macro_F7", {20, 1, 2, 0.7071, 25}, {{0, 0}, {0, 1}, {1, 1}}, true},
      {"macro_F8", {20, 1, 2, 5, 25}, {{0, 0}, {1, 1}, {1, 0}}, true},
      {"macro_F9", {50, 1, 25}, {{0, 0}}, true},
      {"macro_F10", {50, 1, 25}, {{0, 0}}, true},
      {"macro_F11", {1, 25}, {{0, 0}}},
      {"macro_O1", {10, 1, 25}, {{0, 0}, {1, 0}, {0, 1}}, true},
      {"macro_O2", {10, 25}, {{0, 0}, {0, 1}}, true},
      {"macro_O3", {10, 1, 5, 25}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, true},
      {"macro_R1", {50, 2, 25}, {{0, 0}}, true},
      {"macro_R2", {50, 2, 25}, {{0, 0}}, true},
      {"macro_V3", {-1, 25}, {{0, 0}, {0, 1}}},
      {"macro_V4", {1, 25}, {{0, 0}, {0, 1}}},
      {"macro_M1", {1, 2, 25}, {{0, 0}, {0, 1}}},
      {"macro_M2", {10, 25}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
      {"macro_M3", {0.5, 25}, {{0, 0}, {0, 1}}},
      {"macro_M6", {1, 25}, {{0, 0}}},
      {"macro_M9", {10, 1, 25}, {{0, 0}}},
      {"macro_RawCodes", {1, 2, 3, 4, 5}, {}},
  };
  return table;
}

// The registered names that share another name's function, with that name.
inline const std::map<std::string, std::string>& macroAliases() {
  static const std::map<std::string, std::string> aliases{
      {"macro_C1", "macro_NULL"}, {"macro_C2", "macro_NULL"}, {"macro_C3", "macro_NULL"},
      {"macro_C4", "macro_NULL"}, {"macro_V1", "macro_NULL"}, {"macro_V2", "macro_NULL"},
      {"macro_V5", "macro_NULL"}, {"macro_T1", "macro_NULL"}, {"macro_T2", "macro_NULL"},
      {"macro_M4", "macro_NULL"}, {"macro_R3", "macro_G4"},   {"macro_R4", "macro_G4"},
      {"macro_M5", "macro_F9"},   {"macro_M8", "macro_F10"},  {"macro_R5", "macro_R1"},
      {"macro_R6", "macro_R2"},   {"macro_M7", "macro_M6"},   {"macro_M10", "macro_M9"},
      {"macro_M11", "macro_M9"}};
  return aliases;
}

}  // namespace ravelin::testing
