#pragma once
// The worker's frame loop: reads requests from one descriptor and answers on another until the
// input ends or breaks.

#include <cstdint>
#include <string>

namespace platform::cinterp {

// Serves frame kinds beyond the program run that the loop knows itself.
class FrameHandler {
 public:
  virtual ~FrameHandler() = default;
  // False when the kind is not one of its own; else fills the answer's kind and payload.
  virtual bool handle(std::uint32_t kind, std::string& payload, std::uint32_t& replyKind,
                      std::string& reply) = 0;
};

// Announces the worker with a ready frame, then serves requests. Returns the exit code: 0 at the
// end of input, 1 when the input or output broke.
int serveFrames(int in, int out, FrameHandler* handler = nullptr);

}  // namespace platform::cinterp
