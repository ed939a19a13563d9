#pragma once
// The worker's frame loop: reads requests from one descriptor and answers on another until the
// input ends or breaks. The worker itself compiles and runs nothing. The requests of a session (a
// simulation run), and the single programs that come while its child serves, go to that one
// child; any other single program goes to a child made ahead of need, which takes that one
// program and ends. Every answer a child gives is checked here before it is passed
// on; a child that breaks a rule or dies is ended and its request answered with the code of its
// end.

#include <cstdint>
#include <string>

namespace platform::cinterp {

// Serves frame kinds beyond the program run that the loop knows itself.
class FrameHandler {
 public:
  // Where a request of a kind is answered. A session's requests go to the child that serves it:
  // one that opens a session ends the child before and makes a fresh one; one in a session goes
  // to that child, which is made afresh, and given the opening request first, when it is gone;
  // one that closes a session ends its child. The worker answers every other request, and a
  // closing one once the child has ended.
  enum class Role { Worker, OpensSession, InSession, ClosesSession };

  virtual ~FrameHandler() = default;
  virtual Role roleOf(std::uint32_t) const { return Role::Worker; }
  // False when the kind is not one of its own; else fills the answer's kind and payload. Session
  // requests are handled in the session's child, the others in the worker.
  virtual bool handle(std::uint32_t kind, std::string& payload, std::uint32_t& replyKind,
                      std::string& reply) = 0;
  // In the worker, when a request opens a session: takes from it what checking the session's
  // answers needs. Nothing in it is compiled or run here.
  virtual void sessionOpened(std::uint32_t, const std::string&) {}
  // In the worker: whether a session child's answer to a request keeps the rules of its kind.
  virtual bool replyIsSound(std::uint32_t kind, const std::string& payload, std::uint32_t replyKind,
                            const std::string& reply) const = 0;
};

// Announces the worker with a ready frame, then serves requests. Returns the exit code: 0 at the
// end of input, 1 when the input or output broke. Every child it made has ended when it returns.
int serveFrames(int in, int out, FrameHandler* handler = nullptr);

}  // namespace platform::cinterp
