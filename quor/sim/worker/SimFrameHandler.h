#pragma once
// The worker's simulation requests, which make one session a run: a load compiles every module's
// program once for the run, and each batch runs steps with them and answers with the state and how
// the batch stopped; both happen in the session's child. The worker itself only decodes the plan
// to check the child's answers, and ends the child when the run is over. Before each compile and
// each evaluation the run page gets what is being worked on, so that the designer can name the
// module and rebuild its program should the child die.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cinterp/frameLoop.h"
#include "platform/cinterp/programRunner.h"
#include "quor/sim/engine/SimEngine.h"
#include "quor/sim/engine/simCodec.h"

namespace quor {

class SimFrameHandler : public platform::cinterp::FrameHandler, private SimEvaluator {
 public:
  // The page may be null (none was passed); batches then fail.
  SimFrameHandler(void* page, std::size_t pageSize);
  ~SimFrameHandler() override;

  Role roleOf(std::uint32_t kind) const override;
  bool handle(std::uint32_t kind, std::string& payload, std::uint32_t& replyKind,
              std::string& reply) override;
  void sessionOpened(std::uint32_t kind, const std::string& payload) override;
  bool replyIsSound(std::uint32_t kind, const std::string& payload, std::uint32_t replyKind,
                    const std::string& reply) const override;

 private:
  struct Program {
    std::unique_ptr<platform::cinterp::CompiledProgram> compiled;  // null: compiled per call
    std::string slotText;
    double* values = nullptr;
    std::int32_t* ints = nullptr;
  };

  std::string load(const std::string& payload);
  std::string runBatch(const std::string& payload);
  std::uint32_t evaluate(const SimEvaluationContext& context, const SimModulePlan& module,
                         const SimDataLines& data, std::string& result,
                         std::string& diagnostic) override;
  bool pauseBefore(const SimEvaluationContext& context) override;
  void bindSlots(Program& program, platform::cinterp::CompiledProgram& compiled);
  void markCompiling(std::int32_t module);

  simCodec::RunPageHeader* page_;
  std::size_t pageSize_;
  std::optional<SimPlan> plan_;
  std::uint64_t runId_ = 0;
  std::uint64_t batchId_ = 0;
  std::vector<Program> programs_;
  std::uint64_t compiles_ = 0;
  std::uint64_t evaluations_ = 0;
  std::uint64_t batchEvaluations_ = 0;
  std::chrono::steady_clock::time_point batchStart_;
  platform::InterpreterReply reply_;
};

}  // namespace quor
