/*
 * Answers simulation load, run and end requests against one decoded plan. A load fills one Program
 * for each module, at the module's own index; a batch then hands this object to runSteps as its
 * evaluator, with evaluate producing a module's value and pauseBefore deciding when the batch has
 * used its time. An evaluation notes its inputs in the run page, copies them into the program's
 * slot arrays, runs it and turns the reply into text. A batch is refused unless a load with the
 * same run id came first and a full-sized page is there.
 */
#include "SimFrameHandler.h"

#include <cctype>
#include <cstring>

#include "quor/sim/engine/simText.h"

namespace quor {
namespace {

namespace code = platform::interpreterCode;

// The slots the data lines of a program compiled once read their values from.
const std::string SlotDeclarations =
    "double __q_v[" + std::to_string(SimDataLines::MaxValues) + "]; int __q_i[2];\n";
// These names must match the arrays in SlotDeclarations and the symbols that bindSlots looks up.
const std::vector<std::string> SlotGlobals{"__q_v", "__q_i"};

// Equations that keep something between calls are compiled for every evaluation, so that
// nothing survives a call on either path.
bool keepsState(const std::string& equations) {
  // Looks for "static" as a whole word: "staticGain" and "my_static" are passed over, since a word
  // character touches the match. This is a plain text search, so the word inside a C comment
  // counts too, which costs a compile for each evaluation but does not change a result.
  for (std::size_t at = equations.find("static"); at != std::string::npos;
       at = equations.find("static", at + 1)) {
    const auto wordChar = [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    };
    const bool before = at > 0 && wordChar(equations[at - 1]);
    const bool after = at + 6 < equations.size() && wordChar(equations[at + 6]);
    if (!before && !after) return true;
  }
  return false;
}

}  // namespace

// A page shorter than RunPageSize is treated as none. runBatch tests page_ before it works out the
// probe room, so pageSize_ is used there only for a page of full size.
SimFrameHandler::SimFrameHandler(void* page, std::size_t pageSize)
    : page_(pageSize >= simCodec::RunPageSize ? static_cast<simCodec::RunPageHeader*>(page)
                                              : nullptr),
      pageSize_(pageSize) {}

SimFrameHandler::~SimFrameHandler() = default;

SimFrameHandler::Role SimFrameHandler::roleOf(std::uint32_t kind) const {
  switch (kind) {
    case simCodec::SimLoad:
      return Role::OpensSession;
    case simCodec::SimRun:
      return Role::InSession;
    case simCodec::SimEnd:
      return Role::ClosesSession;
    default:
      return Role::Worker;
  }
}

bool SimFrameHandler::handle(std::uint32_t kind, std::string& payload, std::uint32_t& replyKind,
                             std::string& reply) {
  if (kind == simCodec::SimLoad) {
    reply = load(payload);
  } else if (kind == simCodec::SimRun) {
    reply = runBatch(payload);
  } else if (kind == simCodec::SimEnd) {
    // The programs stay in memory until the next load clears them, but without a plan runBatch
    // refuses each batch, so they no longer run.
    plan_.reset();
    reply = simCodec::encodeLoadReply(0, 0);
  } else {
    return false;
  }
  replyKind = simCodec::SimReply;
  return true;
}

void SimFrameHandler::sessionOpened(std::uint32_t, const std::string& payload) {
  // A payload that does not decode leaves plan_ empty, and replyIsSound then checks batch replies
  // against an empty plan with no steps.
  plan_ = simCodec::decodePlan(payload, runId_);
}

bool SimFrameHandler::replyIsSound(std::uint32_t kind, const std::string& payload,
                                   std::uint32_t replyKind, const std::string& reply) const {
  if (replyKind != simCodec::SimReply) return false;
  if (kind == simCodec::SimLoad) {
    std::uint64_t compiles = 0;
    return simCodec::decodeLoadReply(reply, compiles).has_value();
  }
  if (kind != simCodec::SimRun) return false;
  if (!plan_) return simCodec::decodeBatchReply(reply, SimPlan{}, 0).has_value();
  const std::optional<simCodec::SimBatch> batch = simCodec::decodeBatch(payload, *plan_);
  // A batch that cannot be decoded is refused by runBatch before a step runs, so its reply is
  // checked against 0 steps.
  return simCodec::decodeBatchReply(reply, *plan_, batch ? batch->steps : 0).has_value();
}

bool SimFrameHandler::pauseBefore(const SimEvaluationContext&) {
  // The first evaluation of a batch is never held back, even if the budget is already spent, so
  // repeated batches cannot stop for time without evaluating something.
  return batchEvaluations_ > 0 &&
         std::chrono::steady_clock::now() - batchStart_ >= simCodec::BatchBudget;
}

void SimFrameHandler::bindSlots(Program& program, platform::cinterp::CompiledProgram& compiled) {
  // The pointers belong to this compiled program, so a newly compiled one must be bound again
  // before its slots are written. After a failed compile they are not used: evaluate returns on
  // failure() first.
  program.values = static_cast<double*>(compiled.symbol("__q_v"));
  program.ints = static_cast<std::int32_t*>(compiled.symbol("__q_i"));
}

// A compile that ends this process leaves the page naming the module, with no data: loads have
// batch number 0, which no batch has.
void SimFrameHandler::markCompiling(std::int32_t module) {
  if (page_ == nullptr) return;
  page_->magic = simCodec::RunPageMagic;
  page_->runId = runId_;
  page_->batchId = 0;
  page_->stepsDone = 0;
  page_->step = 0;
  page_->module = module;
  page_->dataCount = dataValueCount(plan_->modules[static_cast<std::size_t>(module)]);
  page_->phase = 0;
  page_->tzero = 1;
  std::memset(page_->data, 0, sizeof page_->data);
}

std::string SimFrameHandler::load(const std::string& payload) {
  // Old programs and the old plan go first, so a payload that does not decode leaves nothing that
  // a later batch could run.
  programs_.clear();
  plan_.reset();
  std::uint64_t runId = 0;
  std::optional<SimPlan> plan = simCodec::decodePlan(payload, runId);
  if (!plan) return simCodec::encodeLoadReply(code::InvalidArgument, compiles_);
  plan_ = std::move(plan);
  runId_ = runId;
  // Sized once, before references to the elements are taken. A module skipped below keeps its
  // entry, so the module number stays a valid index.
  programs_.resize(plan_->modules.size());
  for (std::size_t m = 0; m < plan_->modules.size(); ++m) {
    const SimModulePlan& module = plan_->modules[m];
    Program& program = programs_[m];
    // A module whose parameters cannot go into C text never reaches its program.
    if (!module.parameterProblem.empty()) continue;
    program.slotText = slotProgramText(module);
    // With compiled left null, evaluate builds the program from slotText at each call.
    if (keepsState(module.equations)) continue;
    markCompiling(static_cast<std::int32_t>(m));
    program.compiled = std::make_unique<platform::cinterp::CompiledProgram>(
        program.slotText, SlotDeclarations, SlotGlobals);
    // Failed compiles count too. The load still answers 0; the failure is reported when the module
    // is evaluated.
    ++compiles_;
    bindSlots(program, *program.compiled);
  }
  return simCodec::encodeLoadReply(0, compiles_);
}

std::string SimFrameHandler::runBatch(const std::string& payload) {
  simCodec::SimBatchReply reply;
  reply.compiles = compiles_;
  std::optional<simCodec::SimBatch> batch;
  if (plan_) batch = simCodec::decodeBatch(payload, *plan_);
  // The step count is checked against the page before anything is written, because the probes of
  // the batch's steps go into the page's fixed space.
  if (!batch || batch->runId != runId_ || page_ == nullptr ||
      batch->steps > simCodec::pageStepCapacity(*plan_)) {
    reply.loadCode = code::InvalidArgument;
    return simCodec::encodeBatchReply(reply);
  }
  batchId_ = batch->batchId;
  batchEvaluations_ = 0;
  batchStart_ = std::chrono::steady_clock::now();
  page_->magic = simCodec::RunPageMagic;
  page_->runId = runId_;
  page_->batchId = batchId_;
  page_->stepsDone = 0;
  // Until evaluate names a module the page holds -1, which is no module's index.
  page_->module = -1;
  auto* probes =
      reinterpret_cast<double*>(reinterpret_cast<char*>(page_) + simCodec::RunPageProbeOffset);
  const std::size_t probeRoom = (pageSize_ - simCodec::RunPageProbeOffset) / sizeof(double);
  reply.state = std::move(batch->state);
  reply.result = runSteps(*plan_, reply.state, batch->samples, batch->steps, *this,
                          std::span<double>(probes, probeRoom));
  page_->stepsDone = reply.result.stepsDone;
  // Read again after the run, since evaluate may have compiled programs in the meantime.
  reply.compiles = compiles_;
  platform::cinterp::releaseOutput();
  return simCodec::encodeBatchReply(reply);
}

std::uint32_t SimFrameHandler::evaluate(const SimEvaluationContext& context, const SimModulePlan&,
                                        const SimDataLines& data, std::string& result,
                                        std::string& diagnostic) {
  page_->stepsDone = context.stepsDone;
  page_->step = context.step;
  page_->module = context.module;
  page_->dataCount = data.count;
  page_->phase = data.phase;
  page_->tzero = data.tzero;
  std::memcpy(page_->data, data.values.data(),
              sizeof(double) * static_cast<std::size_t>(data.count));
  // Runs on across batches and loads, unlike batchEvaluations_, which runBatch sets back to 0 for
  // pauseBefore.
  page_->evaluations = ++evaluations_;
  ++batchEvaluations_;

  Program& program = programs_[static_cast<std::size_t>(context.module)];
  std::unique_ptr<platform::cinterp::CompiledProgram> fresh;
  platform::cinterp::CompiledProgram* compiled = program.compiled.get();
  // The fresh program lives only until this call returns, so its static variables start anew next
  // time; binding it replaces the slot pointers of the call before.
  if (compiled == nullptr) {
    fresh = std::make_unique<platform::cinterp::CompiledProgram>(program.slotText, SlotDeclarations,
                                                                 SlotGlobals);
    ++compiles_;
    compiled = fresh.get();
    bindSlots(program, *compiled);
  }
  if (compiled->failure().code != 0) {
    diagnostic = compiled->failure().diagnostic;
    return compiled->failure().code;
  }
  std::memcpy(program.values, data.values.data(),
              sizeof(double) * static_cast<std::size_t>(data.count));
  // The order is fixed by the program text: __q_i[0] is the phase and __q_i[1] is tzero.
  program.ints[0] = data.phase;
  program.ints[1] = data.tzero;
  const std::uint32_t failed = compiled->run(reply_);
  if (failed != 0) return failed;
  if (reply_.type == platform::InterpreterValueType::Double) {
    result.clear();
    appendFixed(result, reply_.doubleValue);
  } else {
    // The text ends at its first NUL; without one, find gives npos and the whole text is taken.
    result.assign(reply_.text, 0, reply_.text.find('\0'));
  }
  return 0;
}

}  // namespace quor
