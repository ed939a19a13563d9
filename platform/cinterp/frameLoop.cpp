#include "platform/cinterp/frameLoop.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/cinterp/programRunner.h"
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

}  // namespace

int serveFrames(int in, int out) {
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

    InterpreterReply reply;
    if (header.kind == protocol::Run) {
      reply = runProgram(payload);
    } else {
      reply.code = interpreterCode::NotImplemented;
    }
    payload.clear();
    payload.shrink_to_fit();
    if (!writeAll(out, protocol::frame(protocol::Result, header.requestId,
                                       protocol::encodeReply(reply)))) {
      return 1;
    }
  }
}

}  // namespace platform::cinterp
