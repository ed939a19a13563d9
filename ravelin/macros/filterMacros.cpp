// The second-order filter sections.

#include "macros/macroFunctions.h"

namespace ravelin {

// Not computed yet: each is found, and its codes stay invalid.
void macro_F1(TransferData&) {}
void macro_F2(TransferData&) {}
void macro_F3(TransferData&) {}
void macro_F4(TransferData&) {}
void macro_F5(TransferData&) {}
void macro_F6(TransferData&) {}
void macro_F7(TransferData&) {}
void macro_F8(TransferData&) {}

}  // namespace ravelin
