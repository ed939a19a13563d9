#pragma once
// The runner of .amm equation scripts.

#include "ravelin/ravelin.h"

namespace ravelin {

// Runs the equation script that the record names; called after the record is marked found.
void runMacroScript(TransferData& record);

}  // namespace ravelin
