/*
 * Carries one set of requirements through to a finished design. Control passes from response
 * allocation to parameter check, orders, a trial design of the approximations from Butterworth to
 * Elliptic, and then response, stages and table for the chosen one. The first step that fails sets
 * the status and returns, and what was filled in before it stays in the result. The chosen design
 * is taken out of the trial pass, so it is not computed twice.
 */
#include "sievra/design/designPipeline.h"

namespace sievra::design {

std::string_view designStatusName(DesignStatus status) {
  switch (status) {
    case DesignStatus::Ok:
      return "ok";
    case DesignStatus::OutOfRange:
      return "out-of-range";
    case DesignStatus::Conflict:
      return "conflict";
    case DesignStatus::OrderAboveCap:
      return "order-above-cap";
    case DesignStatus::NotDesigned:
      return "not-designed";
  }
  return "";
}

Realizability showRealizability(const FilterRequirements& r, const FilterOrders& orders) {
  Realizability pass;
  pass.cabsTexts = orders.cabsTexts;
  bool anyRejected = false;
  for (int a = Butterworth; a <= Elliptic; ++a) {
    std::size_t i = static_cast<std::size_t>(a);
    pass.designs[i] = designFilter(a, r, orders);
    // True until proven otherwise, so an approximation without a design counts as rejected.
    // checkRealizable returns true for a stage out of range, so its result is stored without
    // negation.
    bool rejected = true;
    if (pass.designs[i])
      rejected = checkRealizable(mapStages(*pass.designs[i], r.gainDb, r.smallSignal));
    if (rejected) pass.cabsTexts[i] = "**";
    pass.rejected[i] = rejected;
    anyRejected = anyRejected || rejected;
  }
  if (orders.multipleChips) pass.legend += "+ = Multiple FPAAs required!    ";
  if (anyRejected) pass.legend += "** = Filter cannot be realized!";
  return pass;
}

PipelineResult runPipeline(const FilterRequirements& r, const PlotArea& area) {
  PipelineResult result;
  result.topDecade = computeTopDecade(r);
  // Allocated ahead of the parameter check, so the early returns below carry the arrays too
  // whenever a top decade was found.
  if (result.topDecade) result.response = allocResponseArrays(*result.topDecade, area);

  ParameterCheck check = checkParameters(r);
  if (check.status != CheckStatus::Ok) {
    result.failedFields = check.fields;
    if (check.status == CheckStatus::OutOfRange) {
      result.status = DesignStatus::OutOfRange;
      result.statusLine = "INPUT PARAMETER OUT OF RANGE - UNABLE TO PLOT";
    } else {
      result.status = DesignStatus::Conflict;
      result.statusLine = "PARAMETER CONFLICT - UNABLE TO PLOT";
    }
    return result;
  }

  result.orders = computeFilterOrders(r);
  if (!result.orders.valid) {
    // Only rounding can bring a band this narrow past the pair tests.
    result.status = DesignStatus::Conflict;
    result.statusLine = "PARAMETER CONFLICT - UNABLE TO PLOT";
    return result;
  }

  Realizability pass = showRealizability(r, result.orders);
  result.cabsTexts = pass.cabsTexts;
  result.legend = pass.legend;
  result.statusLine = pass.legend;
  // Bessel passes checkParameters, but the trial pass stops at Elliptic, so it has to leave before
  // it is used as an index into the designs.
  if (r.approximation == Bessel) {
    result.status = DesignStatus::NotDesigned;
    return result;
  }
  std::size_t chosen = static_cast<std::size_t>(r.approximation);
  if (!pass.designs[chosen]) {
    if (orderAboveCap(result.orders.filterOrders[chosen])) {
      result.status = DesignStatus::OrderAboveCap;
      result.statusLine = "FILTER ORDER ABOVE 30 - UNABLE TO PLOT";
    } else {
      // The status line keeps the legend here; only an order above the cap replaces it.
      result.status = DesignStatus::NotDesigned;
    }
    return result;
  }
  // Leaves the entry in pass moved from, so everything below reads result.design.
  result.design = std::move(pass.designs[chosen]);
  if (!result.response.omega.empty()) evalResponse(result.response, *result.design, r.gainDb);
  result.stages = mapStages(*result.design, r.gainDb, r.smallSignal);
  result.ipmoduleTable = buildIPmoduleTable(result.stages);
  return result;
}

}  // namespace sievra::design
