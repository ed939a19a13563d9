#pragma once
// The C text of one IPmodule evaluation and the reading of its result. Numbers are formatted and
// read in the C locale whatever the process locale is.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quor/sim/engine/SimPlan.h"

namespace quor {

// The double that the "%f" text of v reads back as: what a program sees of v.
double quantize(double v);
SimValue simValue(double raw);
// "%f" of v.
void appendFixed(std::string& out, double v);

// A parameter value as it may go into C text: the whole text (blanks around allowed) must be one
// finite decimal number; it comes back as the shortest text that reads as the same double.
std::optional<std::string> parameterValueText(std::string_view value);

struct SimCellCodes {
  std::int32_t column = 0;  // offsets from the module's origin
  std::int32_t row = 0;
  std::array<std::int32_t, 5> codes{};  // CA, CB, CC, CD, CI
};

// The part of a module's program that stays the same all run: the opening comments, the parameter
// block and the capacitor block. Fills problem instead when a parameter value is not a number.
std::string simFixedText(const std::string& moduleId, const std::vector<std::string>& names,
                         const std::vector<std::string>& values,
                         const std::vector<SimCellCodes>& cells, std::string& problem);

// The program of one evaluation with its data lines' values.
std::string programText(const SimModulePlan& module, const SimDataLines& data);
// The same lines with every value read from a slot (__q_v, __q_i), for a program compiled once.
std::string slotProgramText(const SimModulePlan& module);

// Reads up to 20 numbers separated by blanks as "%lf" would, stopping at the first that is not a
// finite decimal number. Returns how many were read.
int readResultNumbers(std::string_view text, std::array<double, 20>& numbers);

// The texts of the boxes an evaluation may fail with.
std::string noSourceProblem(const std::string& moduleId);
std::string noEquationsProblem(const std::string& moduleId);
std::string tooFewNumbersProblem(const std::string& moduleId, int got, int required);
std::string parameterProblemText(const std::string& moduleId, const std::string& name,
                                 const std::string& value);

}  // namespace quor
