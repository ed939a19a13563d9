#pragma once
// The calculation a module runs when its parameters are confirmed: its capacitor codes, realised
// values and result lines from its parameter values. The chip model calls it through a hook, so
// that tests count the calls.

#include <string>

namespace quor {

class Circuit;

std::string runCalculation(Circuit& circuit, bool showCodes);

}  // namespace quor
