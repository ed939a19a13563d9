#pragma once
// The designer's side of the C-interpreter worker: one worker process for the whole designer,
// started at the first request and replaced after it dies. A program that crashes, loops or
// misbehaves ends or loses only the worker; its request comes back as an error code.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Interpreter.h"

namespace platform {

class InterpreterWorker : public Interpreter {
 public:
  static constexpr const char* ExecutableName = "quor_cinterp";

  // What came back for a generic request: the reply frame's kind and payload, or, when there is
  // none, the code the worker's end gave (crash, time limit) or creation failure.
  struct Response {
    bool created = true;
    std::string workerPath;
    std::string reason;
    std::uint32_t code = 0;  // non-zero when no reply frame came
    std::uint32_t kind = 0;
    std::string payload;
    bool cancelled = false;  // the caller gave up on it; code is Aborted
  };

  InterpreterWorker() = default;
  ~InterpreterWorker() override;
  InterpreterWorker(const InterpreterWorker&) = delete;
  InterpreterWorker& operator=(const InterpreterWorker&) = delete;

  // The worker of this process.
  static InterpreterWorker& process();

  // The folder the worker executable is taken from (default: executableDirectory()).
  void setExecutableDirectory(std::string directory);
  // How long one request (or a start) may take before the worker is killed (default 2 s).
  void setTimeLimit(std::chrono::milliseconds limit) { timeLimit_ = limit; }
  std::chrono::milliseconds timeLimit() const { return timeLimit_; }

  InterpreterReply run(const std::string& source) override;
  Response request(std::uint32_t kind, const std::string& payload);
  // The same with a limit of its own for the whole request, and a question asked about every
  // 100 ms while it waits: when `cancel` says yes, the worker is ended and the request comes
  // back cancelled at once. Nothing the worker does moves the limit.
  Response request(std::uint32_t kind, const std::string& payload, std::chrono::milliseconds limit,
                   const std::function<bool()>& cancel);

  // A memory region shared with the worker (its descriptor 3), made at the first call with the
  // given size (later calls return it as it is; size() tells its size). A worker started without
  // it is replaced at the next request. Null when it cannot be made.
  void* sharedPage(std::size_t size);
  std::size_t sharedPageSize() const { return pageSize_; }
  // Ends the worker now, for a reply its client found malformed; the next request starts anew.
  void endWorker() { stop(false); }

  // How many workers were started so far; anything a worker kept died with it.
  int startCount() const { return starts_; }
  // The running worker's process id, or -1.
  pid_t workerPid() const { return pid_; }

 private:
  std::string executablePath() const;
  bool ensureWorker(Response& response);
  bool start(std::string& reason);
  // Ends the worker: kills it when it still runs and reaps it. Returns the code its end means.
  std::uint32_t stop(bool killedAtLimit);
  std::uint32_t reapWithin(std::chrono::steady_clock::time_point deadline);
  enum class Wait { Frame, Closed, TimedOut, Broken, Cancelled };
  Wait readFrame(std::chrono::steady_clock::time_point deadline, std::uint32_t& kind,
                 std::uint32_t& requestId, std::string& payload,
                 const std::function<bool()>* cancel = nullptr);

  std::optional<std::string> directory_;
  std::chrono::milliseconds timeLimit_{2000};
  pid_t pid_ = -1;
  pid_t owner_ = -1;  // the process that started the worker
  int socket_ = -1;
  std::uint32_t nextRequestId_ = 1;
  int starts_ = 0;
  int pageFd_ = -1;
  void* page_ = nullptr;
  std::size_t pageSize_ = 0;
  bool workerHasPage_ = false;
};

}  // namespace platform
