/*
 * Binds each built-in macro name to the function that computes it and hands the pairs to a
 * CMacroFunctionList. The table is a compile-time constant, and registerMacros walks it from front
 * to back, so the order of the entries is the order of registration. Several names may point to
 * one function, which then cannot tell from its record argument type alone which name was used.
 */
#include <array>

#include "macros/macroFunctions.h"

namespace ravelin {
namespace {

// One name and its function. The array size is fixed: an extra entry without a larger size does
// not compile, while a size larger than the list leaves trailing entries with a null name, which
// the loop would still pass on.
struct Registration {
  const char* name;
  MacroFunction function;
};

// In registration order. Names that only forward to another macro share its function.
constexpr std::array<Registration, 52> Registrations{{
    {"macro_NULL", macro_NULL}, {"macro_G1", macro_G1},
    {"macro_G2", macro_G2},     {"macro_G3", macro_G3},
    {"macro_G4", macro_G4},     {"macro_G5", macro_G5},
    {"macro_G6", macro_G6},     {"macro_S1", macro_S1},
    {"macro_S2", macro_S2},     {"macro_F1", macro_F1},
    {"macro_F2", macro_F2},     {"macro_F3", macro_F3},
    {"macro_F4", macro_F4},     {"macro_F5", macro_F5},
    {"macro_F6", macro_F6},     {"macro_F7", macro_F7},
    {"macro_F8", macro_F8},     {"macro_F9", macro_F9},
    {"macro_F10", macro_F10},   {"macro_F11", macro_F11},
    {"macro_O1", macro_O1},     {"macro_O2", macro_O2},
    {"macro_O3", macro_O3},     {"macro_R1", macro_R1},
    {"macro_R2", macro_R2},     {"macro_R3", macro_G4},
    {"macro_R4", macro_G4},     {"macro_R5", macro_R1},
    {"macro_R6", macro_R2},     {"macro_C1", macro_NULL},
    {"macro_C2", macro_NULL},   {"macro_C3", macro_NULL},
    {"macro_C4", macro_NULL},   {"macro_V1", macro_NULL},
    {"macro_V2", macro_NULL},   {"macro_V3", macro_V3},
    {"macro_V4", macro_V4},     {"macro_V5", macro_NULL},
    {"macro_T1", macro_NULL},   {"macro_T2", macro_NULL},
    {"macro_M1", macro_M1},     {"macro_M2", macro_M2},
    {"macro_M3", macro_M3},     {"macro_M4", macro_NULL},
    {"macro_M5", macro_F9},     {"macro_M6", macro_M6},
    {"macro_M7", macro_M6},     {"macro_M8", macro_F10},
    {"macro_M9", macro_M9},     {"macro_M10", macro_M9},
    {"macro_M11", macro_M9},    {"macro_RawCodes", macro_RawCodes},
}};

}  // namespace

void registerMacros(CMacroFunctionList& list) {
  for (const Registration& registration : Registrations) {
    list.addFunction(registration.name, registration.function);
  }
}

}  // namespace ravelin
