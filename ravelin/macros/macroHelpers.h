#pragma once
// What every macro shares: moving a parameter into its range, and the texts of the result lines.

#include <initializer_list>
#include <string>

#include "ravelin/ravelin.h"

namespace ravelin {

// Parameter `index` clamped into [min, max], with a relative tolerance of 0.0001 outside either
// bound; a clamped value is written back and flagged adjusted. With showRange the range text
// becomes "<min> to <max>". A NaN parameter is flagged and returned as it is: it has no place in
// any range, and the caller must not compute with it.
double getParameterInRange(TransferData& record, unsigned int index, double min, double max,
                           bool showRange);

// A range bound as the range texts show it: the fewer decimals, the larger the value.
std::string formatRangeBound(double bound);

// "Max. Clock Freq.:  " and the clock that a settling time of `settlingTime` seconds allows.
std::string formatMaxClockFrequency(double settlingTime);

// Whether none of the values is NaN; a macro given a NaN parameter writes nothing.
bool allNumbers(std::initializer_list<double> values);

}  // namespace ravelin
