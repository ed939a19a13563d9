#pragma once
// The runner of .amm equation scripts: an IPmodule computed by the formulas of its EQUATIONS:
// section instead of by a compiled macro.

#include <string>

#include "ravelin/calculatorInterface.h"
#include "ravelin/ravelin.h"

namespace ravelin {

// Runs the equation script that the record names; called after the record is marked found. The
// codes become usable only when the whole section ran: a script that cannot be opened, a line
// that does not parse or a NaN parameter leave capacitorsValid at 0, so the designer keeps the
// codes it had.
void runMacroScript(TransferData& record);

// One print statement of a script: `text` is the whole line ("print ..."), or empty for println,
// which closes the line being built.
void printStatement(const std::string& text, I_QJCalculator& calculator, TransferData& record);

// A value with three or four significant digits and an SI letter (p, u, m, k, M, G), or in
// exponent form outside 1e-10 to 1e12.
std::string formatSiValue(double value);

}  // namespace ravelin
