// The designer's decoders of the worker's simulation replies on hostile bytes: every count and
// index is checked against its bound before it is used, and a reply that breaks a rule is refused.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <string>

#include "quor/sim/engine/simCodec.h"

namespace quor {
namespace {

// One module with one used cell and no inputs: three data-line values.
SimPlan onePlan() {
  SimPlan plan;
  plan.modules.resize(1);
  plan.modules[0].moduleId = "M";
  plan.modules[0].equations = "return 1;";
  plan.stepCount = 10;
  return plan;
}

simCodec::SimBatchReply failureReply(const SimPlan& plan) {
  simCodec::SimBatchReply reply;
  reply.result.stepsDone = 2;
  reply.result.samplesUsed = 3;
  reply.result.stop = SimStop::Failure;
  reply.result.failure.module = 0;
  reply.result.failure.code = 0x80000008;
  reply.result.failure.data.count = 3;
  for (int i = 0; i < 3; ++i) reply.result.failure.data.values[static_cast<std::size_t>(i)] = 1.5;
  reply.state = SimRunState::start(plan);
  return reply;
}

template <typename T>
std::string raw(T value) {
  std::string bytes(sizeof(T), '\0');
  std::memcpy(bytes.data(), &value, sizeof(T));
  return bytes;
}

// The failure's data lines start after the fixed fields and the two empty texts.
constexpr std::size_t DataCountAt = 4 + 8 + 8 + 8 + 4 + 4 + 4 + 4 + 4;

// The reply with its data lines replaced by `count` values of `value`.
std::string withDataLines(const std::string& valid, std::int32_t claimed, std::size_t given,
                          double value = 0.25) {
  std::string bytes = valid.substr(0, DataCountAt) + raw(claimed);
  for (std::size_t i = 0; i < given; ++i) bytes += raw(value);
  return bytes + valid.substr(DataCountAt + 4 + 3 * 8);
}

TEST(SimCodec, ABatchReplyThatBreaksARuleIsRefusedBeforeUse) {
  const SimPlan plan = onePlan();
  const std::string valid = simCodec::encodeBatchReply(failureReply(plan));
  const auto decoded = simCodec::decodeBatchReply(valid, plan, 5);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->result.failure.data.values[0], 1.5);
  ASSERT_TRUE(withDataLines(valid, 3, 3, 1.5) == valid);

  // A value whose low word, stored one place past the data lines, would read as a count that
  // keeps the loop going: what a forged reply that takes over the stack sends.
  const double keepsGoing = std::bit_cast<double>(std::uint64_t{0x7fffffff});
  std::string outOfRangeModule = valid;
  const std::int32_t module = 7;
  std::memcpy(outOfRangeModule.data() + 4 + 8 + 8 + 8 + 4, &module, 4);
  const struct {
    const char* what;
    std::string bytes;
    std::int64_t steps;
  } cases[] = {
      // One value more than the data lines hold, and far more: neither may be stored.
      {"69 data values",
       withDataLines(valid, SimDataLines::MaxValues + 1, SimDataLines::MaxValues + 1, keepsGoing),
       5},
      {"100000 data values", withDataLines(valid, 100000, 100000, keepsGoing), 5},
      {"negative data count", withDataLines(valid, -1, 0), 5},
      {"data count of another module", withDataLines(valid, 4, 4), 5},
      {"infinite data value", withDataLines(valid, 3, 3, std::numeric_limits<double>::infinity()),
       5},
      {"module outside the plan", outOfRangeModule, 5},
      {"more steps than asked", valid, 1},
      {"trailing byte", valid + "x", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(simCodec::decodeBatchReply(c.bytes, plan, c.steps).has_value());
  }
  for (std::size_t size = 0; size < valid.size(); ++size) {
    ASSERT_FALSE(simCodec::decodeBatchReply(valid.substr(0, size), plan, 5).has_value()) << size;
  }
}

// The answer of a worker that holds no plan for the run, which the designer answers with a load.
TEST(SimCodec, AReplyWithoutThePlanDecodesWithItsEmptyState) {
  simCodec::SimBatchReply reply;
  reply.loadCode = 0x80070057;
  const std::string bytes = simCodec::encodeBatchReply(reply);
  const auto decoded = simCodec::decodeBatchReply(bytes, onePlan(), 5);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->loadCode, 0x80070057u);
  EXPECT_FALSE(simCodec::decodeBatchReply(bytes + "x", onePlan(), 5).has_value());
}

TEST(SimCodec, APageIsReadOnceAndOnlyForItsRun) {
  const SimPlan plan = onePlan();
  simCodec::RunPageHeader header{};
  header.magic = simCodec::RunPageMagic;
  header.runId = 4;
  header.batchId = 9;
  header.module = 0;
  header.dataCount = 3;
  header.stepsDone = 1;
  ASSERT_TRUE(simCodec::readPageEvaluation(header, plan, 4, 9).has_value());
  EXPECT_FALSE(simCodec::readPageEvaluation(header, plan, 4, 8).has_value());
  header.dataCount = 1000;
  EXPECT_FALSE(simCodec::readPageEvaluation(header, plan, 4, 9).has_value());
  header.dataCount = 3;
  header.module = 1;
  EXPECT_FALSE(simCodec::readPageEvaluation(header, plan, 4, 9).has_value());
}

}  // namespace
}  // namespace quor
