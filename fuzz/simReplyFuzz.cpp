// The designer's decoders of the worker's simulation replies: a batch's reply and a load's for
// one of three plans (first byte) and a step count (second byte), and the run page's header. A
// reply that decodes must encode back to the same bytes.

#include <cstring>
#include <string>

#include "fuzzSupport.h"
#include "quor/sim/engine/simCodec.h"

namespace {

using namespace quor;

SimPlan makePlan(int which) {
  SimPlan plan;
  plan.stepCount = 100;
  if (which == 0) return plan;
  plan.modules.resize(which == 1 ? 1 : 2);
  plan.modules[0].moduleId = "A";
  if (which == 2) {
    // The largest data lines: two inputs and twenty used cells.
    SimModulePlan& b = plan.modules[1];
    b.moduleId = "B";
    b.usedCells = 20;
    b.inputCount = 2;
    b.inputs[0].sourceModule = 0;
    b.inputs[1].sourceCell = 1;
    plan.cellCount = 2;
    plan.drivenCells = {1};
    SimProbeLink probe;
    probe.index = 1;
    plan.probes = {probe, probe};
  }
  return plan;
}

const SimPlan& plan(int which) {
  static const SimPlan plans[] = {makePlan(0), makePlan(1), makePlan(2)};
  return plans[which];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const SimPlan& p = plan(data[0] % 3);
  const std::int64_t steps = data[1];
  const std::string_view bytes = fuzz::asText(data + 2, size - 2);

  if (const auto reply = simCodec::decodeBatchReply(bytes, p, steps)) {
    if (simCodec::encodeBatchReply(*reply) != bytes) {
      fuzz::fail("a decoded batch reply encodes to other bytes");
    }
  }
  std::uint64_t compiles = 0;
  if (const auto code = simCodec::decodeLoadReply(bytes, compiles)) {
    if (simCodec::encodeLoadReply(*code, compiles) != bytes) {
      fuzz::fail("a decoded load reply encodes to other bytes");
    }
  }
  if (bytes.size() >= sizeof(simCodec::RunPageHeader)) {
    simCodec::RunPageHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    simCodec::readPageEvaluation(header, p, header.runId, header.batchId);
  }
  return 0;
}
