#include "macroScript.h"

namespace ravelin {

// Scripts do not run yet: the record stays found with its codes invalid, so the designer reports
// the cell instead of taking codes nobody computed.
void runMacroScript(TransferData&) {}

}  // namespace ravelin
