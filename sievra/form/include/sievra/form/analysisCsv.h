#pragma once
// The analysis file: the response on the plot's grid as comma-separated text.

#include <string>

#include "sievra/design/responseArrays.h"

namespace sievra {

inline constexpr const char* AnalysisFileFilter = "Microsoft Excel CSV File (*.csv);;All Files (*)";

// A header line, then one row per grid point: frequency (omega / 6280, as the read-out shows
// it), amplitude in dB and V/V, phase in degrees and the group delay in ms.
std::string formatAnalysisCsv(const design::ResponseArrays& response);

}  // namespace sievra
