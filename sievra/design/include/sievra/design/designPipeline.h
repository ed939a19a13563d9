#pragma once
// Everything the filter designer shows for one set of parameters, short of drawing it: checks,
// orders, realisability of every approximation, the chosen design, its response on the plot grid
// and its IPmodule list.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sievra/design/filterDesign.h"
#include "sievra/design/filterOrders.h"
#include "sievra/design/filterRequirements.h"
#include "sievra/design/ipmoduleMapping.h"
#include "sievra/design/responseArrays.h"

namespace sievra::design {

enum class DesignStatus { Ok, OutOfRange, Conflict, OrderAboveCap, NotDesigned };

// "ok", "out-of-range", "conflict", "order-above-cap", "not-designed".
std::string_view designStatusName(DesignStatus status);

struct Realizability {
  std::array<std::string, 4> cabsTexts;  // "**" for every approximation that cannot be built
  std::array<bool, 4> rejected{};
  std::string legend;
  std::array<std::optional<FilterDesign>, 4> designs;  // none above the order cap
};

// Designs every approximation in turn and judges its IPmodules. The legend's "+" part follows the
// orders' own block counts, whatever the pass rejects.
Realizability showRealizability(const FilterRequirements& requirements, const FilterOrders& orders);

struct PipelineResult {
  DesignStatus status = DesignStatus::Ok;
  std::vector<ParameterField> failedFields;
  std::string statusLine;  // the form's status line: an error, or the realisability legend
  FilterOrders orders;     // not valid when the checks failed
  std::array<std::string, 4> cabsTexts;
  std::string legend;
  std::optional<FilterDesign> design;  // the chosen approximation, when it could be designed
  std::optional<int> topDecade;
  ResponseArrays response;  // the grid whenever the span is finite; values only for a design
  StageList stages;
  std::string ipmoduleTable;
};

PipelineResult runPipeline(const FilterRequirements& requirements, const PlotArea& area = {});

}  // namespace sievra::design
