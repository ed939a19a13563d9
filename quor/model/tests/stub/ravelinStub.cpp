// A damaged macro library: it has the record factory but not runFunction.

#include "ravelin/ravelin.h"

extern "C" TransferData* _Create_TransferData() { return nullptr; }
