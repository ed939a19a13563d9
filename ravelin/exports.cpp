// The five exports. None lets an exception out into a caller that may not be C++ at all.

#include <new>

#include "calc/calculator.h"
#include "macroRegistry.h"
#include "macros/macroFunctions.h"
#include "ravelin/calculatorInterface.h"
#include "ravelin/ravelin.h"
#include "transferDataImpl.h"

extern "C" {

void AppendMacros(CMacroFunctionList* list) {
  if (list == nullptr) return;
  try {
    ravelin::registerMacros(*list);
  } catch (...) {
  }
}

I_QJCalculator* _Create_QJCalculator() {
  try {
    return new ravelin::calc::Calculator();
  } catch (...) {
    return nullptr;
  }
}

TransferData* _Create_TransferData() {
  try {
    return new ravelin::TransferDataImpl();
  } catch (...) {
    return nullptr;
  }
}

void initFunctions(CMacroFunctionList& list) {
  try {
    ravelin::registerMacros(list);
  } catch (...) {
  }
}

void runFunction(TransferData& record) {
  try {
    ravelin::runFunction(record);
  } catch (...) {
  }
}

}  // extern "C"
