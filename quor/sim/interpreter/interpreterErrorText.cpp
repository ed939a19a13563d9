/*
 * Maps a 32-bit result code to a fixed message through one switch, with a general message for the
 * rest. The texts carry no closing period because the interpreter client adds one before it quotes
 * the program.
 */
#include "quor/sim/interpreterErrorText.h"

namespace quor {

// The code is unsigned because every value listed has its top bit set and would not fit a signed
// 32-bit number. Zero has no case of its own and gets the default text; the client asks only for
// nonzero codes.
std::string interpreterErrorText(std::uint32_t code) {
  switch (code) {
    case 0x80000008:
      return "Orvanit interpreter failure - Fatal";
    // The codes from here to 0x8000FFFF are general COM results.
    case 0x80004001:
      return "Not Implemented";
    case 0x80004002:
      return "No such interface supported";
    case 0x80004003:
      return "Invalid Pointer";
    case 0x80004004:
      return "Operation Aborted";
    case 0x80004005:
      return "Unspecified failure";
    case 0x8000FFFF:
      return "Unexpected Failure";
    // Codes that begin 0x8007 wrap a Windows system error in their low 16 bits: 0x80070005 holds
    // error 5, access denied.
    case 0x80070005:
      return "General access denied error";
    case 0x80070006:
      return "Invalid handle";
    case 0x8007000E:
      return "Failed to allocate necessary memory";
    case 0x80070057:
      return "One or more arguments are invalid";
    case 0x80080001:
      return "Orvanit Stack error - Fatal";
    case 0x80080002:
      return "Function argument has incorrect type";
    case 0x80080003:
      return "Function not defined";
    case 0x80080004:
      return "Function already defined previously";
    case 0x80080005:
      return "Invalid file name or cannot access file";
    case 0x80080006:
      return "Invalid expression";
    case 0x80080007:
      return "Square root of negative number";
    case 0x80080008:
      return "General syntax error";
    case 0x8008000A:
      return "File name is missing";
    case 0x8008000B:
      return "No code is available to execute at global scope";
    case 0x8008000C:
      return "Symbol was already declared previously";
    case 0x8008000D:
      return "Symbol was not declared";
    case 0x8008000E:
      return "Parameter was declared in the function argument list";
    case 0x8008000F:
      return "Data type mismatch";
    case 0x80080010:
      return "Return data type mismatch";
    case 0x80080011:
      return "Some function path does not return a value";
    case 0x80080012:
      return "Orvanit data type mismatch - unexpected - fatal";
    case 0x80080013:
      return "Cannot modify a variable that is passed by reference";
    case 0x80080014:
      return "Unsupported or incomplete escape sequence exists in the string";
    case 0x80080015:
      return "Math library function call error";
    // Gaps in the numbering end here too, such as 0x80080009.
    default:
      return "Default error case.  Unknown error";
  }
}

}  // namespace quor
