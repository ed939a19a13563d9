/*
 * Returns an empty string for any circuit and either flag.
 */
#include "quor/chip/runCalculation.h"

#include "quor/model/circuit/Circuit.h"

namespace quor {

std::string runCalculation(Circuit&, bool) { return {}; }

}  // namespace quor
