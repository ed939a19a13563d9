#pragma once
// The worker's frame loop: reads requests from one descriptor and answers on another until the
// input ends or breaks.

namespace platform::cinterp {

// Announces the worker with a ready frame, then serves requests. Returns the exit code: 0 at the
// end of input, 1 when the input or output broke.
int serveFrames(int in, int out);

}  // namespace platform::cinterp
