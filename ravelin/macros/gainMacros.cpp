// The gain stages.

#include "macros/macroFunctions.h"

namespace ravelin {

// Not computed yet: each is found, and its codes stay invalid.
void macro_G1(TransferData&) {}
void macro_G2(TransferData&) {}
void macro_G3(TransferData&) {}
void macro_G4(TransferData&) {}
void macro_G5(TransferData&) {}
void macro_G6(TransferData&) {}

}  // namespace ravelin
