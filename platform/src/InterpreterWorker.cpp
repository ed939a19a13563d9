/*
 * Keeps one child process that answers framed requests over a Unix socket pair, starts it on
 * demand, and kills and reaps it when a request goes wrong. request() makes sure a worker runs,
 * sends one frame and waits in readFrame() for the reply with the same id; run() decodes that
 * reply. Failures end in stop(), directly or through reapWithin(), which leaves pid_ and socket_
 * at -1 so that the next request starts a fresh worker. The shared page outlives single workers,
 * but a worker sees it only if started after the page was made.
 */
#include "platform/InterpreterWorker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/interpreterProtocol.h"
#include "platform/loader.h"
#include "platform/paths.h"

namespace platform {
namespace {

namespace protocol = interpreterProtocol;
using Clock = std::chrono::steady_clock;

// The number under which a worker finds the shared page, the first one after standard input,
// output and error.
constexpr int SharedPageDescriptor = 3;
// How often a request asks whether its caller still waits for it.
constexpr auto CancelSlice = std::chrono::milliseconds(100);

// Turns a waitpid status into a result code. Whatever is neither SIGFPE nor SIGSYS is Fatal, an
// ordinary exit with status 0 included.
std::uint32_t codeOfEnd(int status) {
  if (WIFSIGNALED(status)) {
    if (WTERMSIG(status) == SIGFPE) return interpreterCode::InvalidExpression;
    if (WTERMSIG(status) == SIGSYS) return interpreterCode::AccessDenied;
  }
  return interpreterCode::Fatal;
}

// A stream socket may take only part of the bytes: if 4 of 10 go out, the next round sends 6 from
// offset 4.
bool sendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // Without MSG_NOSIGNAL, writing to a dead worker would raise SIGPIPE and could end this
    // process; with it the call fails and the caller can start another.
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

int millisecondsUntil(Clock::time_point deadline) {
  // Rounded up: 0.4 ms left gives 1. Rounded down it would give 0, and poll would spin until the
  // deadline.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

InterpreterWorker::~InterpreterWorker() {
  // A forked copy of the designer leaves the worker to the process that started it.
  if (pid_ > 0 && ::getpid() == owner_) stop(false);
  if (page_ != nullptr) ::munmap(page_, pageSize_);
  if (pageFd_ >= 0) ::close(pageFd_);
}

// Made on the first call and destroyed at normal program exit, where the destructor stops the
// child.
InterpreterWorker& InterpreterWorker::process() {
  static InterpreterWorker worker;
  return worker;
}

// Takes effect at the next start; a worker already running stays.
void InterpreterWorker::setExecutableDirectory(std::string directory) {
  directory_ = std::move(directory);
}

std::string InterpreterWorker::executablePath() const {
  return joinPath(directory_ ? *directory_ : executableDirectory(), ExecutableName);
}

// Expects no current worker, since pid_ and socket_ are overwritten. Returns true only after the
// child's Ready frame arrived within timeLimit_; on false, reason is set and no child is left.
bool InterpreterWorker::start(std::string& reason) {
  const std::string path = executablePath();
  // fds[0] stays here and fds[1] is the worker's. Our copy of fds[1] must be closed after the
  // spawn, or the worker's death would not show as end of file.
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  // The worker's end becomes its standard input and output; every other descriptor of ours is
  // close-on-exec or closed by the worker itself.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The shared page keeps a number above 3 of its own, so this always makes a new descriptor
  // without close-on-exec.
  if (pageFd_ >= 0) posix_spawn_file_actions_adddup2(&actions, pageFd_, SharedPageDescriptor);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Blocked and ignored signals pass to a spawned program. An empty mask and default handling let
  // signals such as SIGFPE end the worker, where codeOfEnd() can tell them apart.
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  // Nothing of our environment reaches the worker.
  char* envp[] = {nullptr};
  pid_t pid = -1;
  const int failed = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, envp);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(fds[1]);
  if (failed != 0) {
    ::close(fds[0]);
    // posix_spawn returns the error number itself, so errno is not consulted.
    reason = std::strerror(failed);
    return false;
  }
  pid_ = pid;
  owner_ = ::getpid();
  workerHasPage_ = pageFd_ >= 0;
  socket_ = fds[0];
  ++starts_;

  std::uint32_t kind = 0;
  std::uint32_t id = 0;
  std::string payload;
  const Wait got = readFrame(Clock::now() + timeLimit_, kind, id, payload);
  if (got == Wait::Frame && kind == protocol::Ready) return true;
  reason = got == Wait::TimedOut ? "the worker did not become ready in time"
                                 : "the worker ended before it became ready";
  stop(got == Wait::TimedOut);
  return false;
}

// Kills and reaps the worker if pid_ is set, then closes the socket. Callers that have already
// reaped it set pid_ to -1 first, because the number may by then belong to another process. A
// worker that died of SIGFPE before the kill still reports that, unless killedAtLimit forces
// Aborted.
std::uint32_t InterpreterWorker::stop(bool killedAtLimit) {
  std::uint32_t code = interpreterCode::Fatal;
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    // Retried when interrupted, or the child would stay a zombie.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    code = killedAtLimit ? interpreterCode::Aborted : codeOfEnd(status);
  }
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
  pid_ = -1;
  return code;
}

// Lets a worker whose connection failed finish dying, so that its own exit status gives the code.
// waitpid has no time-out, hence the poll every millisecond; a worker still alive at the deadline
// is killed and counts as Aborted.
std::uint32_t InterpreterWorker::reapWithin(Clock::time_point deadline) {
  for (;;) {
    int status = 0;
    const pid_t got = ::waitpid(pid_, &status, WNOHANG);
    if (got == pid_) {
      pid_ = -1;
      stop(false);
      return codeOfEnd(status);
    }
    // The child cannot be waited for, so its status is lost and stop() returns Fatal.
    if (got < 0 && errno != EINTR) {
      pid_ = -1;
      return stop(false);
    }
    if (Clock::now() >= deadline) return stop(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Reads a header and then its payload under one deadline. kind and requestId are set only when the
// whole frame has arrived; payload may be changed even on failure.
InterpreterWorker::Wait InterpreterWorker::readFrame(Clock::time_point deadline,
                                                     std::uint32_t& kind, std::uint32_t& requestId,
                                                     std::string& payload,
                                                     const std::function<bool()>* cancel) {
  std::string header(protocol::HeaderSize, '\0');
  auto readInto = [&](char* buffer, std::size_t size, bool atStart) {
    std::size_t done = 0;
    while (done < size) {
      pollfd p{socket_, POLLIN, 0};
      // With a cancel function the wait is cut into slices: a limit of 250 ms on a silent socket
      // asks at about 100, 200 and 250 ms. Cancel is asked before the deadline is tested, so it
      // wins over a time-out.
      const Clock::time_point until =
          cancel != nullptr ? std::min(deadline, Clock::now() + CancelSlice) : deadline;
      const int ready = ::poll(&p, 1, millisecondsUntil(until));
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) return Wait::Broken;
      if (ready == 0) {
        if (cancel != nullptr && (*cancel)()) return Wait::Cancelled;
        if (Clock::now() < deadline) continue;
        return Wait::TimedOut;
      }
      const ssize_t n = ::recv(socket_, buffer + done, size - done, 0);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      // An end before the first byte of a frame is Closed, which lets request() look at the exit
      // status; an end inside a frame is Broken.
      if (n <= 0) return atStart && done == 0 ? Wait::Closed : Wait::Broken;
      done += static_cast<std::size_t>(n);
    }
    return Wait::Frame;
  };
  Wait got = readInto(header.data(), header.size(), true);
  if (got != Wait::Frame) return got;
  const protocol::FrameHeader fields = protocol::decodeHeader(header.data());
  // Tested before the buffer grows, so that a garbled length cannot cause a huge allocation.
  if (fields.length > protocol::MaxPayload) return Wait::Broken;
  payload.assign(fields.length, '\0');
  got = readInto(payload.data(), payload.size(), false);
  if (got != Wait::Frame) return got;
  kind = fields.kind;
  requestId = fields.requestId;
  return Wait::Frame;
}

// waitpid returns 0 while the child runs. Any other result has reaped it or shows it is not ours,
// so pid_ is cleared first and stop() merely closes the socket.
bool InterpreterWorker::ensureWorker(Response& response) {
  if (pid_ > 0) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != 0) {
      // Found dead (or no longer ours): replaced before the request.
      pid_ = -1;
      stop(false);
    }
  }
  if (pid_ > 0) return true;
  std::string reason;
  if (start(reason)) return true;
  response.created = false;
  response.workerPath = executablePath();
  response.reason = reason;
  return false;
}

InterpreterWorker::Response InterpreterWorker::request(std::uint32_t kind,
                                                       const std::string& payload) {
  return request(kind, payload, timeLimit_, {});
}

// The first successful call fixes the size; later calls return the same mapping whatever they ask
// for. A failure returns null and leaves the members unset, so a later call tries again.
void* InterpreterWorker::sharedPage(std::size_t size) {
  if (page_ != nullptr) return page_;
  const int made = ::memfd_create("quor-run-page", MFD_CLOEXEC);
  if (made < 0) return nullptr;
  const int fd = ::fcntl(made, F_DUPFD_CLOEXEC, SharedPageDescriptor + 1);
  ::close(made);
  if (fd < 0) return nullptr;
  void* address = MAP_FAILED;
  // A new memfd is empty, and touching a mapping beyond the file's end raises SIGBUS, so it is
  // sized before use.
  if (::ftruncate(fd, static_cast<off_t>(size)) == 0) {
    address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  if (address == MAP_FAILED) {
    ::close(fd);
    return nullptr;
  }
  pageFd_ = fd;
  page_ = address;
  pageSize_ = size;
  return page_;
}

InterpreterWorker::Response InterpreterWorker::request(std::uint32_t kind,
                                                       const std::string& payload,
                                                       std::chrono::milliseconds limit,
                                                       const std::function<bool()>& cancel) {
  Response response;
  // A worker started before the shared page existed cannot see it.
  if (pid_ > 0 && pageFd_ >= 0 && !workerHasPage_) stop(false);
  if (payload.size() > protocol::MaxPayload) {
    response.code = interpreterCode::InvalidArgument;
    return response;
  }
  const std::uint32_t id = nextRequestId_++;
  const std::string bytes = protocol::frame(kind, id, payload);
  // Two attempts: a worker that died since the last request cannot serve this one, and a new
  // worker takes it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!ensureWorker(response)) return response;
    // Only a failed send leads to a second attempt. Once the frame is out, a failure is reported
    // and the request is not repeated.
    if (!sendAll(socket_, bytes)) {
      reapWithin(Clock::now() + timeLimit_);
      continue;
    }
    // The limit starts here, so starting a worker does not use it up.
    const Clock::time_point deadline = Clock::now() + limit;
    std::uint32_t replyId = 0;
    switch (
        readFrame(deadline, response.kind, replyId, response.payload, cancel ? &cancel : nullptr)) {
      case Wait::Frame:
        // Only the worker holds this end of the socket; a reply to another request, like any
        // broken rule, is a crash of the worker.
        if (replyId != id) {
          stop(false);
          response.kind = 0;
          response.payload.clear();
          response.code = interpreterCode::Fatal;
        } else if (response.kind == protocol::Ended) {
          // The request's program ended without an answer; the worker ran none of it.
          response.code = protocol::decodeEnded(response.payload);
          response.kind = 0;
          response.payload.clear();
        }
        return response;
      case Wait::Cancelled:
        // The worker is still busy with this request; left alive, its late reply would be taken
        // for the answer to the next one.
        stop(false);
        response.cancelled = true;
        response.code = interpreterCode::Aborted;
        return response;
      case Wait::TimedOut:
        response.code = stop(true);
        return response;
      case Wait::Closed:
        response.code = reapWithin(Clock::now() + timeLimit_);
        return response;
      case Wait::Broken:
        stop(false);
        response.code = interpreterCode::Fatal;
        return response;
    }
  }
  response.code = interpreterCode::Fatal;
  return response;
}

InterpreterReply InterpreterWorker::run(const std::string& source) {
  const Response response = request(protocol::Run, source);
  InterpreterReply reply;
  if (!response.created) {
    reply.created = false;
    reply.workerPath = response.workerPath;
    reply.reason = response.reason;
    return reply;
  }
  if (response.code != 0) {
    reply.code = response.code;
    return reply;
  }
  // A reply of another kind, or one that does not decode, costs the worker its life and is
  // reported as Fatal.
  std::optional<InterpreterReply> decoded;
  if (response.kind == protocol::Result) decoded = protocol::decodeReply(response.payload);
  if (!decoded) {
    stop(false);
    reply.code = interpreterCode::Fatal;
    return reply;
  }
  return *decoded;
}

}  // namespace platform
