#pragma once
// The simulation's frames to and from the interpreter worker, and the layout of the run page the
// worker writes while it runs. Everything that comes back from the worker is untrusted: decoding
// checks sizes, indexes and that values are finite, and fails on anything else.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quor/sim/engine/SimEngine.h"
#include "quor/sim/engine/SimPlan.h"

namespace quor::simCodec {

// Frame kinds beside the interpreter's own.
constexpr std::uint32_t SimLoad = 16;   // designer -> worker: run id, then the plan
constexpr std::uint32_t SimRun = 17;    // designer -> worker: a batch
constexpr std::uint32_t SimReply = 18;  // worker -> designer: a batch's outcome or a load's
// designer -> worker: the run is over, and what the worker holds of it goes; answered with an
// empty load reply.
constexpr std::uint32_t SimEnd = 19;

// A batch that has run this long pauses before its next evaluation and answers, so that it
// never takes much longer than one evaluation's time limit: the designer gives a batch no more
// than that limit plus this plus BatchMargin, whatever the programs do.
constexpr std::chrono::milliseconds BatchBudget{100};
constexpr std::chrono::milliseconds BatchMargin{400};

std::string encodePlan(std::uint64_t runId, const SimPlan& plan);
std::optional<SimPlan> decodePlan(std::string_view bytes, std::uint64_t& runId);
// A plan whose indexes all point inside it.
bool planIsSound(const SimPlan& plan);

struct SimBatch {
  std::uint64_t runId = 0;
  std::uint64_t batchId = 0;
  SimRunState state;
  std::int64_t steps = 0;
  std::vector<double> samples;  // per step, per driven cell
};
std::string encodeBatch(const SimBatch& batch);
std::optional<SimBatch> decodeBatch(std::string_view bytes, const SimPlan& plan);

// A load's answer: 0, or the code of a plan the worker could not take; the programs the worker
// has compiled so far.
std::string encodeLoadReply(std::uint32_t code, std::uint64_t compiles);
std::optional<std::uint32_t> decodeLoadReply(std::string_view bytes, std::uint64_t& compiles);

struct SimBatchReply {
  std::uint32_t loadCode = 0;  // non-zero when the worker holds no plan for the run
  std::uint64_t compiles = 0;  // programs the worker has compiled so far
  SimStepsResult result;
  SimRunState state;
};
std::string encodeBatchReply(const SimBatchReply& reply);
std::optional<SimBatchReply> decodeBatchReply(std::string_view bytes, const SimPlan& plan,
                                              std::int64_t steps);
bool stateIsSound(const SimRunState& state, const SimPlan& plan);

// The run page: a header the worker writes before each evaluation, then the probe values of the
// steps done in the batch.
struct RunPageHeader {
  std::uint64_t magic;
  std::uint64_t runId;
  std::uint64_t batchId;
  std::int64_t stepsDone;
  std::int64_t step;
  std::int64_t module;
  std::uint64_t evaluations;
  std::int64_t dataCount;
  std::int64_t phase;
  std::int64_t tzero;
  double data[SimDataLines::MaxValues];
};
constexpr std::uint64_t RunPageMagic = 0x7175'6f72'7369'6d31ULL;
constexpr std::size_t RunPageSize = 4u << 20;
constexpr std::size_t RunPageProbeOffset = (sizeof(RunPageHeader) + 63) / 64 * 64;
// Steps whose probe values fit the page, for a plan's probes.
std::int64_t pageStepCapacity(const SimPlan& plan);

// What a page left behind names, checked against the plan: nothing when it names no module of
// it or its values are not a module's data lines.
struct PageEvaluation {
  std::int32_t module = -1;
  std::int64_t step = 0;
  std::int64_t stepsDone = 0;
  SimDataLines data;
};
std::optional<PageEvaluation> readPageEvaluation(const RunPageHeader& header, const SimPlan& plan,
                                                 std::uint64_t runId, std::uint64_t batchId);

}  // namespace quor::simCodec
