// First-order sections, oscillators, rectifiers and the other remaining macros.

#include "macros/macroFunctions.h"

namespace ravelin {

// Not computed yet: each is found, and its codes stay invalid.
void macro_F9(TransferData&) {}
void macro_F10(TransferData&) {}
void macro_F11(TransferData&) {}
void macro_O1(TransferData&) {}
void macro_O2(TransferData&) {}
void macro_O3(TransferData&) {}
void macro_R1(TransferData&) {}
void macro_M1(TransferData&) {}
void macro_M3(TransferData&) {}
void macro_M6(TransferData&) {}
void macro_M9(TransferData&) {}

// A name of its own for the same computation.
void macro_R2(TransferData& record) { macro_R1(record); }

}  // namespace ravelin
