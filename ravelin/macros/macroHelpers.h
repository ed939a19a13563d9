#pragma once
// What every macro shares: moving a parameter into its range, turning values into capacitor
// codes, the performance estimate and the texts of the result lines.

#include <initializer_list>
#include <string>
#include <string_view>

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

// "Input [label ]Voltage Range:  " and the input swing that keeps the output of a stage of
// `gain` inside the 2.5 V rails.
std::string formatInputVoltageRange(double gain, std::string_view label);

// "DC Error:  " and the error in mV.
std::string formatDcError(double dcError);

// Whether parameters 0 to count - 1, as given, are numbers (and, with usesClock, whether the
// clock is a positive finite frequency). Each NaN parameter is flagged adjusted; a macro that
// gets false writes nothing else, so the designer keeps the codes it had.
bool inputsAreUsable(TransferData& record, unsigned int count, bool usesClock);

bool atCell(TransferData& record, int x, int y);

// Half up, as every capacitor ratio is rounded. Only for finite values of code size.
int roundHalfUp(double value);

// A capacitor code: rounded half up, 0 (or less) becomes 1 and anything above 255 becomes 255.
int limitCode(double value);

// A gain as the nearest ratio e / n of two codes, n searched from 255 down to 13.
struct GainRatio {
  double gain = 0.0;
  int numerator = 0;
  int denominator = 0;
};
GainRatio quantizeGainRatio(double gain);

// The figures a macro reports when no table gives better ones.
struct Performance {
  double settlingTime = 1e-6;
  double dcError = 0.0;
};

// Estimates from chipdata/<id>_ts.dat and <id>_dce.dat. The strict form estimates only when the
// settling-time table takes exactly the query's inputs; the filled form pads the query with
// zeros (or cuts it) to each table's own input count.
Performance estimatePerformance(const std::string& id, std::initializer_list<double> query);
Performance estimateFilledPerformance(const std::string& id, std::initializer_list<double> query);

// Sets the result count and the lines.
void setResultLines(TransferData& record, std::initializer_list<std::string> lines);

// A value text of `value` with `decimals` decimals ("%.<decimals>f").
void setValueText(TransferData& record, unsigned int index, int decimals, double value);

}  // namespace ravelin
