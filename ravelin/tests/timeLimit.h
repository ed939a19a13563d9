#pragma once
// Time limits mean something only in an optimised build without sanitizers; elsewhere a test
// still runs the case and only checks that it ends.

namespace ravelin::testing {

#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
inline constexpr bool TimedBuild = true;
#else
inline constexpr bool TimedBuild = false;
#endif

// `seconds` in a timed build, a generous bound elsewhere.
constexpr double allowedSeconds(double seconds) { return TimedBuild ? seconds : 300.0; }

}  // namespace ravelin::testing
