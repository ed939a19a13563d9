#include "platform/cinterp/frameLoop.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "platform/cinterp/programRunner.h"
#include "platform/cinterp/sandbox.h"
#include "platform/interpreterProtocol.h"

namespace platform::cinterp {
namespace {

namespace protocol = interpreterProtocol;

enum class ReadResult { Done, End, Broken };

ReadResult readExactly(int fd, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, buffer + done, size - done);
    if (n == 0) return done == 0 ? ReadResult::End : ReadResult::Broken;
    if (n < 0) {
      if (errno == EINTR) continue;
      return ReadResult::Broken;
    }
    done += static_cast<std::size_t>(n);
  }
  return ReadResult::Done;
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Everything written until the writer closed its end, up to limit bytes; false past that.
bool readToEnd(int fd, std::string& bytes, std::size_t limit) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (bytes.size() + static_cast<std::size_t>(n) > limit) return false;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

// A frame in full: its header, then a payload no longer than the largest either side accepts.
ReadResult readFrame(int fd, protocol::FrameHeader& header, std::string& payload) {
  char raw[protocol::HeaderSize];
  const ReadResult got = readExactly(fd, raw, sizeof raw);
  if (got != ReadResult::Done) return got;
  header = protocol::decodeHeader(raw);
  if (header.length > protocol::MaxPayload) return ReadResult::Broken;
  payload.assign(header.length, '\0');
  return readExactly(fd, payload.data(), payload.size()) == ReadResult::Done ? ReadResult::Done
                                                                             : ReadResult::Broken;
}

bool endedCleanly(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

std::uint32_t codeOfEnd(int status) {
  if (WIFSIGNALED(status)) {
    if (WTERMSIG(status) == SIGFPE) return interpreterCode::InvalidExpression;
    if (WTERMSIG(status) == SIGSYS) return interpreterCode::AccessDenied;
  }
  return interpreterCode::Fatal;
}

void closeDescriptor(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// A child of the worker, reached only through two pipes.
struct Child {
  pid_t pid = -1;
  int requests = -1;  // the worker writes here
  int answers = -1;   // and reads here
};

class Loop {
 public:
  Loop(int in, int out, FrameHandler* handler)
      : in_(in), out_(out), handler_(handler), highest_(std::max({in, out, STDERR_FILENO})) {}
  ~Loop() {
    end(spare_);
    end(session_);
    reapRetired(true);
  }
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  int serve();

 private:
  bool make(Child& child);
  Child takeSpare();
  int end(Child& child);
  void retire(Child& child);
  void reapRetired(bool wait);
  bool hasEnded(Child& child);

  void answerHere(std::uint32_t kind, std::string& payload, std::uint32_t& replyKind,
                  std::string& reply);
  void answerProgram(const std::string& program, std::uint32_t& replyKind, std::string& reply);
  void inSession(FrameHandler::Role role, std::uint32_t kind, const std::string& payload,
                 std::uint32_t& replyKind, std::string& reply);
  bool startSession(std::uint32_t& replyKind, std::string& reply);
  bool ask(std::uint32_t kind, const std::string& payload, std::uint32_t& replyKind,
           std::string& reply);
  bool replyIsSound(std::uint32_t kind, const std::string& payload, std::uint32_t replyKind,
                    const std::string& reply) const;

  [[noreturn]] void serveChild(int requests, int answers);

  int in_;
  int out_;
  FrameHandler* handler_;
  int highest_;  // the highest descriptor the worker has held, so that children close them all
  // Made ahead of need, for the next single program or the next session.
  Child spare_;
  Child session_;
  // Children ended but not yet waited for: a run's child that the next run replaces is reaped
  // while that run goes on.
  std::vector<pid_t> retired_;
  // The request that opened the session, given first to a child that replaces the session's.
  bool opened_ = false;
  std::uint32_t openingKind_ = 0;
  std::string opening_;
};

// The child leaves itself nothing of the worker's but its own two pipe ends and the runtime
// archive: not the designer's socket, not another child's pipes. It confines itself further and
// then serves until it ends. It dies with the worker.
bool Loop::make(Child& child) {
  int requests[2];
  int answers[2];
  if (::pipe2(requests, O_CLOEXEC) != 0) return false;
  if (::pipe2(answers, O_CLOEXEC) != 0) {
    ::close(requests[0]);
    ::close(requests[1]);
    return false;
  }
  highest_ = std::max({highest_, requests[0], requests[1], answers[0], answers[1]});
  const pid_t supervisor = ::getpid();
  // A plain fork: the filter lets the worker make nothing else.
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int archive = runtimeArchiveDescriptor();
    for (int fd = 0; fd <= highest_; ++fd) {
      if (fd != requests[0] && fd != answers[1] && fd != STDERR_FILENO && fd != archive) {
        ::close(fd);
      }
    }
    if (!ownRuntimeArchive() || !confineRunner(supervisor)) ::_exit(1);
    serveChild(requests[0], answers[1]);
  }
  ::close(requests[0]);
  ::close(answers[1]);
  if (pid < 0) {
    ::close(requests[1]);
    ::close(answers[0]);
    return false;
  }
  child = Child{pid, requests[1], answers[0]};
  return true;
}

// The child made ahead, or a new one when there is none or it has gone.
Child Loop::takeSpare() {
  if (hasEnded(spare_)) make(spare_);
  return std::exchange(spare_, Child{});
}

// Ends a child, whatever it is doing, and returns its wait status. A child that had ended
// already keeps the status of its own end.
int Loop::end(Child& child) {
  int status = 0;
  if (child.pid > 0) {
    ::kill(child.pid, SIGKILL);
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  closeDescriptor(child.requests);
  closeDescriptor(child.answers);
  child = Child{};
  return status;
}

// Ends a child now and waits for it later.
void Loop::retire(Child& child) {
  if (child.pid > 0) {
    ::kill(child.pid, SIGKILL);
    retired_.push_back(child.pid);
  }
  child.pid = -1;
  end(child);
}

void Loop::reapRetired(bool wait) {
  std::erase_if(retired_, [wait](pid_t pid) {
    int status = 0;
    pid_t got = 0;
    while ((got = ::waitpid(pid, &status, wait ? 0 : WNOHANG)) < 0 && errno == EINTR) {
    }
    return got != 0;
  });
}

// Whether the child is gone: never made, or ended since it last answered (then reaped).
bool Loop::hasEnded(Child& child) {
  if (child.pid <= 0) return true;
  int status = 0;
  if (::waitpid(child.pid, &status, WNOHANG) == 0) return false;
  child.pid = -1;
  end(child);
  return true;
}

// Answers a request where it is: in the worker for requests that run no program, in a child for
// the others.
void Loop::answerHere(std::uint32_t kind, std::string& payload, std::uint32_t& replyKind,
                      std::string& reply) {
  replyKind = protocol::Result;
  if (kind == protocol::Run) {
    reply = protocol::encodeReply(runProgram(payload));
  } else if (handler_ == nullptr || !handler_->handle(kind, payload, replyKind, reply)) {
    InterpreterReply refused;
    refused.code = interpreterCode::NotImplemented;
    replyKind = protocol::Result;
    reply = protocol::encodeReply(refused);
  }
}

// A child first warms its compiler, so that the program or session it is made for does not wait
// for the memory compiling takes. Then it answers requests until its input ends; a single program
// is the only request of its child, which ends after answering it.
void Loop::serveChild(int requests, int answers) {
  warmUp();
  for (bool first = true;; first = false) {
    protocol::FrameHeader header;
    std::string payload;
    const ReadResult got = readFrame(requests, header, payload);
    if (got != ReadResult::Done) ::_exit(got == ReadResult::End ? 0 : 1);
    std::uint32_t replyKind = protocol::Result;
    std::string reply;
    answerHere(header.kind, payload, replyKind, reply);
    if (!writeAll(answers, protocol::frame(replyKind, header.requestId, reply))) ::_exit(1);
    if (first && header.kind == protocol::Run) ::_exit(0);
  }
}

// The program goes to the child made for it ahead of need. Its answer is taken only when the
// child ended normally after writing it and the answer keeps the rules of a reply; otherwise the
// answer is the code of its end.
void Loop::answerProgram(const std::string& program, std::uint32_t& replyKind, std::string& reply) {
  replyKind = protocol::Ended;
  reply = protocol::encodeEnded(interpreterCode::Fatal);
  // A second try for a child that had died before it took the program.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Child child = takeSpare();
    if (child.pid <= 0) return;
    if (!writeAll(child.requests, protocol::frame(protocol::Run, 0, program))) {
      end(child);
      continue;
    }
    std::string bytes;
    const bool whole = readToEnd(child.answers, bytes, protocol::HeaderSize + protocol::MaxPayload);
    // A child still writing past the limit is ended here.
    const int status = end(child);
    if (!endedCleanly(status)) {
      reply = protocol::encodeEnded(codeOfEnd(status));
      return;
    }
    if (!whole || bytes.size() < protocol::HeaderSize) return;
    const protocol::FrameHeader header = protocol::decodeHeader(bytes.data());
    std::string body = bytes.substr(protocol::HeaderSize);
    if (header.length != body.size() || !replyIsSound(protocol::Run, program, header.kind, body)) {
      return;
    }
    replyKind = header.kind;
    reply = std::move(body);
    return;
  }
}

bool Loop::replyIsSound(std::uint32_t kind, const std::string& payload, std::uint32_t replyKind,
                        const std::string& reply) const {
  if (kind == protocol::Run) {
    return replyKind == protocol::Result && protocol::decodeReply(reply).has_value();
  }
  return handler_->replyIsSound(kind, payload, replyKind, reply);
}

// One request to the session's child. Its answer is taken when it keeps the rules of its kind;
// otherwise the child is ended, and the answer is the code of its end. True when it answered.
bool Loop::ask(std::uint32_t kind, const std::string& payload, std::uint32_t& replyKind,
               std::string& reply) {
  if (writeAll(session_.requests, protocol::frame(kind, 0, payload))) {
    protocol::FrameHeader header;
    std::string body;
    if (readFrame(session_.answers, header, body) == ReadResult::Done &&
        replyIsSound(kind, payload, header.kind, body)) {
      replyKind = header.kind;
      reply = std::move(body);
      return true;
    }
  }
  replyKind = protocol::Ended;
  reply = protocol::encodeEnded(codeOfEnd(end(session_)));
  return false;
}

// The session's child is the spare. None is made while a session works, which would take the
// processor from it: the next is made when it closes.
bool Loop::startSession(std::uint32_t& replyKind, std::string& reply) {
  session_ = takeSpare();
  if (session_.pid > 0) return true;
  replyKind = protocol::Ended;
  reply = protocol::encodeEnded(interpreterCode::Fatal);
  return false;
}

void Loop::inSession(FrameHandler::Role role, std::uint32_t kind, const std::string& payload,
                     std::uint32_t& replyKind, std::string& reply) {
  if (role == FrameHandler::Role::OpensSession) {
    retire(session_);
    opened_ = true;
    openingKind_ = kind;
    opening_ = payload;
    handler_->sessionOpened(kind, payload);
    if (startSession(replyKind, reply)) ask(kind, payload, replyKind, reply);
    return;
  }
  // A session whose child has gone goes on in a new one, given the opening request first.
  if (hasEnded(session_)) {
    if (!startSession(replyKind, reply)) return;
    if (opened_ && !ask(openingKind_, opening_, replyKind, reply)) return;
  }
  ask(kind, payload, replyKind, reply);
}

int Loop::serve() {
  highest_ = std::max(highest_, runtimeArchiveDescriptor());
  if (!writeAll(out_, protocol::frame(protocol::Ready, 0, {}))) return 1;
  // The first request's child warms itself while the designer prepares that request.
  make(spare_);
  for (;;) {
    protocol::FrameHeader header;
    std::string payload;
    const ReadResult got = readFrame(in_, header, payload);
    if (got == ReadResult::End) return 0;
    if (got == ReadResult::Broken) return 1;
    reapRetired(false);

    std::uint32_t replyKind = protocol::Result;
    std::string reply;
    const FrameHandler::Role role =
        handler_ != nullptr ? handler_->roleOf(header.kind) : FrameHandler::Role::Worker;
    // While a session's child serves, single programs come from that session (a run that shows
    // each program before it runs it) and run in its child too.
    const bool single = header.kind == protocol::Run && (!opened_ || hasEnded(session_));
    if (single) {
      answerProgram(payload, replyKind, reply);
    } else if (header.kind == protocol::Run) {
      ask(header.kind, payload, replyKind, reply);
    } else if (role == FrameHandler::Role::OpensSession || role == FrameHandler::Role::InSession) {
      inSession(role, header.kind, payload, replyKind, reply);
    } else {
      if (role == FrameHandler::Role::ClosesSession) {
        // Nothing of the run is left running when the designer hears of its end.
        end(session_);
        reapRetired(true);
        opened_ = false;
        opening_.clear();
        opening_.shrink_to_fit();
      }
      answerHere(header.kind, payload, replyKind, reply);
    }
    payload.clear();
    payload.shrink_to_fit();
    if (!writeAll(out_, protocol::frame(replyKind, header.requestId, reply))) return 1;
    // The next single program's child, or the next run's, is made while this answer travels
    // and warms itself while the designer works on it.
    if ((single || role == FrameHandler::Role::ClosesSession) && hasEnded(spare_)) make(spare_);
  }
}

}  // namespace

int serveFrames(int in, int out, FrameHandler* handler) {
  Loop loop(in, out, handler);
  return loop.serve();
}

}  // namespace platform::cinterp
