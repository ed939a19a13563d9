#pragma once
// The worker's frame loop: reads requests from one descriptor and answers on another until the
// input ends or breaks. Requests that run programs are answered by a child made for each.

#include <cstdint>
#include <string>

namespace platform::cinterp {

// Serves frame kinds beyond the program run that the loop knows itself.
class FrameHandler {
 public:
  virtual ~FrameHandler() = default;
  // False when the kind is not one of its own; else fills the answer's kind and payload. Kinds
  // that run programs are handled in the child that answers them.
  virtual bool handle(std::uint32_t kind, std::string& payload, std::uint32_t& replyKind,
                      std::string& reply) = 0;
  // Whether requests of the kind run a program's code.
  virtual bool runsPrograms(std::uint32_t) const { return false; }
  // Whether the answer a child gave to such a request keeps the rules of its kind.
  virtual bool replyIsSound(std::uint32_t kind, const std::string& payload, std::uint32_t replyKind,
                            const std::string& reply) const = 0;
};

// Announces the worker with a ready frame, then serves requests. Returns the exit code: 0 at the
// end of input, 1 when the input or output broke.
int serveFrames(int in, int out, FrameHandler* handler = nullptr);

}  // namespace platform::cinterp
