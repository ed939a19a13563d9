#include "platform/cinterp/frameLoop.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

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

// Everything the child wrote, up to the largest payload and its kind; false past that.
bool readToEnd(int fd, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (bytes.size() + static_cast<std::size_t>(n) > protocol::MaxPayload + 4) return false;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

std::uint32_t codeOfEnd(int status) {
  if (WIFSIGNALED(status)) {
    if (WTERMSIG(status) == SIGFPE) return interpreterCode::InvalidExpression;
    if (WTERMSIG(status) == SIGSYS) return interpreterCode::AccessDenied;
  }
  return interpreterCode::Fatal;
}

// The answer to one request, made where its programs run.
void answer(std::uint32_t kind, std::string& payload, FrameHandler* handler,
            std::uint32_t& replyKind, std::string& reply) {
  replyKind = protocol::Result;
  if (kind == protocol::Run) {
    reply = protocol::encodeReply(runProgram(payload));
  } else if (handler == nullptr || !handler->handle(kind, payload, replyKind, reply)) {
    InterpreterReply refused;
    refused.code = interpreterCode::NotImplemented;
    reply = protocol::encodeReply(refused);
  }
}

// Runs the request in a child made for it alone. The child cannot reach the designer: it has
// only a pipe to this process, which takes what came through it as the answer only when the
// child ended normally after writing it and the answer keeps the rules of its kind. Whatever a
// program does, this process never ran it and is idle when it answers.
void answerInChild(std::uint32_t kind, std::string& payload, int in, int out, FrameHandler* handler,
                   std::uint32_t& replyKind, std::string& reply) {
  replyKind = protocol::Ended;
  reply = protocol::encodeEnded(interpreterCode::Fatal);
  int channel[2];
  if (::pipe2(channel, O_CLOEXEC) != 0) return;
  const pid_t supervisor = ::getpid();
  // A plain fork: the filter lets the worker make nothing else.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    ::close(in);
    if (out != in) ::close(out);
    if (!confineRunner(supervisor)) ::_exit(1);
    std::uint32_t kindOut = protocol::Result;
    std::string bytes;
    answer(kind, payload, handler, kindOut, bytes);
    std::string framed;
    protocol::putWord(framed, kindOut);
    framed += bytes;
    ::_exit(writeAll(channel[1], framed) ? 0 : 1);
  }
  ::close(channel[1]);
  if (child < 0) {
    ::close(channel[0]);
    return;
  }
  std::string bytes;
  const bool whole = readToEnd(channel[0], bytes);
  // A child that wrote past the limit is ended by the broken pipe at its next write.
  ::close(channel[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    reply = protocol::encodeEnded(codeOfEnd(status));
    return;
  }
  if (!whole || bytes.size() < 4) return;
  const std::uint32_t kindOut = protocol::getWord(bytes.data());
  std::string body = bytes.substr(4);
  const bool sound =
      kind == protocol::Run
          ? kindOut == protocol::Result && protocol::decodeReply(body).has_value()
          : handler != nullptr && handler->replyIsSound(kind, payload, kindOut, body);
  if (!sound) return;
  replyKind = kindOut;
  reply = std::move(body);
}

}  // namespace

int serveFrames(int in, int out, FrameHandler* handler) {
  if (!writeAll(out, protocol::frame(protocol::Ready, 0, {}))) return 1;
  for (;;) {
    char raw[protocol::HeaderSize];
    const ReadResult got = readExactly(in, raw, sizeof raw);
    if (got == ReadResult::End) return 0;
    if (got == ReadResult::Broken) return 1;
    const protocol::FrameHeader header = protocol::decodeHeader(raw);
    if (header.length > protocol::MaxPayload) return 1;
    std::string payload(header.length, '\0');
    if (readExactly(in, payload.data(), payload.size()) != ReadResult::Done) return 1;

    std::uint32_t replyKind = protocol::Result;
    std::string reply;
    if (header.kind == protocol::Run ||
        (handler != nullptr && handler->runsPrograms(header.kind))) {
      answerInChild(header.kind, payload, in, out, handler, replyKind, reply);
    } else {
      answer(header.kind, payload, handler, replyKind, reply);
    }
    payload.clear();
    payload.shrink_to_fit();
    if (!writeAll(out, protocol::frame(replyKind, header.requestId, reply))) return 1;
  }
}

}  // namespace platform::cinterp
