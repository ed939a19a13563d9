#pragma once
// The tool's output: one record per line, keyword first, numbers in their shortest form that reads
// back to the same double.

#include <ostream>

#include "sievra/design/designPipeline.h"
#include "sievra/design/filterRequirements.h"

namespace sievra::design {

void writeRecords(std::ostream& out, const FilterRequirements& requirements,
                  const PipelineResult& result);

}  // namespace sievra::design
