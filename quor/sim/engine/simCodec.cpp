/*
 * Flattens plans, batches and replies into byte strings and rebuilds them, refusing input that
 * does not fit. The bytes carry no field names or tags, so each encoder and its decoder must list
 * the same fields in the same order and width. Reader remembers the first failure, which lets
 * decoders read several fields before they test it. Batches and replies are decoded against the
 * run's plan, which fixes how many modules and cells their state must have. The last two functions
 * deal with the run page, which is read in place of a frame.
 */
#include "quor/sim/engine/simCodec.h"

#include <cmath>
#include <cstring>

namespace quor::simCodec {
namespace {

// Bounds both a decoded batch and pageStepCapacity, so a batch sized by the page is never refused
// for its step count.
constexpr std::int64_t MaxSteps = 1'000'000;

// Values go out in the host's own byte order without padding, so both ends must share byte order
// and type sizes.
class Writer {
 public:
  // The width written is that of T. Sizes and bools are therefore given an explicit type, so that
  // they match the get on the other side.
  template <typename T>
  void put(T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes_.append(raw, sizeof(T));
  }
  // A 4-byte length and then the characters without a terminator: "abc" takes 7 bytes, an empty
  // text 4.
  void text(const std::string& s) {
    put<std::uint32_t>(static_cast<std::uint32_t>(s.size()));
    bytes_ += s;
  }
  void value(const SimValue& v) {
    put(v.raw);
    put(v.q);
  }
  // Not const, so that an encoder can move the string out as its last act; the writer is not used
  // after that.
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Holds a view, not a copy, so the bytes must outlive the reader. Nothing sets ok_ back to true
// once a read has failed.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <typename T>
  T get() {
    T value{};
    // A short read gives zero and consumes nothing. With 3 bytes left a 4-byte read fails and a
    // later 1-byte read still succeeds, but ok_ stays false.
    if (bytes_.size() < sizeof(T)) {
      ok_ = false;
      return value;
    }
    std::memcpy(&value, bytes_.data(), sizeof(T));
    bytes_.remove_prefix(sizeof(T));
    return value;
  }
  // A value that is not finite marks the input bad but is still returned, so ok() must be checked
  // before it is used.
  double number() {
    const double v = get<double>();
    if (!std::isfinite(v)) ok_ = false;
    return v;
  }
  // A value outside [low, high] marks the input bad and reads as low, so that a caller may use
  // it as a count or an index before it checks ok().
  std::int32_t index(std::int32_t low, std::int32_t high) {
    const std::int32_t v = get<std::int32_t>();
    if (v < low || v > high) {
      ok_ = false;
      return low;
    }
    return v;
  }
  bool flag() {
    const std::uint8_t v = get<std::uint8_t>();
    if (v > 1) ok_ = false;
    return v == 1;
  }
  // The length is compared with the bytes left before the string is made, so a false length cannot
  // cause a large allocation.
  std::string text() {
    const std::uint32_t n = get<std::uint32_t>();
    if (!ok_ || n > bytes_.size()) {
      ok_ = false;
      return {};
    }
    std::string s(bytes_.substr(0, n));
    bytes_.remove_prefix(n);
    return s;
  }
  SimValue value() {
    SimValue v;
    v.raw = number();
    v.q = number();
    return v;
  }
  // A count of items of at least itemSize bytes each that the rest can hold.
  std::size_t count(std::size_t limit, std::size_t itemSize) {
    const std::uint32_t n = get<std::uint32_t>();
    // Callers resize by this number, so it is tied to the bytes really there: 1000 items of 16
    // bytes need 16000 left. itemSize may be less than an item's true size; the reads that follow
    // then find the shortage.
    if (n > limit || n * itemSize > bytes_.size()) {
      ok_ = false;
      return 0;
    }
    return n;
  }
  bool ok() const { return ok_; }
  // Bytes left over count as a failure too, which catches an encoder that writes more than its
  // decoder reads.
  bool finished() const { return ok_ && bytes_.empty(); }

 private:
  std::string_view bytes_;
  bool ok_ = true;
};

// Every module takes the same 1144 bytes, as all 19 further outputs are written whatever usedCells
// is. A field added here must be added at the same place in getState.
void putState(Writer& w, const SimRunState& state) {
  w.put<std::uint32_t>(static_cast<std::uint32_t>(state.modules.size()));
  for (const SimModuleState& s : state.modules) {
    w.put<std::int32_t>(s.evaluated);
    for (const SimValue& v : s.latchedInput) w.value(v);
    for (const auto& h : s.inputHistory) {
      for (const SimValue& v : h) w.value(v);
    }
    w.put<std::int32_t>(s.simPhase);
    for (const SimValue& v : s.outputHistory) w.value(v);
    for (const auto& f : s.furtherOutputs) {
      for (const SimValue& v : f) w.value(v);
    }
  }
  w.put<std::uint32_t>(static_cast<std::uint32_t>(state.cellSamples.size()));
  for (const SimValue& v : state.cellSamples) w.value(v);
  w.put<std::int64_t>(state.k);
  w.put<std::uint8_t>(state.inPasses);
  w.put<std::uint8_t>(state.firstStep);
  w.put<std::uint8_t>(state.forced);
  w.put<std::uint8_t>(state.asked);
  w.put<std::int32_t>(state.passNext);
  w.put<std::uint8_t>(state.passEvaluated);
  w.put<std::uint8_t>(state.passWaiting);
}

bool getState(Reader& r, const SimPlan& plan, SimRunState& state) {
  const std::size_t modules = r.count(SimPlan::MaxModules, 4);
  // The plan sets the size, not the input. A failed count gives 0, which an empty plan would
  // match, but the r.ok() at the end still refuses it.
  if (modules != plan.modules.size()) return false;
  state.modules.resize(modules);
  for (SimModuleState& s : state.modules) {
    s.evaluated = r.index(0, 1);
    for (SimValue& v : s.latchedInput) v = r.value();
    for (auto& h : s.inputHistory) {
      for (SimValue& v : h) v = r.value();
    }
    s.simPhase = r.index(0, 1);
    for (SimValue& v : s.outputHistory) v = r.value();
    for (auto& f : s.furtherOutputs) {
      for (SimValue& v : f) v = r.value();
    }
    // Checked per module, so truncated input ends the loop early.
    if (!r.ok()) return false;
  }
  const std::size_t cells = r.count(SimPlan::MaxCells, 16);
  if (cells != static_cast<std::size_t>(plan.cellCount)) return false;
  state.cellSamples.resize(cells);
  for (SimValue& v : state.cellSamples) v = r.value();
  state.k = r.get<std::int64_t>();
  state.inPasses = r.flag();
  state.firstStep = r.flag();
  state.forced = r.flag();
  state.asked = r.flag();
  state.passNext = r.index(0, static_cast<std::int32_t>(modules));
  state.passEvaluated = r.flag();
  state.passWaiting = r.flag();
  return r.ok() && stateIsSound(state, plan);
}

}  // namespace

// Both input entries are written even when inputCount is lower, so decodePlan can read two without
// looking at the count.
std::string encodePlan(std::uint64_t runId, const SimPlan& plan) {
  Writer w;
  w.put(runId);
  w.put<std::uint32_t>(static_cast<std::uint32_t>(plan.modules.size()));
  for (const SimModulePlan& m : plan.modules) {
    w.text(m.moduleId);
    w.put(m.usedCells);
    w.put(m.evaluationMode);
    w.put(m.divider);
    w.text(m.equations);
    w.text(m.fixedText);
    w.text(m.parameterProblem);
    w.put(m.inputCount);
    for (const SimInputPlan& input : m.inputs) {
      w.put(input.sourceModule);
      w.put(input.sourceCell);
      w.put<std::uint8_t>(input.hasWire);
      w.value(input.wireLevel);
      w.put(input.directInput);
      w.put(input.phaseDependence[0]);
      w.put(input.phaseDependence[1]);
    }
  }
  w.put(plan.cellCount);
  w.put<std::uint32_t>(static_cast<std::uint32_t>(plan.drivenCells.size()));
  for (std::int32_t c : plan.drivenCells) w.put(c);
  w.put<std::uint32_t>(static_cast<std::uint32_t>(plan.probes.size()));
  for (const SimProbeLink& p : plan.probes) {
    w.put<std::int32_t>(p.kind);
    w.put(p.index);
    w.value(p.level);
    w.put(p.channel);
  }
  w.put(plan.startIndex);
  w.put(plan.stepCount);
  return std::move(w.bytes());
}

// runId is set even when the plan is refused; it is 0 if the bytes were too short to hold it.
std::optional<SimPlan> decodePlan(std::string_view bytes, std::uint64_t& runId) {
  Reader r(bytes);
  SimPlan plan;
  runId = r.get<std::uint64_t>();
  plan.modules.resize(r.count(SimPlan::MaxModules, 16));
  for (SimModulePlan& m : plan.modules) {
    m.moduleId = r.text();
    m.usedCells = r.index(1, 20);
    m.evaluationMode = r.index(0, 1);
    m.divider = r.get<std::int64_t>();
    if (m.divider < 0) return std::nullopt;
    m.equations = r.text();
    m.fixedText = r.text();
    m.parameterProblem = r.text();
    m.inputCount = r.index(0, 2);
    for (SimInputPlan& input : m.inputs) {
      // Source indexes are read unchecked here because cellCount comes only after the modules.
      // planIsSound tests them once the whole plan is known.
      input.sourceModule = r.get<std::int32_t>();
      input.sourceCell = r.get<std::int32_t>();
      input.hasWire = r.flag();
      input.wireLevel = r.value();
      input.directInput = r.index(0, 1);
      input.phaseDependence[0] = r.index(0, 1);
      input.phaseDependence[1] = r.index(0, 1);
    }
    if (!r.ok()) return std::nullopt;
  }
  plan.cellCount = r.index(0, SimPlan::MaxCells);
  plan.drivenCells.resize(r.count(SimPlan::MaxCells, 4));
  for (std::int32_t& c : plan.drivenCells) c = r.get<std::int32_t>();
  plan.probes.resize(r.count(SimPlan::MaxProbeLinks, 16));
  for (SimProbeLink& p : plan.probes) {
    p.kind = static_cast<SimProbeLink::Kind>(r.index(0, 2));
    p.index = r.get<std::int32_t>();
    p.level = r.value();
    p.channel = r.get<std::int32_t>();
  }
  plan.startIndex = r.get<std::int64_t>();
  plan.stepCount = r.get<std::int64_t>();
  if (!r.finished() || !planIsSound(plan)) return std::nullopt;
  return plan;
}

// Repeats some of decodePlan's range checks because it can also be called on a plan that was never
// decoded.
bool planIsSound(const SimPlan& plan) {
  const auto modules = static_cast<std::int32_t>(plan.modules.size());
  if (modules > SimPlan::MaxModules || plan.cellCount < 0 || plan.cellCount > SimPlan::MaxCells ||
      plan.stepCount < 0) {
    return false;
  }
  for (const SimModulePlan& m : plan.modules) {
    if (m.usedCells < 1 || m.usedCells > 20 || m.inputCount < 0 || m.inputCount > 2 ||
        m.divider < 0) {
      return false;
    }
    // Looks at both entries, used or not. With 3 modules a sourceModule from -1 to 2 passes, -1
    // meaning not set, so an untouched entry is accepted.
    for (const SimInputPlan& input : m.inputs) {
      if (input.sourceModule < -1 || input.sourceModule >= modules || input.sourceCell < -1 ||
          input.sourceCell >= plan.cellCount) {
        return false;
      }
    }
  }
  // runSteps indexes cellSamples with these directly. A cell listed twice passes, and the later
  // sample then wins.
  for (std::int32_t c : plan.drivenCells) {
    if (c < 0 || c >= plan.cellCount) return false;
  }
  for (const SimProbeLink& p : plan.probes) {
    const std::int32_t limit = p.kind == SimProbeLink::Module ? modules
                               : p.kind == SimProbeLink::Cell ? plan.cellCount
                                                              : 1;
    // A wire's index is not tested, since runSteps takes the level from the link itself and never
    // uses the index.
    if (p.kind != SimProbeLink::Wire && (p.index < 0 || p.index >= limit)) return false;
  }
  return plan.probes.size() <= SimPlan::MaxProbeLinks;
}

// passNext may equal the number of modules, which leaves the resumed pass nothing to look at.
// Outside a step it must be 0: a new step starting at 3 would pass over modules 0 to 2 and could
// end without evaluating them.
bool stateIsSound(const SimRunState& state, const SimPlan& plan) {
  return state.modules.size() == plan.modules.size() &&
         state.cellSamples.size() == static_cast<std::size_t>(plan.cellCount) &&
         state.passNext >= 0 && static_cast<std::size_t>(state.passNext) <= plan.modules.size() &&
         (state.inPasses || state.passNext == 0);
}

std::string encodeBatch(const SimBatch& batch) {
  Writer w;
  w.put(batch.runId);
  w.put(batch.batchId);
  putState(w, batch.state);
  w.put(batch.steps);
  w.put<std::uint32_t>(static_cast<std::uint32_t>(batch.samples.size()));
  for (double v : batch.samples) w.put(v);
  return std::move(w.bytes());
}

// The caller has to choose the plan first. The batch's run id is handed back but not compared with
// anything here.
std::optional<SimBatch> decodeBatch(std::string_view bytes, const SimPlan& plan) {
  Reader r(bytes);
  SimBatch batch;
  batch.runId = r.get<std::uint64_t>();
  batch.batchId = r.get<std::uint64_t>();
  if (!getState(r, plan, batch.state)) return std::nullopt;
  batch.steps = r.get<std::int64_t>();
  if (batch.steps < 0 || batch.steps > MaxSteps) return std::nullopt;
  // The number of samples is not compared with steps times driven cells; runSteps stops by itself
  // at an incomplete set.
  batch.samples.resize(r.count(static_cast<std::size_t>(MaxSteps) * 64, 8));
  for (double& v : batch.samples) v = r.number();
  if (!r.finished()) return std::nullopt;
  return batch;
}

std::string encodeLoadReply(std::uint32_t code, std::uint64_t compiles) {
  Writer w;
  w.put(code);
  w.put(compiles);
  return std::move(w.bytes());
}

std::optional<std::uint32_t> decodeLoadReply(std::string_view bytes, std::uint64_t& compiles) {
  Reader r(bytes);
  const auto code = r.get<std::uint32_t>();
  compiles = r.get<std::uint64_t>();
  // Only a reply of exactly 12 bytes passes, 4 for the code and 8 for the count.
  if (!r.finished()) return std::nullopt;
  return code;
}

// The failure part is written whatever stop says. After a batch without failure it may hold the
// last evaluation's module and values, so readers go by stop.
std::string encodeBatchReply(const SimBatchReply& reply) {
  Writer w;
  w.put(reply.loadCode);
  w.put(reply.compiles);
  w.put(reply.result.stepsDone);
  w.put(reply.result.samplesUsed);
  w.put<std::int32_t>(static_cast<std::int32_t>(reply.result.stop));
  const SimFailure& f = reply.result.failure;
  w.put(f.module);
  w.text(f.problem);
  w.put(f.code);
  w.text(f.diagnostic);
  w.put(f.data.count);
  // Only the values in use are sent, with their count in front.
  for (std::int32_t i = 0; i < f.data.count; ++i) w.put(f.data.values[static_cast<std::size_t>(i)]);
  w.put(f.data.phase);
  w.put(f.data.tzero);
  putState(w, reply.state);
  return std::move(w.bytes());
}

// steps is the number the batch asked for and is the upper limit for both counts in the answer.
std::optional<SimBatchReply> decodeBatchReply(std::string_view bytes, const SimPlan& plan,
                                              std::int64_t steps) {
  Reader r(bytes);
  SimBatchReply reply;
  reply.loadCode = r.get<std::uint32_t>();
  reply.compiles = r.get<std::uint64_t>();
  SimStepsResult& result = reply.result;
  result.stepsDone = r.get<std::int64_t>();
  result.samplesUsed = r.get<std::int64_t>();
  const std::int32_t stop = r.index(0, 2);
  result.stop = static_cast<SimStop>(stop);
  SimFailure& f = result.failure;
  // -1 stands for no module. The upper limit makes the later look into plan.modules valid.
  f.module = r.index(-1, static_cast<std::int32_t>(plan.modules.size()) - 1);
  f.problem = r.text();
  f.code = r.get<std::uint32_t>();
  f.diagnostic = r.text();
  f.data.count = r.index(0, SimDataLines::MaxValues);
  if (!r.ok()) return std::nullopt;
  for (std::int32_t i = 0; i < f.data.count; ++i) {
    f.data.values[static_cast<std::size_t>(i)] = r.number();
  }
  f.data.phase = r.index(0, 1);
  f.data.tzero = r.index(0, 1);
  if (!r.ok()) return std::nullopt;
  // Checked against an empty plan, the state must have no modules and no cells.
  if (reply.loadCode != 0) {
    // A worker without the run's plan answers with an empty state.
    if (!getState(r, SimPlan{}, reply.state) || !r.finished()) return std::nullopt;
    return reply;
  }
  if (!getState(r, plan, reply.state) || !r.finished()) return std::nullopt;
  // The two counts may differ by one either way: a resumed step is done without a new set, and a
  // step paused midway has used its set without being done.
  if (result.stepsDone < 0 || result.stepsDone > steps || result.samplesUsed < 0 ||
      result.samplesUsed > steps) {
    return std::nullopt;
  }
  // A failure must name its module. Without a problem text its program is rebuilt from the data
  // lines, so they must be complete: 2 inputs and 3 outputs need 8 + 3 + 6 = 17 values. A failure
  // with a problem text may have stopped earlier with fewer.
  if (result.stop == SimStop::Failure &&
      (f.module < 0 ||
       (f.problem.empty() &&
        f.data.count != dataValueCount(plan.modules[static_cast<std::size_t>(f.module)])))) {
    return std::nullopt;
  }
  return reply;
}

std::int64_t pageStepCapacity(const SimPlan& plan) {
  // A plan without probes counts as one, which avoids a division by zero. Twelve probes take 96
  // bytes a step, and the 4193664 bytes after the header then hold 43684 steps.
  const std::size_t perStep = 8 * (plan.probes.empty() ? 1 : plan.probes.size());
  const auto fit = static_cast<std::int64_t>((RunPageSize - RunPageProbeOffset) / perStep);
  return fit < MaxSteps ? fit : MaxSteps;
}

std::optional<PageEvaluation> readPageEvaluation(const RunPageHeader& shared, const SimPlan& plan,
                                                 std::uint64_t runId, std::uint64_t batchId) {
  // One copy, checked and used: the page is the worker's to write.
  RunPageHeader header;
  std::memcpy(&header, &shared, sizeof header);
  // The ids must match as well as the magic, or a page still holding an earlier batch would be
  // taken for this one.
  if (header.magic != RunPageMagic || header.runId != runId || header.batchId != batchId) {
    return std::nullopt;
  }
  // Tested in 64 bits, before the cast to 32 below could turn a large number into a valid index.
  if (header.module < 0 || header.module >= static_cast<std::int64_t>(plan.modules.size())) {
    return std::nullopt;
  }
  const SimModulePlan& m = plan.modules[static_cast<std::size_t>(header.module)];
  // The exact count also bounds the loop below within header.data: a module with one input and one
  // output must have 4 + 3 = 7 values.
  if (header.dataCount != dataValueCount(m) || (header.phase != 0 && header.phase != 1) ||
      (header.tzero != 0 && header.tzero != 1) || header.stepsDone < 0) {
    return std::nullopt;
  }
  PageEvaluation e;
  e.module = static_cast<std::int32_t>(header.module);
  e.step = header.step;
  e.stepsDone = header.stepsDone;
  e.data.count = static_cast<std::int32_t>(header.dataCount);
  for (std::int64_t i = 0; i < header.dataCount; ++i) {
    const double v = header.data[i];
    if (!std::isfinite(v)) return std::nullopt;
    e.data.values[static_cast<std::size_t>(i)] = v;
  }
  e.data.phase = static_cast<std::int32_t>(header.phase);
  e.data.tzero = static_cast<std::int32_t>(header.tzero);
  return e;
}

}  // namespace quor::simCodec
