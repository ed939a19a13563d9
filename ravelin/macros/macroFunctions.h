#pragma once
// The computing functions behind the 52 registered macro names. Several names share one function
// (see the registration table); macro_R2 is a function of its own that computes as macro_R1.

#include "ravelin/ravelin.h"

namespace ravelin {

void macro_NULL(TransferData& record);
void macro_RawCodes(TransferData& record);

// Gain stages.
void macro_G1(TransferData& record);
void macro_G2(TransferData& record);
void macro_G3(TransferData& record);
void macro_G4(TransferData& record);
void macro_G5(TransferData& record);
void macro_G6(TransferData& record);

// Small macros without filter fitting.
void macro_S1(TransferData& record);
void macro_S2(TransferData& record);
void macro_V3(TransferData& record);
void macro_V4(TransferData& record);
void macro_M2(TransferData& record);

// Second-order filter sections.
void macro_F1(TransferData& record);
void macro_F2(TransferData& record);
void macro_F3(TransferData& record);
void macro_F4(TransferData& record);
void macro_F5(TransferData& record);
void macro_F6(TransferData& record);
void macro_F7(TransferData& record);
void macro_F8(TransferData& record);

// The remaining families.
void macro_F9(TransferData& record);
void macro_F10(TransferData& record);
void macro_F11(TransferData& record);
void macro_O1(TransferData& record);
void macro_O2(TransferData& record);
void macro_O3(TransferData& record);
void macro_R1(TransferData& record);
void macro_R2(TransferData& record);
void macro_M1(TransferData& record);
void macro_M3(TransferData& record);
void macro_M6(TransferData& record);
void macro_M9(TransferData& record);

// Adds the 52 built-in names to `list` in registration order; both AppendMacros and
// initFunctions come here.
void registerMacros(CMacroFunctionList& list);

}  // namespace ravelin
